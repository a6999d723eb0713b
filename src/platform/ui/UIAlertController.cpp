/*
 * Shows an alert or action sheet as a dimmed backdrop with a rounded panel on it. Title, message,
 * fields and actions are collected first, and loadView() lays them out once, so an action or field
 * added after that gets no place in the panel; only the enabled state of an action is followed
 * later. Button taps, and taps outside a sheet, all end in tapAction(), which accepts a single
 * tap, dismisses the controller and passes the handler on as the completion of the dismissal.
 */
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
const QColor kActionBlue(0, 122, 255);
const QColor kActionRed(255, 59, 48);
const QColor kLine(0xdb, 0xdb, 0xdf);

// Backdrop filling the screen, black at 40 % (alpha 102 of 255). An alert leaves onTapOutside
// empty, so a tap beside its panel does nothing.
class Dimmer : public QWidget {
public:
    std::function<void()> onTapOutside;
    QWidget* panel = nullptr;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    // Accepting the press keeps it from going on to a parent and makes the matching release arrive
    // here.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The panel is a child of this widget, so its geometry and the event position share the
        // same coordinates.
        if (panel && !panel->geometry().contains(e->position().toPoint()) && onTapOutside)
            onTapOutside();
    }
};

class Panel : public QWidget {
public:
    explicit Panel(QWidget* parent) : QWidget(parent) {}
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(248, 248, 248));
        p.drawRoundedRect(rect(), 13, 13);
    }
};

class Line : public QWidget {
public:
    explicit Line(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), kLine);
    }
};
} // namespace

UIAlertAction* UIAlertAction::actionWithTitle(const QString& title, UIAlertActionStyle style,
                                              std::function<void(UIAlertAction*)> handler)
{
    auto* a = new UIAlertAction;
    a->m_title = title;
    a->m_style = style;
    a->m_handler = std::move(handler);
    return a;
}

UIAlertController::UIAlertController()
{
    setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
}

UIAlertController::~UIAlertController()
{
    // Fields get a parent only in loadView(). Those of an alert that was never loaded belong to
    // nobody else and are deleted here.
    for (UITextField* f : std::as_const(m_textFields))
        if (!f->parentWidget())
            delete f;
}

UIAlertController* UIAlertController::alertControllerWithTitle(const QString& title, const QString& message,
                                                               UIAlertControllerStyle style)
{
    auto* a = new UIAlertController;
    a->setTitle(title);
    a->m_message = message;
    a->m_style = style;
    return a;
}

void UIAlertController::addAction(UIAlertAction* action)
{
    if (!action)
        return;
    // The controller owns the action from here on. List order is button order.
    action->setParent(this);
    m_actions << action;
}

void UIAlertController::addTextFieldWithConfigurationHandler(std::function<void(UITextField*)> configure)
{
    auto* f = new UITextField;
    f->setBorderStyle(UITextBorderStyle::RoundedRect);
    f->setFont(UIFont::systemFontOfSize(13));
    f->setFixedHeight(26);
    // Runs at once and after the defaults above, so the caller can override them. The field has no
    // parent yet.
    if (configure)
        configure(f);
    m_textFields << f;
}

void UIAlertController::tapAction(UIAlertAction* action)
{
    // The flag blocks a second tap while the dismissal is still animating. A disabled action
    // returns before the flag is set, so it does not use up the one tap.
    if (m_tapped || !action || !action->isEnabled())
        return;
    m_tapped = true;
    // Checked before the dismissal: what the handler acts on must still be there.
    const bool askerLeft = m_hasAsker && (!m_askedBy || m_askedBy->standing() == Standing::Gone);
    // The handler is copied out and the completion captures neither the controller nor a bare
    // action pointer, since both may be gone by then. The handler may therefore receive null.
    // m_hasAsker tells an alert shown without an asker, whose handler still runs, from one whose
    // asker was destroyed: m_askedBy is null in both cases.
    auto handler = askerLeft ? std::function<void(UIAlertAction*)>() : action->handler();
    QPointer<UIAlertAction> guard(action);
    dismissViewControllerAnimated(true, [handler, guard] {
        if (handler)
            handler(guard);
    });
}

