/*
 * Builds an editor of one line with a counter at the right end of the field. The caller's
 * properties are read in viewDidLoad(), so later calls of the setters do not reach the field. The
 * limiter made there reports each new count to a lambda that writes and places the label. The
 * right bar item's action is the caller's, and so is handing the text on.
 */
#include "foundation/ui/editors/TextEditViewController.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "platform/ui/UINavigationController.h"

TextEditViewController::TextEditViewController(QObject* parent)
    : BaseViewController(parent)
{
}

void TextEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (m_inputMaxLength <= 0) {
        m_inputMaxLength = kDefaultMaxLength;
    }
    ViewUtil::setBackgroundColor(view(), Palette::background());
    if (auto* nav = navigationController()) {
        nav->navigationBar()->setTranslucent(false);
    }
    navigationItem()->setTitle(title());

    QPointer<TextEditViewController> self(this);
    // The bar item's action may outlive this controller, so it holds a guarded pointer.
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [self] {
        if (self) self->popIfOnTop();
    }));
    navigationItem()->setRightBarButtonItem(m_rightBarButtonItem);

    m_editTextField = new UITextField(view());
    // A null string means that no content was given; an empty one that is not null is still
    // written to the field.
    if (!m_contentString.isNull()) {
        m_editTextField->setText(m_contentString);
    }
    m_editTextField->setPlaceholder(m_textPlaceHolder);
    if (m_keyboardType != UIKeyboardType::Default) {
        m_editTextField->setKeyboardType(m_keyboardType);
    }
    m_editTextField->setClearButtonMode(UITextFieldViewMode::Never);
    // An empty view 8 wide keeps the text off the field's left edge, since the style sheet leaves
    // no border.
    auto* margin = new QWidget;
    margin->setFixedSize(8, 35);
    m_editTextField->setLeftView(margin);
    m_editTextField->setFont(UIFont::systemFontOfSize(15));
    m_editTextField->setStyleSheet(QStringLiteral("UITextField { background: white; border: none; }"));
    m_editTextField->setGeometry(0, 10, view()->width(), 35);
    m_editTextField->show();
    m_editTextField->becomeFirstResponder();

    m_promptLabel = new UILabel(view());
    m_promptLabel->setFont(UIFont::systemFontOfSize(15));
    m_promptLabel->setTextColor(Palette::textLight());
    m_promptLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPointer<UILabel> prompt = m_promptLabel;
    m_limiter = new EditorTextLimiter(m_editTextField, m_inputMaxLength, [prompt, self](const QString& counter) {
        if (!prompt || !self) {
            return;
        }
        prompt->setText(counter);
        prompt->sizeToFit();
        // As tall as the field and centred in it as the field centres its text: a box centred
        // by halves of whole pixels stood the counter a pixel and a half off the text's baseline.
        const QRect field = self->m_editTextField->geometry();
        // sizeToFit() supplies the width, the field the top and height. In a view 320 wide, a
        // counter 16 wide starts at 320 - 18 - 16 = 286, with y = 10 and height 35.
        prompt->setGeometry(self->view()->width() - 18 - prompt->width(), field.y(), prompt->width(), field.height());
    });
    // The text was set before the limiter was connected, so without this call the label would stay
    // empty until the first edit. A content over the limit is not cut here.
    m_limiter->refreshCounter();
    m_promptLabel->show();
    m_promptLabel->raise();
}

void TextEditViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // A field that was hidden while the view loaded takes the keyboard once it is on screen.
    if (m_editTextField && !m_editTextField->hasFocus()) {
        m_editTextField->becomeFirstResponder();
    }
}

#include "moc_TextEditViewController.cpp"
