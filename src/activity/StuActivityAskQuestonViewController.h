#pragma once
// The table-row variant of the activity sign-in questions: the same screen, inputs, countdown,
// face-photo setting ("SIGN_ACTIVITY_IS_FACE") and verdicts as StdActivitySignAnswerController,
// with each option drawn as a StuSignAboutAnswerVCCell row (a mark and the option's text on a
// white card). No screen opens it.
#include "activity/StdActivitySignAnswerController.h"

class StuActivityAskQuestonViewController : public StdActivitySignAnswerController {
    Q_OBJECT
public:
    explicit StuActivityAskQuestonViewController(QObject* parent = nullptr);

protected:
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override;
};
