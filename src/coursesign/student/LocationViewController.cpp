/*
 * Decides whether a student may start a course sign, and hands an accepted place on to the
 * answering screen. The place search and distance test belong to the base class, configured by the
 * policy passed at construction.
 */
#include "coursesign/student/LocationViewController.h"

#include "coursesign/student/StdCourseSignAnswerViewController.h"
#include "platform/ui/UINavigationController.h"

LocationViewController::LocationViewController(QObject* parent)
    : SignPlaceStepController(Policy{.search = Policy::Search::OnceBothKnown,
                                     .testsDistance = true,
                                     .tooFarText = QStringLiteral("距离上课地点误差较大,请重新定位")},
                              parent)
{
}

std::optional<QString> LocationViewController::entryRefusal() const
{
    // The marker is compared exactly, which works as long as openers assign kNoLessonMarker itself
    // and not a computed value.
    const bool noPlan = !stdPlanId || *stdPlanId == kNoLessonMarker;
    const bool noWindow = !signType || *signType == kUnSign;
    if (noPlan || noWindow) {
        return QStringLiteral("未在签到时间");
    }
    return std::nullopt;
}

void LocationViewController::placeAccepted(const MapCloudPOI& place)
{
    auto* answer = new StdCourseSignAnswerViewController;
    answer->latitude = place.location.latitude;
    answer->longitude = place.location.longitude;
    answer->signType = signType.value_or(QString());
    // The conversion drops the fraction, so 1024.0 becomes 1024. The marker 3.14 would turn into
    // plan 3, which is why entryRefusal has to stop it earlier.
    answer->stdPlanId = stdPlanId ? qint64(*stdPlanId) : 0;
    answer->theCurSignEnd = theCurSignEnd;
    answer->couresName = couresName;
    answer->userId = userId.value_or(0);
    answer->timeReplaceStandard = timeReplaceStandard;
    answer->courseId = courseId.value_or(0);
    answer->setHidesBottomBarWhenPushed(true);
    if (navigationController()) {
        showViewController(answer, true);
    }
}

#include "moc_LocationViewController.cpp"
