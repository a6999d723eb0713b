/*
 * Fits the shared place step to the dormitory check through a policy and two handlers. A failed
 * request for places ends the flow once its alert is closed, and an accepted place pushes the quiz
 * with the ids this screen was given.
 */
#include "dorm/check/StuDormitoryCheckLocationViewController.h"

#include "dorm/check/StuDormitorySignAnswerController.h"
#include "foundation/ui/AlertUtil.h"
#include "platform/ui/UINavigationController.h"

#include <QPointer>

StuDormitoryCheckLocationViewController::StuDormitoryCheckLocationViewController(QObject* parent)
    : SignPlaceStepController(Policy{.search = Policy::Search::OnEachEvent, .testsDistance = true, .tooFarText = kTooFar},
                              parent)
{
}

void StuDormitoryCheckLocationViewController::schoolPlacesFailed(const QString& message)
{
    // Without the check's place nothing can be signed: leave the whole check flow.
    QPointer<StuDormitoryCheckLocationViewController> self(this);
    // The alert can outlive this screen, hence the guarded pointer.
    AlertUtil::alertWithReturn(message, this, [self] {
        if (self) self->goBack();
    });
}

void StuDormitoryCheckLocationViewController::placeAccepted(const MapCloudPOI&)
{
    // Tested before the quiz is created, as without a stack nothing would show it.
    if (!navigationController()) {
        return;
    }
    auto* quiz = new StuDormitorySignAnswerController;
    // Both ids are set before the quiz is shown; a missing entry is sent as 0.
    quiz->signDorId = signDorId.value_or(0);
    quiz->userId = userId;
    quiz->setHidesBottomBarWhenPushed(true);
    showViewController(quiz, true);
}

#include "moc_StuDormitoryCheckLocationViewController.cpp"
