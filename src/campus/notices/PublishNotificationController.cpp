/*
 * Runs the form that publishes a notice or changes an existing one; whether m_notification is set
 * when the view loads picks the mode. viewDidLoad builds two editors, their counters and a button
 * that calls publish() or modify(). Both check the texts, send them with the user id read at load,
 * and share succeeded(), which tells the lists to refresh before the screen leaves. A change
 * leaves through leaveAfterChange(), because it was opened from a detail screen. place() computes
 * the layout by hand from the view's current size.
 */
#include "campus/notices/PublishNotificationController.h"

#include "campus/net/OtherHttpTool.h"
#include "campus/notices/AllNotificationView.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>

namespace PublishFormMetrics {
constexpr int kSide = 18;
constexpr int kCaptionTop = 15;   // below the navigation bar
constexpr int kCaptionGap = 5;
constexpr int kTitleViewHeight = 64;
constexpr int kSectionGap = 10;
constexpr int kButtonHeight = 42;
constexpr int kButtonBottom = 20;
// Insets of a counter from the right and bottom edges of the editor it lies on.
constexpr int kCounterRight = 8;
constexpr int kCounterBottom = 2;
constexpr double kFontButton = 16;
} // namespace PublishFormMetrics

PublishNotificationController::PublishNotificationController(QObject* parent) : BaseViewController(parent) {}

QPlainTextEdit* PublishNotificationController::makeTextView()
{
    auto* textView = new QPlainTextEdit(view());
    textView->setFont(Palette::font(Palette::kFontBody));
    textView->setFrameShape(QFrame::NoFrame);
    // Also breaks inside a word that is wider than the editor; with the horizontal bar off, its
    // end would be hard to reach otherwise.
    textView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Starts from the editor's own palette, so the roles not set here keep their values. Base is
    // the colour a text edit paints behind its text.
    QPalette pal = textView->palette();
    pal.setColor(QPalette::Base, Palette::panel());
    pal.setColor(QPalette::Text, Palette::textMedium());
    pal.setColor(QPalette::Highlight, Palette::theme());
    textView->setPalette(pal);
    // Qt keeps a child hidden that is added to an already visible parent, until it is shown
    // explicitly.
    textView->show();
    return textView;
}

void PublishNotificationController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    // Only publish() sends the school id; modify() names the notice by its own id instead.
    m_schoolId = AppSessionValues::getInstance().schoolId();
    m_curUserId = AppSessionValues::getInstance().curUserId();

    // The captions above the fields, and the counters of what is typed at their right end.
    const LabelTraits counter{.alignment = Qt::AlignRight | Qt::AlignVCenter};
    m_titleCaption = ViewUtil::label(view(), Palette::kFontBody, Palette::textLight(), QStringLiteral("通知标题"));
    m_titleTextView = makeTextView();
    m_titlePromptLabel = ViewUtil::label(view(), Palette::kFontBody, Palette::textDark(), {}, counter);
    m_commitButton = new UIButton(view());
    m_commitButton->setBackgroundColor(Palette::theme());
    m_commitButton->setTitleFont(Palette::font(PublishFormMetrics::kFontButton));
    m_commitButton->setTitleColor(Qt::white);
    m_commitButton->setCornerRadius(Palette::kButtonRadius);
    m_contentCaption = ViewUtil::label(view(), Palette::kFontBody, Palette::textLight(), QStringLiteral("通知内容"));
    m_contentTextView = makeTextView();
    m_contentPromptLabel = ViewUtil::label(view(), Palette::kFontBody, Palette::textDark(), {}, counter);

    QPointer<PublishNotificationController> self(this);
    if (m_notification) {
        setTitle(QStringLiteral("修改通知"));
        const QString title = m_notification->noticeTitle.value_or(QString());
        const QString content = m_notification->noticeContent.value_or(QString());
        m_titleTextView->setPlainText(title);
        m_contentTextView->setPlainText(content);
        m_commitButton->setTitle(QStringLiteral("修改通知"));
        m_commitButton->addTarget(this, [self] {
            if (self) self->modify();
        });
        // Plain differences: a stored text over its limit shows how far over until it is edited.
        m_titlePromptLabel->setText(QString::number(kTitleMaxLength - title.size()));
        // size() counts UTF-16 units: a stored content of 320 units shows 300 - 320 = "-20".
        m_contentPromptLabel->setText(QString::number(kContentMaxLength - content.size()));
    } else {
        setTitle(QStringLiteral("发布通知"));
        m_commitButton->setTitle(QStringLiteral("发布通知"));
        m_commitButton->addTarget(this, [self] {
            if (self) self->publish();
        });
        m_titlePromptLabel->setText(QString::number(kTitleMaxLength));
        m_contentPromptLabel->setText(QString::number(kContentMaxLength));
    }
    // Made after the texts are filled in: filling them is not the user's change.
    m_titleLimiter = new EditorTextLimiter(m_titleTextView, int(kTitleMaxLength), [self](const QString& counter) {
        if (self) self->m_titlePromptLabel->setText(counter);
    });
    // From its first call on, the limiter supplies the counter's text; until then the number set
    // above stands.
    m_contentLimiter = new EditorTextLimiter(m_contentTextView, int(kContentMaxLength), [self](const QString& counter) {
        if (self) self->m_contentPromptLabel->setText(counter);
    });

    // A touch on the background drops the keyboard.
    view()->installEventFilter(this);
    place();
}

void PublishNotificationController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

