/*
 * Shows the sign-up form of one role and sends it. viewDidLoad() sets up the bar button and asks
 * for the student's record; the reply is stored in m_stdInfomodel and beginSetView() builds the
 * widgets from it. place() does all the positioning, at the end of the build and at every later
 * layout pass. m_built keeps it from touching widgets that do not exist yet, and a null
 * m_introduceTextView does the same for the send button. The role id must be set before the form
 * is sent.
 */
#include "activity/ActivitySignUpDetailViewController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityResources.h"
#include "activity/ActivitySession.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QFontMetrics>
#include <QPalette>
#include <QPlainTextEdit>

namespace {
namespace FormMetrics {
// Distances and sizes are in pixels. kRightEdge bounds the text lines, while the field keeps kSide
// on both sides.
constexpr int kSide = 18;
constexpr int kTop = 8;
constexpr int kGap = 5;
constexpr int kFirstIconGap = 8;
constexpr int kIcon = 14;
constexpr int kRightEdge = 10;
constexpr int kFieldGap = 12;
constexpr int kFieldHeight = 156;
constexpr int kCounterInset = 2;
constexpr double kFontText = 13;
constexpr double kFontCounter = 11;
} // namespace FormMetrics

QString formText(const std::optional<QString>& value)
{
    return value.value_or(QString());
}
} // namespace

ActivitySignUpDetailViewController::ActivitySignUpDetailViewController(QObject* parent) : UIViewController(parent) {}

void ActivitySignUpDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::panel());
    // The button's action holds a guarded pointer, so a press that comes after the controller is
    // gone does nothing.
    QPointer<ActivitySignUpDetailViewController> self(this);
    auto* send = new UIBarButtonItem(QStringLiteral("报名"), [self] {
        if (self) self->rightBarButtonItemPressed();
    });
    send->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(send);
    setTitle(QStringLiteral("报名详情"));

    const auto stdId = ActivitySession::stdId();
    // Without a student id no record is requested and the form stays unbuilt. The title and the
    // button are already there, but a press finds no field and returns.
    if (!stdId) return;
    const ScreenLoad load(*this, "报名详情");
    SignInSearchByStudnetHttpTool::getStdWholeInfoWithStdId(
        *stdId,
        load.done([this](const std::optional<StdInfoDetail>& record) {
            // A reply without a record still gives the form, with empty values.
            m_stdInfomodel = record.value_or(StdInfoDetail());
            beginSetView();
        }),
        load.toast());
}

void ActivitySignUpDetailViewController::beginSetView()
{
    // The method is public and may be called early or twice. It needs the record, and a second
    // build would lay another set of widgets over the first.
    if (m_built || !m_stdInfomodel) return;
    m_built = true;
    using namespace FormMetrics;
    // The pictures must be registered before imageNamed() looks them up for the rows below.
    ActivityResources::ensureLoaded();
    const StdInfoDetail& record = *m_stdInfomodel;
    m_caption = ViewUtil::label(view(), kFontText, Palette::textLight(), QStringLiteral("基本信息"));
    m_line = ViewUtil::panel(view(), Palette::textLight());
    m_line->show();
    m_nameLabel = ViewUtil::label(view(), kFontText, Palette::textDark(),
                                  QStringLiteral("%1 %2").arg(formText(record.stdName), formText(record.className)));
    const QList<QPair<QString, QString>> rows = {
        {ActivityResources::kSex, QStringLiteral("性别：") + formText(record.sexName)},
        {ActivityResources::kNumber, QStringLiteral("学号：") + formText(record.stdCd)},
        {ActivityResources::kCollege, QStringLiteral("学院：") + formText(record.academyName)},
    };
    // The icon and its label are appended together, so the same index in m_icons and m_iconLabels
    // means the same row. place() relies on that.
    for (const auto& [picture, content] : rows) {
        auto* icon = new UIImageView(UIImage::imageNamed(picture, QSize(kIcon, kIcon)), view());
        icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        icon->show();
        m_icons.append(icon);
        m_iconLabels.append(ViewUtil::label(view(), kFontText, Palette::textDark(), content));
    }

    m_introduceTextView = new QPlainTextEdit(view());
    m_introduceTextView->setFont(Palette::font(kFontText));
    m_introduceTextView->setFrameShape(QFrame::NoFrame);
    // The colours fill %1 and %2 in one call, and the radius then takes the remaining %3.
    m_introduceTextView->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: white; color: %1; border: 1px solid %2; border-radius: %3px; }")
            .arg(Palette::textDark().name(), Palette::textLight().name())
            .arg(Palette::kButtonRadius));
    QPalette fieldPalette = m_introduceTextView->palette();
    fieldPalette.setColor(QPalette::Highlight, Palette::theme());
    m_introduceTextView->setPalette(fieldPalette);
    m_introduceTextView->show();
    // The field starts empty, so the whole limit is left: the counter begins at "100".
    m_messageLabel = new UILabel(QString::number(kMaxIntroduction), view());
    m_messageLabel->setFont(Palette::font(kFontCounter));
    m_messageLabel->setTextColor(Palette::textLight());
    m_messageLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The counter lies over the field's lower edge. Letting the mouse through means that a click
    // there still reaches the field.
    m_messageLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_messageLabel->show();
    // The counter of what is left and the cut at the limit, once no composition runs.
    QPointer<UILabel> counter(m_messageLabel);
    m_limiter = new EditorTextLimiter(m_introduceTextView, kMaxIntroduction, [counter](const QString& left) {
        if (counter) counter->setText(left);
    });
    // The record usually arrives after the first layout pass, so the new widgets are placed here
    // without waiting for another.
    place();
}

void ActivitySignUpDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    place();
}

void ActivitySignUpDetailViewController::place()
{
    // Layout passes also come while the record is loading, when the widget pointers are still
    // null.
    if (!m_built) return;
    using namespace FormMetrics;
    const int width = view()->width();
    const int lineHeight = QFontMetrics(Palette::font(kFontText)).height();
    // At a width of 375 this gives 375 - 18 - 10 = 347. The lower bound of 1 keeps the width
    // positive in a very narrow view.
    const int textWidth = qMax(1, width - kSide - kRightEdge);
    int y = kTop;
    m_caption->setGeometry(kSide, y, textWidth, lineHeight);
    y += lineHeight + kGap;
    m_line->setGeometry(0, y, width, Palette::kSeparatorHeight);
    y += Palette::kSeparatorHeight + kGap;
    m_nameLabel->setGeometry(kSide, y, textWidth, lineHeight);
    y += lineHeight;
    // The labels start at 18 + 14 + 5 = 37, just right of the icon.
    const int labelX = kSide + kIcon + kGap;
    const int labelWidth = qMax(1, width - kRightEdge - labelX);
    for (int i = 0; i < m_icons.size(); ++i) {
        y += i == 0 ? kFirstIconGap : kGap;
        m_icons[i]->setGeometry(kSide, y, kIcon, kIcon);
        // Centres the text line on the icon. With a line height of 18 the label starts at y + (14
        // - 18) / 2 = y - 2, slightly above the icon.
        const int labelTop = y + (kIcon - lineHeight) / 2;
        m_iconLabels[i]->setGeometry(labelX, labelTop, labelWidth, lineHeight);
        // The next row starts below the taller of the two. In the same case the icon ends at y +
        // 14 and the label at y + 16, so y + 16 is taken.
        y = qMax(y + kIcon, labelTop + lineHeight);
    }
    y += kFieldGap;
    const QRect field(kSide, y, qMax(1, width - 2 * kSide), kFieldHeight);
    m_introduceTextView->setGeometry(field);
    const int counterHeight = QFontMetrics(m_messageLabel->font()).height();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. For a field from 200 to
    // 356 and a counter 14 high, the top is 355 + 1 - 2 - 14 = 340, which leaves 2 pixels below
    // the counter.
    m_messageLabel->setGeometry(field.left(), field.bottom() + 1 - kCounterInset - counterHeight,
                                field.width() - kCounterInset - 4, counterHeight);
    // The field has a white background and would cover the counter if it were stacked above it.
    m_messageLabel->raise();
}

void ActivitySignUpDetailViewController::rightBarButtonItemPressed()
{
    // Before the record has arrived there is no field and nothing to send.
    if (!m_introduceTextView) return;
    // The id is read again at the press, so the sign-up goes out under the student of the current
    // session.
    const auto stdId = ActivitySession::stdId();
    if (!stdId) return;
    // Success shows the message and leaves the form; on failure the form stays open with its text,
    // ready to be sent again.
    const ScreenSave save(this);
    ActivityFromServiceHttpTool::stdEnrollActWithActRoleId(m_activitRoleyId, *stdId, m_introduceTextView->toPlainText(),
                                                          save.succeeded(QStringLiteral("报名成功"), save.leave()),
                                                          save.failed());
}

#include "moc_ActivitySignUpDetailViewController.cpp"
