/*
 * Shows a caption with an empty bordered card below it. viewDidLoad creates both widgets and then
 * runs the layout, which places the card from the caption's measured height.
 */
#include "dorm/allocation/RoommateInfoController.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

RoommateInfoController::RoommateInfoController(QObject* parent)
    : BaseViewController(parent)
{
}

void RoommateInfoController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_promptLabel = new UILabel(QStringLiteral("舍友信息"), view());
    m_promptLabel->setFont(Palette::font(Palette::kFontBody));
    m_promptLabel->setTextColor(Palette::textLight());
    m_card = new QWidget(view());
    // The style sheet selects by this name, so the border and background do not spread to child
    // widgets placed in the card. Changing one means changing the other.
    m_card->setObjectName(QStringLiteral("roommateCard"));
    m_card->setAttribute(Qt::WA_StyledBackground);
    m_card->setStyleSheet(QStringLiteral("QWidget#roommateCard { background-color: white; border: 1px solid %1; "
                                         "border-radius: 2px; }")
                              .arg(Palette::textLight().name()));
    viewWillLayoutSubviews();
}

void RoommateInfoController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_promptLabel) return;
    m_promptLabel->sizeToFit();
    m_promptLabel->move(kSide, 15);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. A caption 20 high at y
    // 15 has its bottom at 34, so the card starts at 50.
    const int cardTop = m_promptLabel->geometry().bottom() + 1 + 15;
    m_card->setGeometry(kSide, cardTop, std::max(0, view()->width() - 2 * kSide), kCardHeight);
}

#include "moc_RoommateInfoController.cpp"
