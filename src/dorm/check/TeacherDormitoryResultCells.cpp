/*
 * Builds, fills and lays out the two kinds of row in a check's results: an expandable academy row
 * and a class row with a sign rate. Each constructor makes the labels and their fixed captions,
 * the setter writes a record's values into them, and layoutSubviews() places them by hand from the
 * current content width. The setters overwrite every value label, so a reused cell keeps nothing
 * of its former row.
 */
#include "dorm/check/TeacherDormitoryResultCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"

namespace {
// A count missing from the record is shown as "0", the same as a real zero.
QString resultCount(const std::optional<qint64>& n) { return QString::number(n.value_or(0)); }
} // namespace

TeacherDormitoryHisAcademyListCell::TeacherDormitoryHisAcademyListCell(UITableViewCellStyle style,
                                                                       const QString& reuseIdentifier, QWidget* parent)
    : UIExpandableTableViewCell(style, reuseIdentifier, parent)
{
    m_nameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    m_shouldSignLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("应签到："));
    m_shouldSignTextL = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_unSignLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("未签到："));
    m_unSignTextL = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    setExpandable(true);
}

void TeacherDormitoryHisAcademyListCell::setAcademy(const TeacherSignDorAcademySumDetail& academy)
{
    m_nameLabel->setText(academy.orgName.value_or(QString()));
    m_shouldSignTextL->setText(resultCount(academy.shouldSignCnt));
    m_unSignTextL->setText(resultCount(academy.unSignCnt));
}

void TeacherDormitoryHisAcademyListCell::layoutSubviews()
{
    UIExpandableTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // Leaves 18 on each side; the lower bound keeps the width from going negative when the cell is
    // narrower than 36.
    m_nameLabel->setGeometry(18, 8, qMax(0, w - 36), 20);
    const int y = 8 + 20 + 5;
    int x = 18;
    // Places one label and moves x past it, so the calls below must run from left to right. A
    // label is at least 45 wide and grows with its text, pushing the later ones along: with all
    // four at 45 they start at 18, 65, 128 and 175.
    const auto place = [&](UILabel* l, int gapAfter) {
        const int width = qMax(45, l->sizeHint().width());
        l->setGeometry(x, y, width, 16);
        x += width + gapAfter;
    };
    place(m_shouldSignLabel, 2);
    place(m_shouldSignTextL, 18);
    place(m_unSignLabel, 2);
    place(m_unSignTextL, 0);
}

TeacherDormitoryCheckHistoryClassSecondTableViewCell::TeacherDormitoryCheckHistoryClassSecondTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // This colour is the dividing line: layoutSubviews() makes the back panel one pixel shorter
    // than the row, leaving the bottom edge uncovered.
    setBackgroundColor(Palette::panelSeparator());
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_currentNameL = ViewUtil::label(m_backView, Palette::kFontBody, Palette::textDark());
    m_startSignNumL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight(), QStringLiteral("应签："));
    m_startSignTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_wantSignL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight(), QStringLiteral("已签："));
    m_wantSignTextL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight());
    m_unSignNumL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textLight(), QStringLiteral("未签："));
    m_unSignTextNumL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::alarm());
    m_perNumL = ViewUtil::label(m_backView, Palette::kFontTitle, Palette::theme());
    m_perNumL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString TeacherDormitoryCheckHistoryClassSecondTableViewCell::rateText(qint64 signCnt, qint64 shouldSignCnt)
{
    // The small addend keeps an expected count of 0 from dividing by zero: 0 of 0 gives "0%".
    // Otherwise it barely shows: 2 of 3 is about 66.666 and prints as "67%". Both counts are
    // narrowed to 32 bits first.
    const float rate = float(double(qint32(signCnt)) / (qint32(shouldSignCnt) + 0.00001) * 100);
    return QString::asprintf("%.f%%", double(rate));
}

void TeacherDormitoryCheckHistoryClassSecondTableViewCell::setClass(const TeacherSignDorClassDetail& cls)
{
    m_currentNameL->setText(cls.className.value_or(QString()));
    m_startSignTextL->setText(resultCount(cls.shouldSignCnt));
    m_wantSignTextL->setText(resultCount(cls.signCnt));
    m_unSignTextNumL->setText(resultCount(cls.unSignCnt));
    // Worked out from the signed and expected counts; the unsigned count plays no part.
    m_perNumL->setText(rateText(cls.signCnt.value_or(0), cls.shouldSignCnt.value_or(0)));
}

void TeacherDormitoryCheckHistoryClassSecondTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_backView->setGeometry(0, 0, w, contentView()->height() - 1);
    // The name ends at w - 100, 10 short of the rate: at 320 wide it spans 30 to 220 and the rate
    // 230 to 305.
    m_currentNameL->setGeometry(30, 6, w - 130, 20);
    m_perNumL->setGeometry(w - 90, 0, 75, m_backView->height());
    int x = 30;
    // The list order is the order on screen. Widths are fixed here, so the counts line up from row
    // to row: the labels start at 30, 70, 104, 144, 178 and 218.
    for (UILabel* l : {m_startSignNumL, m_startSignTextL, m_wantSignL, m_wantSignTextL, m_unSignNumL, m_unSignTextNumL}) {
        const bool caption = l == m_startSignNumL || l == m_wantSignL || l == m_unSignNumL;
        const int width = caption ? 40 : 34;
        l->setGeometry(x, 30, width, 16);
        x += width;
    }
}

#include "moc_TeacherDormitoryResultCells.cpp"
