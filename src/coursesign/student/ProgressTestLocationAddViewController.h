#pragma once
// The trial sign's place step (menu code 34): the place step without a lesson. No entry
// check and no class place: the search radius is 100 metres, any listed place is accepted and
// opens the trial quiz; the back item returns to the root.
#include "coursesign/student/LocationViewController.h"

class ProgressTestLocationAddViewController : public LocationViewController {
    Q_OBJECT
public:
    static constexpr float kTrialRadius = 100;
    explicit ProgressTestLocationAddViewController(QObject* parent = nullptr) : LocationViewController(parent) {}

protected:
    bool checksEntry() const override { return false; }
    void getTheCourseAddWith(std::optional<qint64> placeId) override;
    void placeChosen(const MapCloudPOI& place) override;
};