// Works from the top down to the content caption and from the bottom up for the button; the
// content editor takes the space left between them.
void PublishNotificationController::place()
{
    // The views are made in viewDidLoad; a layout pass before that has nothing to place.
    if (!m_titleTextView) return;
    const int width = view()->width();
    // Keeps the width positive while the view has no size yet: a width of 0 would give -36.
    const int inner = qMax(1, width - 2 * PublishFormMetrics::kSide);
    const int captionHeight = m_titleCaption->sizeThatFits(inner).height();
    m_titleCaption->setGeometry(PublishFormMetrics::kSide, PublishFormMetrics::kCaptionTop, inner, captionHeight);
    const int titleTop = PublishFormMetrics::kCaptionTop + captionHeight + PublishFormMetrics::kCaptionGap;
    m_titleTextView->setGeometry(PublishFormMetrics::kSide, titleTop, inner, PublishFormMetrics::kTitleViewHeight);
    // Measured once on the title's counter and used for both, since the two share one font.
    const int counterHeight = m_titlePromptLabel->sizeThatFits(inner).height();
    const auto placeCounter = [&](UILabel* counter, const QRect& box) {
        // QRect::bottom() is top + height - 1, so 1 is added to get the real edge. For an editor
        // at 37 with height 64, bottom() is 100 and the edge 101; a counter 17 high then starts at
        // 101 - 2 - 17 = 82.
        counter->setGeometry(box.left(), box.bottom() + 1 - PublishFormMetrics::kCounterBottom - counterHeight,
                             box.width() - PublishFormMetrics::kCounterRight, counterHeight);
        // The counter overlaps its editor, so it has to lie above it in the stacking order.
        counter->raise();
    };
    placeCounter(m_titlePromptLabel, m_titleTextView->geometry());

    const int buttonTop = view()->height() - PublishFormMetrics::kButtonBottom - PublishFormMetrics::kButtonHeight;
    m_commitButton->setGeometry(PublishFormMetrics::kSide, buttonTop, inner, PublishFormMetrics::kButtonHeight);
    const int contentCaptionTop = titleTop + PublishFormMetrics::kTitleViewHeight + PublishFormMetrics::kSectionGap;
    // Reuses the height measured for the title's caption, which has the same font.
    m_contentCaption->setGeometry(PublishFormMetrics::kSide, contentCaptionTop, inner, captionHeight);
    const int contentTop = contentCaptionTop + captionHeight + PublishFormMetrics::kSectionGap;
    // With captions 17 high in a view 600 high, titleTop is 37, the content caption starts at 111
    // and this editor at 138. The button starts at 538, which leaves 538 - 10 - 138 = 390. With
    // those captions the minimum of 64 takes over once the view is lower than 274.
    m_contentTextView->setGeometry(PublishFormMetrics::kSide, contentTop, inner, qMax(PublishFormMetrics::kTitleViewHeight, buttonTop - PublishFormMetrics::kSectionGap - contentTop));
    placeCounter(m_contentPromptLabel, m_contentTextView->geometry());
}

bool PublishNotificationController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::MouseButtonPress) {
        m_titleTextView->clearFocus();
        m_contentTextView->clearFocus();
    }
    // The press is only observed: it goes on to the base class's filter, so dropping the focus
    // does not swallow it.
    return BaseViewController::eventFilter(watched, event);
}

// Stops at the first empty field, so at most one alert appears per attempt. Nothing is trimmed: a
// text of one space counts as filled in.
bool PublishNotificationController::checkTexts()
{
    if (m_titleTextView->toPlainText().isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入通知标题"), this);
        return false;
    }
    if (m_contentTextView->toPlainText().isEmpty()) {
        AlertUtil::alert(QStringLiteral("请输入通知内容"), this);
        return false;
    }
    return true;
}

void PublishNotificationController::publish()
{
    // Checked before the ScreenSave is made, so a refused text starts no save.
    if (!checkTexts()) return;
    const ScreenSave save(this);
    OtherHttpTool::publishNotification(m_schoolId, m_curUserId, m_titleTextView->toPlainText(),
                                       m_contentTextView->toPlainText(),
                                       succeeded(save, QStringLiteral("发布通知成功"), false), save.failed());
}

void PublishNotificationController::modify()
{
    if (!checkTexts()) return;
    const ScreenSave save(this);
    OtherHttpTool::modifyhNotification(m_notification ? m_notification->noticeId : std::nullopt, m_curUserId,
                                       m_titleTextView->toPlainText(), m_contentTextView->toPlainText(),
                                       succeeded(save, QStringLiteral("修改通知成功"), true), save.failed());
}

std::function<void()> PublishNotificationController::succeeded(const ScreenSave& save, const QString& text, bool change)
{
    // The closure runs when the answer arrives, after the caller's locals are gone, so it holds
    // its own copies of save, text and change.
    return [this, save, text, change] {
        // The lists learn of the change even when this screen has already gone.
        NotificationCenter::defaultCenter().postNotificationName(kRefreshNotificationTable);
        // The flag picks the way out: a change goes through leaveAfterChange(), a new notice takes
        // the leaving step that save supplies.
        save.succeed(text, change ? std::function<void()>([this] { leaveAfterChange(); }) : save.leave());
    };
}

void PublishNotificationController::leaveAfterChange()
{
    UINavigationController* nav = navigationController();
    if (!nav) return;
    // The list lies two screens down, under the detail screen that opened the change (and still
    // shows the old texts). With fewer screens below, one pop.
    const QList<UIViewController*> stack = nav->viewControllers();
    // With list, detail and form on the stack, at is 2 and the target is index 0. A form at index
    // 1, or one that is not found (-1), takes the single pop. Counting from the form's own
    // position keeps the target right even when another screen lies above it.
    const qsizetype at = stack.indexOf(this);
    if (at >= 2) {
        popToIfOnTop(stack.at(at - 2));
    } else {
        popIfOnTop();
    }
}

#include "moc_PublishNotificationController.cpp"
