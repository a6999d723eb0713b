#include "dorm/check/CheckDorDetailTVCCell.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

namespace {
constexpr int kHisCardMargin = 8;
constexpr int kHisCardUpperHeight = 36;
constexpr int kHisCardRowHeight = 19;
constexpr int kHisCardCaptionWidth = 72;

UILabel* hisCardLabel(QWidget* parent, const QString& text, const QColor& color)
{
    auto* label = new UILabel(text, parent);
    label->setFont(UIFont::systemFontOfSize(Palette::kFontDetail));
    label->setTextColor(color);
    return label;
}
} // namespace

CheckDorDetailTVCCell::CheckDorDetailTVCCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_shangBackView = ViewUtil::panel(contentView(), Palette::panel());
    m_xiaBackView = ViewUtil::panel(contentView(), Palette::panel());

    m_serialNumTextL = hisCardLabel(m_shangBackView, QString(), Palette::textLight());
    m_rows << qMakePair(hisCardLabel(m_shangBackView, QStringLiteral("查寝编号："), Palette::textLight()), m_serialNumTextL);
    const auto lower = [this](const QString& caption) {
        auto* value = hisCardLabel(m_xiaBackView, QString(), Palette::textDark());
        m_rows << qMakePair(hisCardLabel(m_xiaBackView, caption, Palette::textDark()), value);
        return value;
    };
    m_originatorPersonTextL = lower(QStringLiteral("发起人："));
    m_publishTimeTextL = lower(QStringLiteral("发布时间："));
    m_departmentTextL = lower(QStringLiteral("发起部门："));
    m_beginTextL = lower(QStringLiteral("开始时间："));
    m_endTimeTextL = lower(QStringLiteral("结束时间："));
    m_signRangeTextL = lower(QStringLiteral("签到范围："));
    m_stateL = hisCardLabel(m_shangBackView, QString(), Palette::textDark());
    m_stateL->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_stateL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void CheckDorDetailTVCCell::setRecord(const StdSignDormitoryHisDetail& record)
{
    m_serialNumTextL->setText(record.rptSignDorId ? QString::number(*record.rptSignDorId) : QString());
    m_originatorPersonTextL->setText(record.staffName.value_or(QString()));
    m_publishTimeTextL->setText(ServerTime::minute(record.crtTime));
    m_departmentTextL->setText(record.orgName.value_or(QString()));
    m_beginTextL->setText(ServerTime::minute(record.beginTime));
    m_endTimeTextL->setText(ServerTime::minute(record.endTime));
    m_signRangeTextL->setText(record.classRangeName.value_or(QString()));
    setStateStr(record.signStatus);
}

void CheckDorDetailTVCCell::setStateStr(const std::optional<QString>& stateStr)
{
    m_stateStr = stateStr;
    m_stateL->setText(getCurriculumStatisticsWith(DormSignState::codeOf(m_stateStr)));
}

QString CheckDorDetailTVCCell::getCurriculumStatisticsWith(qint64 code)
{
    const DormStateLook look = DormSignState::look(code);
    if (look.known()) {
        m_stateL->setTextColor(look.color);
    }
    return look.text;
}

void CheckDorDetailTVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width() - 2 * kHisCardMargin;
    const int h = contentView()->height();
    m_shangBackView->setGeometry(kHisCardMargin, kHisCardMargin, w, kHisCardUpperHeight);
    const int lowerTop = kHisCardMargin + kHisCardUpperHeight + 1;
    m_xiaBackView->setGeometry(kHisCardMargin, lowerTop, w, qMax(0, h - lowerTop));
    m_stateL->setGeometry(w - 15 - 80, 0, 80, kHisCardUpperHeight);
    m_rows.at(0).first->setGeometry(15, 0, kHisCardCaptionWidth, kHisCardUpperHeight);
    m_rows.at(0).second->setGeometry(15 + kHisCardCaptionWidth, 0, w - 30 - kHisCardCaptionWidth - 85, kHisCardUpperHeight);
    for (int i = 1; i < m_rows.size(); ++i) {
        const int y = 6 + (i - 1) * kHisCardRowHeight;
        m_rows.at(i).first->setGeometry(15, y, kHisCardCaptionWidth, kHisCardRowHeight);
        m_rows.at(i).second->setGeometry(15 + kHisCardCaptionWidth, y, w - 30 - kHisCardCaptionWidth, kHisCardRowHeight);
    }
}

#include "moc_CheckDorDetailTVCCell.cpp"
