/*
 * Assembles a bottom panel from a confirm strip and a wheel, and leaves the wheel's content to the
 * data source and delegate passed in. It starts hidden and does not place itself, so the screen
 * calls placeAtBottom for its geometry and open to show it.
 */
#include "dorm/check/DormPickerPanel.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kStripHeight = 40;
}

DormPickerPanel::DormPickerPanel(QWidget* screenView, WheelPickerDataSource* dataSource,
                                 WheelPickerDelegate* delegate, std::function<void()> onSure)
    : QWidget(screenView)
{
    // The gray of the frame shows through the 1-point gaps around the strip.
    ViewUtil::setBackgroundColor(this, Palette::textLight());
    m_upper = ViewUtil::panel(this, Palette::panelSeparator());
    m_lower = ViewUtil::panel(this, Palette::panelSeparator());
    m_sureButton = new UIButton(QStringLiteral("确定"), m_upper);
    m_sureButton->setTitleColor(Palette::theme());
    m_sureButton->addTarget(this, [onSure = std::move(onSure)] {
        // An empty onSure is allowed and makes the button do nothing; the panel does not hide
        // itself on a press.
        if (onSure) onSure();
    });
    m_picker = new WheelPickerView(m_lower);
    m_picker->setDataSource(dataSource);
    m_picker->setDelegate(delegate);
    hide();
}

void DormPickerPanel::open()
{
    // Reloading comes before showing, so the wheel appears with the data source's present rows.
    m_picker->reloadAllComponents();
    show();
    raise();
}

void DormPickerPanel::placeAtBottom()
{
    QWidget* v = parentWidget();
    const int w = v->width();
    setGeometry(0, v->height() - kHeight, w, kHeight);
    m_upper->setGeometry(0, 1, w, kStripHeight);
    m_sureButton->setGeometry(w - 70, 0, 60, kStripHeight);
    // The strip covers 1 to 41 and the wheel starts at 42 with a height of 218, ending at the
    // panel's 260; the skipped points at 0 and 41 are the gaps.
    m_lower->setGeometry(0, kStripHeight + 2, w, kHeight - kStripHeight - 2);
    m_picker->setGeometry(m_lower->rect());
}

QWidget* DormPickerPanel::rowLabel(QWidget* reusingView, const QString& title)
{
    // The cast yields null for a null view as well as for one of another type, and both lead to a
    // new label. That label has no parent here, so whoever receives it has to take it over.
    auto* label = qobject_cast<UILabel*>(reusingView);
    if (!label) {
        label = new UILabel;
        label->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
        label->setTextAlignment(Qt::AlignCenter);
    }
    label->setText(title);
    return label;
}
