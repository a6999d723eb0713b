#pragma once
// The place step of a dormitory check: the sign kit's place step with the check's inputs. The
// check's place and its match radius come from the school's places (the last place with the
// check's addressId wins; none leaves radius 0 at (0, 0), and every place is then too far); the
// around-search runs on each of the two events, the places' arrival and the first position fix;
// a place farther than the radius from the check's place is refused with
// "距离签到地点误差较大,请重新定位"; an accepted place opens the quiz. There is no entry guard (the
// check screen has tested the window). "返回", and the alert of places that cannot be read, go
// to the root of the stack, past the check screen.
//
//   auto* step = new StuDormitoryCheckLocationViewController;
//   step->signDorId = check.signDorId;  step->userId = curUserId;  step->addressId = check.addressId;
//   showViewController(step, true);
#include "sign/SignPlaceStepController.h"

#include <optional>

class StuDormitoryCheckLocationViewController : public SignPlaceStepController {
    Q_OBJECT
public:
    static inline const QString kTooFar = QStringLiteral("距离签到地点误差较大,请重新定位");

    explicit StuDormitoryCheckLocationViewController(QObject* parent = nullptr);

    // Inputs, set by the check screen.
    std::optional<qint64> signDorId;   // the student's sign entry, handed to the quiz
    qint64 userId = 0;                 // the session's user, handed to the quiz
    std::optional<qint64> addressId;   // the check's place among the school's places

protected:
    void loadReferencePlace() override { referencePlaceFromSchoolPlaces(addressId); }
    void schoolPlacesFailed(const QString& message) override;
    void placeAccepted(const MapCloudPOI& place) override;
};
