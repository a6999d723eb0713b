/*
 * Accepting a place here leads straight to the trial quiz; this class adds only the policy and
 * that hand-over.
 */
#include "coursesign/student/ProgressTestLocationAddViewController.h"

#include "coursesign/student/ProgressTempSignAnswerController.h"
#include "platform/ui/UINavigationController.h"

// With no distance test there is no too-far message to supply.
ProgressTestLocationAddViewController::ProgressTestLocationAddViewController(QObject* parent)
    : SignPlaceStepController(Policy{.search = Policy::Search::OnceBothKnown, .testsDistance = false, .tooFarText = {}},
                              parent)
{
}

void ProgressTestLocationAddViewController::placeAccepted(const MapCloudPOI&)
{
    auto* quiz = new ProgressTempSignAnswerController;
    // Set before the push, which is when it takes effect.
    quiz->setHidesBottomBarWhenPushed(true);
    if (navigationController()) {
        showViewController(quiz, true);
    }
}

#include "moc_ProgressTestLocationAddViewController.cpp"
