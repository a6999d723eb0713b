#pragma once
// What the answering screens of course, dormitory and activity sign-in share, over the timed
// question pager: the question set shown one `AnswerQuestionView` per page, the school's
// "SIGN_DORM_IS_FACE" parameter, the face photo road after a wrong answer, and the way back
// to the list the sign started from (the stack's second screen).
//
// Every appearance (the first, and again when the camera, the evaluation form or any other
// screen closes over it) asks for the parameter, then for a fresh set of questions under the
// overlay; a set that fails shows its message (an alert, or the overlay's toast where the
// screen says so) and goes back. Back from the camera, a set refused while the photo's road is
// under way (the camera answering, the photo uploading, its outcome not yet read: the upload
// may be what recorded the sign) is told once the student has read the road's outcome,
// whichever reply came first and whichever button they chose: one outcome after another, then
// back to the list. A fresh set can always be answered: its pages take choices
// and the count button moves on and submits, also after an earlier answer's outcome. The
// countdown is the one of the view's load and never starts again: a set shown after it has
// stopped is answered without a running count. (The older screens, whose questions come once
// at load, keep their pages and load them themselves.)
//
// Where the reply's "isCorrect" is the verdict (dormitory and activity sign-in), the screen hands
// its request to sendForVerdict(), and every outcome goes back to the list: right, the screen's
// own alert; wrong, "答题错误是否进行人脸识别" (确定: the face photo, 取消: back) when the school's
// face parameter is "1", else "答题错误签到失败" with "返回"; no verdict or a failed request,
// "答题失败" (the server's message is not shown: the sign simply did not happen).
//
//   class MySign : public SignAnswerController {
//       void requestQuestions(QuestionsSuccess ok, Failure failed) override { MyTool::questions(m_id, ok, failed); }
//       void submitAnswers(const QJsonArray& answers) override { ...; on a wrong answer facePhoto()->offer(); }
//       void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) override { MyTool::upload(..., jpeg, sent, failed); }
//   };
//
// A photo upload is the road's save (ScreenSave): its overlay while the photo goes, its outcome
// once the screen is seen; by default "上传照片成功" or "上传照片失败", whose "确定" goes back to
// the list and whose "取消" stays (showFacePhotoUploaded() tells it otherwise). The school's face-photo setting is
// "SIGN_DORM_IS_FACE" unless the screen names another (faceParameterCode(); the activity
// sign-in asks "SIGN_ACTIVITY_IS_FACE").
#include "foundation/net/ServiceCall.h"
#include "foundation/ui/quiz/SignQuizPagerController.h"
#include "sign/SignInSearchModels.h"
#include "sign/StdQuestionModels.h"

#include <functional>
#include <optional>

class FacePhotoFlow;
class ScreenSave;

class SignAnswerController : public SignQuizPagerController {
    Q_OBJECT
public:
    explicit SignAnswerController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QList<StdQuestionTopicList>& questionArray() const { return m_questionArray; }
    const std::optional<SignRadiusDTO>& resultFace() const { return m_resultFace; }
    FacePhotoFlow* facePhoto() const { return m_face; }

protected:
    using QuestionsSuccess = std::function<void(const StdQuestionTopic&)>;
    using Failure = ServiceCall::Failure;

    int numberOfQuestions() const override { return int(m_questionArray.size()); }
    // The screen's request of its questions: asked at every appearance where the pages start
    // anew; the older screens ask it once, at load.
    virtual void requestQuestions(QuestionsSuccess ok, Failure failed) = 0;
    // A set that fails: by default an alert with the message whose "确定" goes back; true: the
    // overlay's failure toast, then back.
    virtual bool questionsFailureToasts() const { return false; }
    // Asks for the questions under the overlay; a set that comes goes to questionsArrived().
    void loadQuestions();
    // By default the set is held and its pages start anew from the first.
    virtual void questionsArrived(const QList<StdQuestionTopicList>& questions);
    SignQuizPage* makePageForQuestion(int index, QWidget* parent) override;
    void leaveScreen() override { goBackToList(); }

    virtual QString faceParameterCode() const;
    void setQuestions(const QList<StdQuestionTopicList>& questions) { m_questionArray = questions; }
    // Uploads the face photo the user took with the screen's call, whose callbacks are `sent`
    // and `failed`.
    using Sent = ServiceCall::Success<QJsonValue>;
    virtual void sendFacePhoto(const QByteArray& jpeg, Sent sent, Failure failed) = 0;
    void goBackToList();

    // The alert of a right answer: its text, with "确定" or with "返回".
    struct SignedAlert {
        QString text;
        bool withReturn = false;
    };
    using VerdictRequest = std::function<void(ServiceCall::Success<QJsonValue> reply, Failure failed)>;
    // Sends the answers through `request` under the overlay and answers its verdict (above).
    void sendForVerdict(const VerdictRequest& request, const SignedAlert& signedAlert);
    // The face photo's file (read when the view loads), where the photo steps leave to, and
    // what the upload's end shows through the upload's `save` (`message`: the failure's text);
    // by default the sign file, the list, and "上传照片成功" / "上传照片失败" with "确定" to the
    // list and "取消" staying. Every way on from that outcome goes through
    // afterFacePhotoOutcome().
    virtual QString facePhotoFileName() const;
    virtual void leaveFacePhoto() { goBackToList(); }
    virtual void showFacePhotoUploaded(const ScreenSave& save, bool ok, const QString& message);
    // The way on once the student has read the upload's outcome: `next` (nothing: the student
    // stays), or first the set refused while the road was under way, which goes back to the list.
    std::function<void()> afterFacePhotoOutcome(std::function<void()> next);

private:
    // Asks the user's school for faceParameterCode(), then runs `then`. A failure shows its
    // message and the quiz still goes on (without the parameter).
    void fetchFaceParameter(std::function<void()> then);
    void uploadFacePhoto(const QByteArray& jpeg);
    // The camera is open, a photo is held or uploading, or the upload's outcome is not yet read.
    bool photoRoadUnderWay() const;
    // A set's failure held while the photo's road was under way, shown once its outcome is read.
    void showHeldSetFailure();

    QList<StdQuestionTopicList> m_questionArray;
    std::optional<SignRadiusDTO> m_resultFace;
    FacePhotoFlow* m_face = nullptr;
    std::optional<QString> m_heldSetFailure;
    bool m_photoOutcomeUnread = false;
};
