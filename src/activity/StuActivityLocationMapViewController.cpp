/*
 * Configures the shared place step for activities and turns an accepted place into the question
 * screen. The constructor only states the policy; searching and testing the distance are left to
 * the base class.
 */
#include "activity/StuActivityLocationMapViewController.h"

#include "activity/StdActivitySignAnswerController.h"
#include "platform/ui/UINavigationController.h"

StuActivityLocationMapViewController::StuActivityLocationMapViewController(QObject* parent)
    : SignPlaceStepController(Policy{.search = Policy::Search::OnceBothKnown,
                                     .testsDistance = true,
                                     .tooFarText = kTooFar,
                                     .keepsRefusedRowSelected = true},
                              parent)
{
}

void StuActivityLocationMapViewController::placeAccepted(const MapCloudPOI& place)
{
    if (!navigationController()) {
        return;
    }
    auto* answer = new StdActivitySignAnswerController;
    // The inputs are filled in before the push, because the question screen reads the role and
    // type for its requests once it appears.
    answer->actRoleId = m_actRoleId;
    answer->signType = m_signType;
    // Held by the questions, never sent.
    answer->latitude = place.location.latitude;
    answer->longitude = place.location.longitude;
    answer->setHidesBottomBarWhenPushed(true);
    showViewController(answer, true);
}

#include "moc_StuActivityLocationMapViewController.cpp"
