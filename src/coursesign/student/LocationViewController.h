#pragma once
// The place step of a course sign: the sign kit's place step with the lesson's inputs. It
// refuses "未在签到时间" at every appearance without a plan (or with the marker 3.14 of an
// older today screen that found no lesson) or without an open window; the class place and its
// radius come from the school's places; the one automatic search waits for both the class
// place (found or not) and the first position fix; a place farther than the radius from the
// class place is refused with "距离上课地点误差较大,请重新定位"; an accepted place opens the
// answering screen with its coordinates and the seven other inputs; "返回" goes to the root.
//
//   auto* step = new LocationViewController;
//   step->addressId = lesson.addressId;  step->stdPlanId = lesson.stdPlanId;  step->signType = "1";
//   ... the other five inputs ...
//   showViewController(step, true);
#include "sign/SignPlaceStepController.h"

#include <optional>

class LocationViewController : public SignPlaceStepController {
    Q_OBJECT
public:
    // The stand-in plan id of an older today screen that found no lesson.
    static constexpr double kNoLessonMarker = 3.14;
    static inline const QString kUnSign = QStringLiteral("unSign");

    explicit LocationViewController(QObject* parent = nullptr);

    // Inputs, set by the opener. stdPlanId is held as a number that may be the marker 3.14.
    std::optional<qint64> addressId;
    std::optional<double> stdPlanId;
    std::optional<QString> signType;
    std::optional<qint64> courseId;
    QString couresName;
    QString timeReplaceStandard;
    QString theCurSignEnd;
    std::optional<qint64> userId;

protected:
    std::optional<QString> entryRefusal() const override;
    void loadReferencePlace() override { referencePlaceFromSchoolPlaces(addressId); }
    void placeAccepted(const MapCloudPOI& place) override;
};
