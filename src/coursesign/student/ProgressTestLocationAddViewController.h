#pragma once
// The trial sign's place step (menu code 34): the sign kit's place step without a lesson. No
// entry guard and no class place: the search radius is 100 metres, there is no distance test,
// any listed place opens the trial quiz with the tab bar hidden; "返回" returns to the root.
#include "sign/SignPlaceStepController.h"

class ProgressTestLocationAddViewController : public SignPlaceStepController {
    Q_OBJECT
public:
    static constexpr float kTrialRadius = 100;
    explicit ProgressTestLocationAddViewController(QObject* parent = nullptr);

protected:
    void loadReferencePlace() override { referencePlaceKnown(MapCoordinate{}, kTrialRadius); }
    void placeAccepted(const MapCloudPOI& place) override;
};