void UIAlertController::loadView()
{
    auto* dim = new Dimmer;
    dim->resize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    setView(dim);
    const bool sheet = m_style == UIAlertControllerStyle::ActionSheet;
    const int panelWidth = sheet ? UIMetrics::kScreenWidth - 16 : 270;

    auto makeButton = [this](UIAlertAction* a, QWidget* parent) {
        auto* b = new UIButton(a->title(), parent);
        b->setObjectName(QStringLiteral("alertAction"));
        const bool cancel = a->style() == UIAlertActionStyle::Cancel;
        b->setTitleFont(cancel ? UIFont::boldSystemFontOfSize(17) : UIFont::systemFontOfSize(17));
        b->setTitleColor(a->style() == UIAlertActionStyle::Destructive ? kActionRed : kActionBlue);
        b->setTitleColor(QColor(0xaa, 0xaa, 0xaa), UIControlState::Disabled);
        b->setEnabled(a->isEnabled());
        // The button is the context object, so the connection ends when the button is destroyed.
        connect(a, &UIAlertAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        QPointer<UIAlertAction> guard(a);
        b->addTarget(this, [this, guard] { tapAction(guard); });
        return b;
    };

    auto* panel = new Panel(dim);
    dim->panel = panel;
    int y = 0;
    // With no text at all y stays 0, and the first button then starts at the panel's top edge.
    const bool hasText = !title().isEmpty() || !m_message.isEmpty() || !m_textFields.isEmpty();
    if (hasText) {
        // y is the running top of the next item. With a title 20 high, a message 16 high and no
        // fields: 19 + 20 + 3 = 42 for the message, 58 below it, and 58 + 19 = 77 for the buttons.
        y = 19;
        if (!title().isEmpty()) {
            auto* t = new UILabel(title(), panel);
            t->setObjectName(QStringLiteral("alertTitle"));
            t->setFont(sheet ? UIFont::boldSystemFontOfSize(13) : UIFont::boldSystemFontOfSize(17));
            t->setTextColor(sheet ? QColor(0x8f, 0x8f, 0x8f) : Qt::black);
            t->setNumberOfLines(0);
            t->setTextAlignment(Qt::AlignCenter);
            // Measured at the width the label will get, so the height fits the wrapped text: 270 -
            // 32 = 238 in an alert.
            const int h = t->sizeThatFits(panelWidth - 32).height();
            t->setGeometry(16, y, panelWidth - 32, h);
            y += h + 3;
        }
        if (!m_message.isEmpty()) {
            auto* m = new UILabel(m_message, panel);
            m->setObjectName(QStringLiteral("alertMessage"));
            m->setFont(UIFont::systemFontOfSize(13));
            m->setTextColor(sheet ? QColor(0x8f, 0x8f, 0x8f) : Qt::black);
            m->setNumberOfLines(0);
            m->setTextAlignment(Qt::AlignCenter);
            const int h = m->sizeThatFits(panelWidth - 32).height();
            m->setGeometry(16, y, panelWidth - 32, h);
            y += h;
        }
        for (UITextField* f : std::as_const(m_textFields)) {
            y += 10;
            // Hands the field over to the panel. setParent() hides a widget, hence the show()
            // below.
            f->setParent(panel);
            f->setGeometry(16, y, panelWidth - 32, 26);
            f->show();
            y += 26;
        }
        y += 19;
    }

    // Only a sheet sets its Cancel actions apart. In an alert they stay in `main`, so one Default
    // and one Cancel action make two buttons side by side.
    QList<UIAlertAction*> main, cancels;
    for (UIAlertAction* a : std::as_const(m_actions))
        (sheet && a->style() == UIAlertActionStyle::Cancel ? cancels : main) << a;
    const bool sideBySide = !sheet && main.size() == 2;
    if (sideBySide) {
        auto* line = new Line(panel);
        line->setGeometry(0, y, panelWidth, 1);
        auto* mid = new Line(panel);
        mid->setGeometry(panelWidth / 2, y, 1, 44);
        makeButton(main[0], panel)->setGeometry(0, y, panelWidth / 2, 44);
        // Starts just past the separator. At width 270 the left button covers 0 to 134, the
        // separator is 135, and this one starts at 136 with width 134.
        makeButton(main[1], panel)->setGeometry(panelWidth / 2 + 1, y, panelWidth - panelWidth / 2 - 1, 44);
        y += 44;
    } else {
        for (int i = 0; i < main.size(); ++i) {
            if (y > 0) {
                auto* line = new Line(panel);
                line->setGeometry(0, y, panelWidth, 1);
            }
            makeButton(main[i], panel)->setGeometry(0, y, panelWidth, sheet ? 57 : 44);
            y += sheet ? 57 : 44;
        }
    }
    const int panelHeight = y;
    if (sheet) {
        // Cancel panels stack upwards, the first one lowest. With screen height H, one Cancel
        // spans H - 65 to H - 8 and leaves bottom at H - 73, where the main panel ends, 8 above
        // it.
        int bottom = UIMetrics::kScreenHeight - 8;
        for (UIAlertAction* c : std::as_const(cancels)) {
            auto* cp = new Panel(dim);
            cp->setGeometry(8, bottom - 57, panelWidth, 57);
            makeButton(c, cp)->setGeometry(0, 0, panelWidth, 57);
            bottom -= 57 + 8;
        }
        panel->setGeometry(8, bottom - panelHeight, panelWidth, panelHeight);
        // A tap outside an action sheet acts as its Cancel button.
        dim->onTapOutside = [this, cancels] {
            // A sheet without a Cancel action ignores taps outside. With several, the first one
            // added is used.
            if (!cancels.isEmpty())
                tapAction(cancels.first());
        };
    } else {
        panel->setGeometry((UIMetrics::kScreenWidth - panelWidth) / 2, (UIMetrics::kScreenHeight - panelHeight) / 2,
                           panelWidth, panelHeight);
    }
}

#include "moc_UIAlertController.cpp"
