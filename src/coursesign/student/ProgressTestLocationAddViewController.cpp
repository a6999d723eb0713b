#include "coursesign/student/ProgressTestLocationAddViewController.h"

#include "coursesign/student/ProgressTempSignAnswerController.h"
#include "platform/ui/UINavigationController.h"

void ProgressTestLocationAddViewController::getTheCourseAddWith(std::optional<qint64>)
{
    classPlaceKnown(MapCoordinate{}, kTrialRadius);
}

void ProgressTestLocationAddViewController::placeChosen(const MapCloudPOI&)
{
    auto* quiz = new ProgressTempSignAnswerController;
    quiz->setHidesBottomBarWhenPushed(true);
    if (navigationController()) {
        navigationController()->pushViewController(quiz, true);
    }
}

#include "moc_ProgressTestLocationAddViewController.cpp"
