/*
 * Builds a one-field editor for the reason of a request and sends that reason through one of two
 * service calls. Loading the view settles the length limit, creates the field and its labels, and
 * then the limiter, whose counter text comes back through placeCounter. The right bar button leads
 * to clickRightButSetBegin, which picks the request by the kind; the kind and its ids have to be
 * set before that tap. Both requests share m_sending, raised before the service is called and
 * lowered only by the failure handler.
 */
#include "coursesign/resign/StuAgainSignTextEditerViewController.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "sign/resign/ReSignStates.h"

#include <QPlainTextEdit>

namespace {
const QString kEditorFailure = QStringLiteral("申请发送失败");
} // namespace

StuAgainSignTextEditerViewController::StuAgainSignTextEditerViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void StuAgainSignTextEditerViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Settled before the limiter below is built, because that is where the number is handed over:
    // 0 becomes 50, while 20 stays 20. A limit set after the view has loaded does not reach the
    // limiter from here.
    if (m_inputMaxLength <= 0) m_inputMaxLength = kDefaultMaxLength;
    if (auto* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_editTextView = new QPlainTextEdit(view());
    m_editTextView->setFont(Palette::font(Palette::kFontBody));
    m_editTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: none; }"));
    m_editTextView->setFrameShape(QFrame::NoFrame);
    // Breaks inside a word when it has to; with the horizontal scroll bar off, a long unbroken
    // string would otherwise run out of sight.
    m_editTextView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_editTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editTextView->setGeometry(Palette::kMargin, 17, view()->width() - 2 * Palette::kMargin, 180);
    m_editTextView->show();

    m_promptLabel = new UILabel(view());
    m_promptLabel->setFont(Palette::font(Palette::kFontBody));
    m_promptLabel->setTextColor(Palette::textDark());
    m_placeHoderLabel = new UILabel(QStringLiteral("请输入补签理由..."), view());
    m_placeHoderLabel->setFont(Palette::font(Palette::kFontBody));
    m_placeHoderLabel->setTextColor(Palette::textLight());
    // The label lies over the field, so mouse events must pass through it for a click there to
    // reach the editor.
    m_placeHoderLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeHoderLabel->sizeToFit();
    m_placeHoderLabel->move(m_editTextView->x() + 8, m_editTextView->y() + 15 - m_placeHoderLabel->height() / 2);
    m_placeHoderLabel->show();

    // The callbacks below hold this guarded pointer, not a bare one, so a call after the screen is
    // destroyed does nothing.
    QPointer<StuAgainSignTextEditerViewController> self(this);
    m_limiter = new EditorTextLimiter(m_editTextView, m_inputMaxLength, [self](const QString& counter) {
        if (self) self->placeCounter(counter);
    });
    // Gives the counter its first text before anything is typed. The field and the counter label
    // must exist by now, since placeCounter returns early without them.
    m_limiter->refreshCounter();
    // The placeholder goes at the first change (the limiter has counted and cut by then).
    connect(m_editTextView, &QPlainTextEdit::textChanged, this, [this] { textFiledEditChanged(); });
    m_promptLabel->show();
    // Both labels are siblings of the field, so they must stay above it in the stacking order or
    // its white background would cover them.
    m_promptLabel->raise();
    m_placeHoderLabel->raise();

    navigationItem()->setLeftBarButtonItem(
        ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [this] { backButtonAboutSelfBar(); }));
    setTitle(QStringLiteral("补签理由"));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("申请"), [self] {
        if (self) self->clickRightButSetBegin();
    }));
}

void StuAgainSignTextEditerViewController::placeCounter(const QString& counter)
{
    if (!m_promptLabel || !m_editTextView) return;
    m_promptLabel->setText(counter);
    // Must come before the move, which uses the label's new width to keep its right edge fixed as
    // the text changes length.
    m_promptLabel->sizeToFit();
    const QRect box = m_editTextView->geometry();
    // QRect's right() and bottom() are one less than the true edge, hence the + 1. A field at y 17
    // with height 180 has bottom() 196, so the label's lower edge lies at 195 and a label 20 high
    // starts at 175.
    m_promptLabel->move(box.right() + 1 - 8 - m_promptLabel->width(), box.bottom() + 1 - 2 - m_promptLabel->height());
}

void StuAgainSignTextEditerViewController::textFiledEditChanged()
{
    // Gone for good: emptying the text again does not bring it back.
    if (m_placeHoderLabel) {
        m_placeHoderLabel->hide();
        // Deletion waits for the event loop, so the label is hidden first and the pointer cleared
        // by hand; later changes then skip this block at once.
        m_placeHoderLabel->deleteLater();
        m_placeHoderLabel = nullptr;
    }
}

QString StuAgainSignTextEditerViewController::reasonText() const
{
    return m_editTextView ? m_editTextView->toPlainText() : QString();
}

void StuAgainSignTextEditerViewController::clickRightButSetBegin()
{
    if (m_sending) return;
    // Only an exact match takes the course path; every other kind, the empty default included,
    // goes to the dormitory request.
    if (m_VCKind == ReSignStates::kCourseKind) {
        getDataFromSeverTheCourse();
    } else {
        getDateTheDormitory();
    }
}

void StuAgainSignTextEditerViewController::getDataFromSeverTheCourse()
{
    // Checked again because this method is public and can be called without going through
    // clickRightButSetBegin.
    if (m_sending) return;
    // Set before the service is called, so that a failure reported during the call itself would
    // still leave the flag lowered.
    m_sending = true;
    const ScreenSave save(this);
    AddSignCourseReServiceTool::studentSaveCourseSignReqStdPlanId(
        m_stdPlanId, reasonText(), save.succeeded(QStringLiteral("上课补签申请发送成功"), save.leave()), failed(save));
}

void StuAgainSignTextEditerViewController::getDateTheDormitory()
{
    if (m_sending) return;
    m_sending = true;
    const ScreenSave save(this);
    AddSignDormitoryReServiceTool::studentReqSignDormitorySignDorId(
        m_signDorId, reasonText(), m_userId, save.succeeded(QStringLiteral("查寝补签申请发送成功"), save.leave()),
        failed(save));
}

// Used by both requests. Its callback is the one place that lowers m_sending, so without it a
// single failure would block each later try on this screen.
ScreenSave::Failure StuAgainSignTextEditerViewController::failed(const ScreenSave& save)
{
    // The server's own message is not shown; the text stays for another try. On success "申请"
    // stays quiet until the editor has gone: the request is made.
    return save.failedWithAlert(kEditorFailure, [this] { m_sending = false; });
}

void StuAgainSignTextEditerViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

#include "moc_StuAgainSignTextEditerViewController.cpp"
