#include "dorm/check/CheckDorStuMainCell.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kStuCardMargin = 10;
constexpr int kStuCardUpperHeight = 44;
constexpr int kStuCardRowHeight = 24;
constexpr int kStuCardCaptionWidth = 72;

UILabel* stuCardLabel(QWidget* parent, const QString& text, const QColor& color)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(Palette::kFontDetail));
    label->setTextColor(color);
    return label;
}
} // namespace

CheckDorStuMainCell::CheckDorStuMainCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_shangBackView = ViewUtil::panel(contentView(), Palette::panel());
    m_xiaBackView = ViewUtil::panel(contentView(), Palette::panel());

    auto* serialNumL = stuCardLabel(m_shangBackView, QStringLiteral("查寝编号："), Palette::textLight());
    m_serialNumTextL = stuCardLabel(m_shangBackView, QString(), Palette::textLight());
    m_rows << qMakePair(serialNumL, m_serialNumTextL);
    const auto lower = [this](const QString& caption) {
        auto* value = stuCardLabel(m_xiaBackView, QString(), Palette::textDark());
        m_rows << qMakePair(stuCardLabel(m_xiaBackView, caption, Palette::textDark()), value);
        return value;
    };
    m_originatorPersonTextL = lower(QStringLiteral("发起人："));
    m_publishTimeTextL = lower(QStringLiteral("发布时间："));
    m_departmentTextL = lower(QStringLiteral("发起部门："));
    m_beginTimeTextL = lower(QStringLiteral("开始时间："));
    m_endTimeTextL = lower(QStringLiteral("结束时间："));
    m_signRangeTextL = lower(QStringLiteral("签到范围："));

    m_signButton = new ButtonWithObj(m_shangBackView);
    m_signButton->setTitle(QStringLiteral("签到"));
    m_signButton->setTitleColor(Qt::white);
    m_signButton->setTitleFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_signButton->setBackgroundColor(Palette::theme());
    m_signButton->setCornerRadius(5);
    m_signButton->addTarget(this, [this](UIButton* b) { clickeJumpPageButton(static_cast<ButtonWithObj*>(b)); });
}

void CheckDorStuMainCell::setCheck(const StdSignDormitoryDetail& check, int row)
{
    m_serialNumTextL->setText(check.rptSignDorId ? QString::number(*check.rptSignDorId) : QString());
    m_originatorPersonTextL->setText(check.staffName.value_or(QString()));
    m_publishTimeTextL->setText(ServerTime::minute(check.crtTime));
    m_departmentTextL->setText(check.orgName.value_or(QString()));
    m_beginTimeTextL->setText(ServerTime::minute(check.beginTime));
    m_endTimeTextL->setText(ServerTime::minute(check.endTime));
    m_signRangeTextL->setText(check.classRangeName.value_or(QString()));
    m_signButton->setExtra(kTagBase + row);
}

int CheckDorStuMainCell::tag() const { return m_signButton->extra().toInt(); }

void CheckDorStuMainCell::clickeJumpPageButton(ButtonWithObj* sender)
{
    if (!delegate) {
        return;
    }
    sender->setExtra(m_signButton->extra());
    delegate->choseTerm(sender);
}

void CheckDorStuMainCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width() - 2 * kStuCardMargin;
    const int h = contentView()->height();
    m_shangBackView->setGeometry(kStuCardMargin, kStuCardMargin, w, kStuCardUpperHeight);
    const int lowerTop = kStuCardMargin + kStuCardUpperHeight + 1;
    m_xiaBackView->setGeometry(kStuCardMargin, lowerTop, w, qMax(0, h - lowerTop));
    m_signButton->setGeometry(w - 15 - 64, (kStuCardUpperHeight - 28) / 2, 64, 28);
    // The number beside the button; the six lower rows one under the other.
    m_rows.at(0).first->setGeometry(15, 0, kStuCardCaptionWidth, kStuCardUpperHeight);
    m_rows.at(0).second->setGeometry(15 + kStuCardCaptionWidth, 0, w - 30 - kStuCardCaptionWidth - 70, kStuCardUpperHeight);
    for (int i = 1; i < m_rows.size(); ++i) {
        const int y = 8 + (i - 1) * kStuCardRowHeight;
        m_rows.at(i).first->setGeometry(15, y, kStuCardCaptionWidth, kStuCardRowHeight);
        m_rows.at(i).second->setGeometry(15 + kStuCardCaptionWidth, y, w - 30 - kStuCardCaptionWidth, kStuCardRowHeight);
    }
}

#include "moc_CheckDorStuMainCell.cpp"
