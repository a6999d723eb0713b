#include "chat/BindEmailCell.h"

#include "chat/NoticeCardView.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"

#include <QTextLayout>
#include <cmath>
#include <limits>

namespace {

constexpr int kTitleFont = 19;
constexpr int kContentFont = 13;
constexpr int kTextLeft = 18;
constexpr int kTitleTop = 20;
constexpr int kTitleToContent = 10;

} // namespace

BindEmailCell::BindEmailCell(const QString& reuseIdentifier, QWidget* parent) : IMMessageBaseCell(reuseIdentifier, parent)
{
    initialize();
}

void BindEmailCell::initialize()
{
    m_card = new NoticeCardView(baseContentView());
    m_titleLabel = new UILabel(m_card);
    m_titleLabel->setFont(Palette::font(kTitleFont));
    m_titleLabel->setTextColor(Palette::textDark());
    m_contentLabel = new UILabel(m_card);
    m_contentLabel->setFont(Palette::font(kContentFont));
    m_contentLabel->setTextColor(Palette::textDark());
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

double BindEmailCell::measuringWidth()
{
    return UIMetrics::kScreenWidth - 30 - 36;
}

double BindEmailCell::measuredHeight(const QString& text, int* lines)
{
    // Laid out as the label lays out several lines: at word boundaries, else anywhere (an
    // address has no spaces to break at).
    QTextLayout layout(text, Palette::font(kContentFont));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const double width = measuringWidth();
    double height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (lines) {
        *lines = layout.lineCount();
    }
    return height;
}

void BindEmailCell::setDataModel(const IMMessageModel& model)
{
    IMMessageBaseCell::setDataModel(model);
    baseContentView()->setAutoFillBackground(false);
    m_titleLabel->setText(QStringLiteral("安全通知"));
    QString email;
    if (const auto* message = model.contentAs<BindEmailMessage>(); message && message->bindEmail) {
        email = message->bindEmail->email;
    }
    setContent(QStringLiteral("绑定新邮箱 %1 成功").arg(email));
}

void BindEmailCell::setContent(const QString& text)
{
    const double oneLine = oneLineHeight();
    int lines = 0;
    const double height = measuredHeight(text, &lines);
    // More than one line by the count of lines, not by comparing heights: a line of Chinese
    // in a fallback font is taller than the line of "y" without wrapping.
    if (lines > 1) {
        m_contentLabel->setNumberOfLines(0);
        m_contentHeight = height;
    } else {
        // A cell used before for a long address is one line again.
        m_contentLabel->setNumberOfLines(1);
        m_contentHeight = qMax(oneLine, height);
    }
    m_contentLabel->setText(text);
    layoutSubviews();
}

void BindEmailCell::layoutSubviews()
{
    IMMessageBaseCell::layoutSubviews();
    m_card->setGeometry(NoticeCardView::frameIn(baseContentView()->rect()));
    const QSize title = m_titleLabel->sizeThatFits(0);
    m_titleLabel->setGeometry(kTextLeft, kTitleTop, qMax(0, m_card->width() - kTextLeft), title.height());
    m_contentLabel->setGeometry(kTextLeft, m_titleLabel->geometry().bottom() + 1 + kTitleToContent,
                                int(std::ceil(measuringWidth())), int(std::ceil(m_contentHeight)));
}

#include "moc_BindEmailCell.cpp"
