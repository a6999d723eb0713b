#include "dorm/check/StuDormitorySignAnswerController.h"

#include "dorm/check/DormitoryServiceTool.h"
#include "foundation/media/FacePhotoStore.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/quiz/FacePhotoFlow.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/AnswerQuestionView.h"
#include "sign/SignChoiceAlert.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "sign/SignUploadOutcome.h"

#include <QJsonObject>
#include <QPointer>

StuDormitorySignAnswerController::StuDormitorySignAnswerController(QObject* parent) : SignQuizPagerController(parent) {}

std::optional<qint64> StuDormitorySignAnswerController::isCorrectOf(const QJsonValue& reply)
{
    const QJsonValue v = reply.toObject().value(QStringLiteral("isCorrect"));
    qint64 code = -1;
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d != 0 && d != 1) return std::nullopt;
        code = qint64(d);
    } else if (v.isString()) {
        bool ok = false;
        code = v.toString().trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (code == 0 || code == 1) return code;
    return std::nullopt;
}

void StuDormitorySignAnswerController::viewDidLoad()
{
    SignQuizPagerController::viewDidLoad();
    NavigationBarStyle::removeShadowLine();
    m_face = new FacePhotoFlow(this, FacePhotoStore::kSignFaceFileName);
    QPointer<StuDormitorySignAnswerController> self(this);
    m_face->onLeave = [self] {
        if (self) self->goBack();
    };
    m_face->onPhotoReady = [self](const QByteArray& data) {
        if (self) self->uploadFace(data);
    };
}

void StuDormitorySignAnswerController::viewWillAppear(bool animated)
{
    SignQuizPagerController::viewWillAppear(animated);
    QPointer<StuDormitorySignAnswerController> self(this);
    getTheSysNumWithBlock([self] {
        if (self) self->generateQuestion();
    });
}

void StuDormitorySignAnswerController::getTheSysNumWithBlock(std::function<void()> then)
{
    qint64 schoolId = 0;
    if (const auto user = WholeUserInfoService::getInstance().curUserInfo()) {
        schoolId = user->userSchoolId.value_or(0);
    }
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StuDormitorySignAnswerController> self(this);
    SignInSearchByStudnetHttpTool::getUserSysParaRadiusValueWithParaCd(
        SignInTexts::kSignDormIsFace, schoolId,
        [self, hud, then](const SignRadiusDTO& para) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->m_resultFace = para;
            then();
        },
        [self, hud, then](qint64, const QString& message) {
            if (!self) return;
            // The quiz goes on; a wrong answer then offers no photo.
            if (hud) hud->showFailure(message);
            then();
        });
}

void StuDormitorySignAnswerController::generateQuestion()
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StuDormitorySignAnswerController> self(this);
    DormitoryServiceTool::shareSeverManager().studentDorGetRandomQuestionWithSignDorId(
        signDorId,
        [self, hud](const StdQuestionTopic& topic) {
            if (!self) return;
            self->m_questionArray = topic.questionList.value_or(QList<StdQuestionTopicList>());
            if (hud) hud->hideAnimated(true);
            self->questionsDidLoad();
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            AlertUtil::alert(message, self, [self] {
                if (self) self->goBack();
            });
        });
}

SignQuizPage* StuDormitorySignAnswerController::makePageForQuestion(int index, QWidget* parent)
{
    auto* page = new AnswerQuestionView(parent);
    page->setQuestion(m_questionArray.at(index));
    return page;
}

void StuDormitorySignAnswerController::submitAnswers(const QJsonArray& answerList)
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StuDormitorySignAnswerController> self(this);
    const auto failed = [self] {
        AlertUtil::alert(QStringLiteral("答题失败"), self, [self] {
            if (self) self->goBack();
        });
    };
    DormitoryServiceTool::shareSeverManager().studentUploadAnswerQuestionWithSignDorId(
        signDorId, answerList,
        [self, hud, failed](const QJsonValue& reply) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            const std::optional<qint64> correct = isCorrectOf(reply);
            if (!correct) {
                // No readable verdict is no sign.
                failed();
            } else if (*correct == 1) {
                AlertUtil::alert(QStringLiteral("答题正确签到成功"), self, [self] {
                    if (self) self->goBack();
                });
            } else if (self->m_resultFace && self->m_resultFace->paraValue == QStringLiteral("1")) {
                SignChoiceAlert::ask(
                    self, QStringLiteral("答题错误是否进行人脸识别"), [self] { self->m_face->offer(); },
                    [self] { self->goBack(); });
            } else {
                AlertUtil::alertWithReturn(QStringLiteral("答题错误签到失败"), self, [self] {
                    if (self) self->goBack();
                });
            }
        },
        [self, hud, failed](qint64, const QString&) {
            if (!self) return;
            if (hud) hud->hideAnimated(true);
            self->submissionEnded();
            failed();
        });
}

void StuDormitorySignAnswerController::uploadFace(const QByteArray& data)
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StuDormitorySignAnswerController> self(this);
    auto ended = [self, hud](bool ok) {
        if (!self) return;
        if (hud) hud->hideAnimated(true);
        self->m_face->uploadEnded();
        SignUploadOutcome::show(self, ok, SignUploadOutcome::ConfirmOrStay, [self] {
            if (self) self->goBack();
        });
    };
    DormitoryServiceTool::shareSeverManager().studentSignDormitoryUploadServiceWithUserId(
        userId, signDorId, data, [ended](const QJsonValue&) { ended(true); },
        [ended](qint64, const QString&) { ended(false); });
}

void StuDormitorySignAnswerController::goBack()
{
    UINavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    const QList<UIViewController*> stack = nav->viewControllers();
    if (stack.size() > 1) {
        nav->popToViewController(stack.at(1), true);
    } else {
        nav->popToRootViewControllerAnimated(true);
    }
}

#include "moc_StuDormitorySignAnswerController.cpp"
