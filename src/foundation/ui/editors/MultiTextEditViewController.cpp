/*
 * Builds an editor of several lines with a counter in its lower right corner, and passes the
 * finished text to a delegate. What the caller sets beforehand (title, content, limit, right bar
 * item) is read once, in viewDidLoad(), so it has to be in place before the view loads. From then
 * on EditorTextLimiter follows the text and calls placeCounter(), while done() ends the edit.
 */
#include "foundation/ui/editors/MultiTextEditViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

MultiTextEditViewController::MultiTextEditViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void MultiTextEditViewController::setDelegate(MultiTextEditViewDelegate* delegate)
{
    m_delegate = delegate;
    // The cast gives null for a delegate that is no QObject. m_delegateIsObject records that case,
    // so that delegate() can tell it from a QObject that has since been destroyed.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void MultiTextEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (m_inputMaxLength <= 0) {
        m_inputMaxLength = kDefaultMaxLength;
    }
    navigationItem()->setTitle(title());
    if (auto* nav = navigationController()) {
        nav->navigationBar()->setTranslucent(false);
    }
    ViewUtil::setBackgroundColor(view(), Palette::background());

    QPointer<MultiTextEditViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [self] {
        if (self) self->popIfOnTop();
    }));
    // An item the caller has already set is kept; its action then replaces done(), and the
    // delegate is not called from here.
    if (!navigationItem()->rightBarButtonItem()) {
        navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
            if (self) {
                self->done();
            }
        }));
    }

    m_editTextView = new QPlainTextEdit(view());
    m_editTextView->setFont(UIFont::systemFontOfSize(15));
    m_editTextView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: none; }"));
    m_editTextView->setFrameShape(QFrame::NoFrame);
    // Long runs without spaces wrap too, as on the phone; the view never scrolls sideways.
    m_editTextView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_editTextView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!m_content.isNull()) {
        m_editTextView->setPlainText(m_content);
    }
    m_editTextView->setGeometry(0, 17, view()->width(), 128);
    m_editTextView->show();

    m_promptLabel = new UILabel(view());
    m_promptLabel->setFont(UIFont::systemFontOfSize(15));
    m_promptLabel->setTextColor(Palette::textDark());
    m_limiter = new EditorTextLimiter(m_editTextView, m_inputMaxLength, [self](const QString& counter) {
        if (self) {
            self->placeCounter(counter);
        }
    });
    // The content was set before the limiter was connected, so the first count has to be asked
    // for. A content of 40 characters with a limit of 30 shows 0 and stays uncut until the first
    // change.
    m_limiter->refreshCounter();
    m_promptLabel->show();
    m_promptLabel->raise();
}

void MultiTextEditViewController::placeCounter(const QString& counter)
{
    if (!m_promptLabel || !m_editTextView) {
        return;
    }
    m_promptLabel->setText(counter);
    m_promptLabel->sizeToFit();
    const QRect box = m_editTextView->geometry();
    // QRect's right() and bottom() are the last pixels inside, hence the + 1. In a view 320 wide
    // the box ends at 320 and 145, so a label of 20 by 18 goes to x = 320 - 8 - 20 = 292 and y =
    // 145 - 2 - 18 = 125.
    m_promptLabel->move(box.right() + 1 - 8 - m_promptLabel->width(), box.bottom() + 1 - 2 - m_promptLabel->height());
}

void MultiTextEditViewController::done()
{
    // The text goes back once, even when "完成" is tapped again while the editor slides away.
    if (m_handedBack) {
        return;
    }
    m_handedBack = true;
    const QString text = m_editTextView ? m_editTextView->toPlainText() : QString();
    QPointer<MultiTextEditViewController> self(this);
    if (auto* d = delegate()) {
        d->doneEdit(text);
    }
    // doneEdit() runs the delegate's code, which may destroy this controller, so self is tested
    // before a member is used again.
    if (self) popIfOnTop();
}

#include "moc_MultiTextEditViewController.cpp"
