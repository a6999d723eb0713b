/*
 * Loads one student's record at each appearance and keeps the cards and the "编辑" button in step
 * with it. viewDidLoad reads the student id and the logged-in user's id once; the later steps use
 * these stored values, so it must run first, and a later change of session goes unnoticed. A reply
 * passes from loadRecord to applyRecord, which stores the record, settles the button and fills the
 * cards.
 */
#include "enrollment/registration/RegRecordController.h"
#include "enrollment/EnrollmentNav.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/registration/WriteStdInfoController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

namespace {
} // namespace

RegRecordController::RegRecordController(Settings settings, QObject* parent)
    : BaseViewController(parent), m_settings(std::move(settings))
{
    setHidesBottomBarWhenPushed(true);
}

bool RegRecordController::offersEdit() const
{
    auto* self = const_cast<RegRecordController*>(this);
    // The button itself is the state: applyRecord sets or removes it, so there is no separate flag
    // to keep in step.
    return self->navigationItem()->rightBarButtonItem() != nullptr;
}

void RegRecordController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(m_settings.title);
    // Settings without a callback count as having no student.
    m_stdId = m_settings.studentId ? m_settings.studentId() : std::nullopt;
    if (UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo()) m_curUserId = me->userId;
    m_cards = new RegRecordCardsView(view());
    m_cards->setFourthTitle(m_settings.fourthTitle);
    m_cards->setGeometry(view()->rect());
    m_cards->show();
}

void RegRecordController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_cards) m_cards->setGeometry(view()->rect());
}

void RegRecordController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Also runs on the way back from the form, so the cards then show what the server holds now.
    loadRecord();
}

void RegRecordController::loadRecord()
{
    if (!m_stdId) {
        // A session without a student record (staff on this menu): nothing to ask for.
        if (m_noStudentShown) return;
        // Remembered so that a later appearance does not raise the alert a second time.
        m_noStudentShown = true;
        EnrollmentNav::refuseWithoutStudent(this, m_stdId);
        return;
    }
    // One overlay, however often the screen appears while a load runs; the latest load answers.
    ScreenLoad load(*this, "报到记录", ScreenLoad::Overlay::Shared);
    load.newestRunOnly();
    WelcomeNewsHttpTool::getStdRegWholeInfo(
        *m_stdId,
        load.done([this](const GetStdRegWholeInfoResult& result) {
            // Applied before the signal, so a listener already sees the new record and button.
            applyRecord(result.stdRegWholeInfo);
            emit recordLoaded(true);
        }),
        load.toastThenLeave([this] { emit recordLoaded(false); }));
}

void RegRecordController::applyRecord(const StdRegWholeInfo& record)
{
    m_stdWholeInfo = record;
    // Both ids must be present before they are compared; if either is missing, the record counts
    // as not the user's own.
    const bool own = m_settings.mayEdit && record.userId && m_curUserId && *record.userId == *m_curUserId;
    if (own) {
        if (!navigationItem()->rightBarButtonItem()) {
            QPointer<RegRecordController> self(this);
            navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("编辑"), [self] {
                if (self) self->gotoWriteStdInfoController();
            }));
        }
    } else {
        navigationItem()->setRightBarButtonItem(nullptr);
    }
    m_cards->setRecord(m_stdWholeInfo);
}

void RegRecordController::gotoWriteStdInfoController()
{
    if (!m_stdId) return;
    // The answer may come after the screen is gone; the guarded pointer is then null and both
    // callbacks do nothing.
    QPointer<RegRecordController> self(this);
    WelcomeNewsHttpTool::isAllowUpdRegInfo(
        *m_stdId,
        [self] {
            if (!self) return;
            auto* form = new WriteStdInfoController();
            // A copy: the form never writes into the record shown here.
            form->setStdWholeInfo(self->m_stdWholeInfo);
            self->showViewController(form, true);
        },
        [self](qint64, const QString& message) {
            if (self) AlertUtil::alert(message, self);
        });
}

#include "moc_RegRecordController.cpp"
