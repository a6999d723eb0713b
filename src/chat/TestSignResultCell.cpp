/*
 * Shows a trial-sign result as two labels, made once in the constructor, filled from the message
 * by fillTexts() and stacked by layoutCard().
 */
#include "chat/TestSignResultCell.h"

#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"

TestSignResultCell::TestSignResultCell(const QString& reuseIdentifier, QWidget* parent) : NoticeCardCell(reuseIdentifier, parent)
{
    m_titleLabel = addLabel(17, Palette::textDark());
    m_contentLabel = addLabel(13, Palette::textDark());
}

void TestSignResultCell::fillTexts(const IMMessageModel& model)
{
    const auto* message = model.contentAs<TestSignResultMessage>();
    if (!message || !message->testSignResult) {
        return;
    }
    const TestSignResult& result = *message->testSignResult;
    m_titleLabel->setText(QStringLiteral("模拟签到结果通知"));
    // Both values go into one arg() call, so a "%1" inside dealMsg stays as it is.
    m_contentLabel->setText(QStringLiteral("签到%1 %2").arg(result.isSuccess ? QStringLiteral("成功") : QStringLiteral("失败"),
                                                          result.dealMsg));
}

void TestSignResultCell::layoutCard(const QSize& card)
{
    // Leaves kTextLeft free on both sides; the result line starts 5 below the title's bottom.
    const int width = card.width() - 2 * kTextLeft;
    const int titleBottom = placeLine(m_titleLabel, kTextLeft, 10, width);
    placeLine(m_contentLabel, kTextLeft, titleBottom + 5, width);
}

#include "moc_TestSignResultCell.cpp"
