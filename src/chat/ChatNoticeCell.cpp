#include "chat/ChatNoticeCell.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

ChatNoticeCell::ChatNoticeCell(const QString& reuseIdentifier, QWidget* parent) : IMMessageBaseCell(reuseIdentifier, parent)
{
    m_card = new QWidget(baseContentView());
    m_card->setAttribute(Qt::WA_StyledBackground, true);
    m_card->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;")
                              .arg(Palette::panel().name())
                              .arg(Palette::kButtonRadius));
    UIShowInParent(m_card);
    m_digest = new UILabel(m_card);
    m_digest->setFont(Palette::font(Palette::kFontBody));
    m_digest->setTextColor(Palette::textDark());
}

void ChatNoticeCell::setDataModel(const IMMessageModel& model)
{
    IMMessageBaseCell::setDataModel(model);
    m_digest->setText(model.content ? model.content->conversationDigest() : QString());
}

void ChatNoticeCell::layoutSubviews()
{
    IMMessageBaseCell::layoutSubviews();
    m_card->setGeometry(baseContentView()->rect().adjusted(10, 5, -10, -5));
    m_digest->setGeometry(m_card->rect().adjusted(Palette::kMargin, 0, -Palette::kMargin, 0));
}

#include "moc_ChatNoticeCell.cpp"
