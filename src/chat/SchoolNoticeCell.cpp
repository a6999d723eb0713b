/*
 * Fills three labels from the notice's optional texts and stacks them down the card, each placed
 * from the bottom of the one above.
 */
#include "chat/SchoolNoticeCell.h"

#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"

SchoolNoticeCell::SchoolNoticeCell(const QString& reuseIdentifier, QWidget* parent) : NoticeCardCell(reuseIdentifier, parent)
{
    m_titleLabel = addLabel(19, Palette::textDark());
    m_contentLabel = addLabel(13, Palette::textDark());
    m_promptLabel = addLabel(11, Palette::textLight());
    setCardTappable(true);
}

void SchoolNoticeCell::fillTexts(const IMMessageModel& model)
{
    const auto* message = model.contentAs<SchoolNoticeMessage>();
    if (!message || !message->schoolNotice) {
        return;
    }
    const SchoolNotice& notice = *message->schoolNotice;
    m_titleLabel->setText(notice.title.value_or(QString()));
    m_contentLabel->setText(notice.content.value_or(QString()));
    // The prompt depends on the url alone. It is set to empty otherwise, as a reused cell may
    // still hold it from another notice.
    m_promptLabel->setText(notice.url.value_or(QString()).isEmpty() ? QString() : QStringLiteral("点击进入详情>>"));
}

void SchoolNoticeCell::layoutCard(const QSize& card)
{
    const int width = card.width() - 2 * kTextLeft;
    // Each call returns the line's bottom edge: a title ending at 30 puts the text at 35.
    const int titleBottom = placeLine(m_titleLabel, kTextLeft, 5, width);
    const int contentBottom = placeLine(m_contentLabel, kTextLeft, titleBottom + 5, width);
    placeLine(m_promptLabel, kTextLeft, contentBottom + 1, width);
}

#include "moc_SchoolNoticeCell.cpp"
