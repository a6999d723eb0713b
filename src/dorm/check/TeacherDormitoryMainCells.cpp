/*
 * Builds and lays out the table cells that show a dormitory check, and a plain one-title cell. The
 * base check cell stacks an upper panel with number and state over a lower panel of captioned
 * values; its constructor collects the label pairs in lists, and layoutSubviews walks those lists
 * to place them. The derived cell adds a strip with a revoke and an edit button beneath, and both
 * classes take the strip's size from buttonStripHeight(), so their panels meet without
 * overlapping. Button taps leave through one delegate method, told apart by a tag.
 */
#include "dorm/check/TeacherDormitoryMainCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace {
// Outer margin, upper panel height, line height and caption width. Layout in both check cells
// builds on the margin, so changing it moves the button strip along with the panels.
constexpr int kTchCheckMargin = 10;
constexpr int kTchCheckUpper = 36;
constexpr int kTchCheckLine = 20;
constexpr int kTchCheckCaption = 70;

// Keeps a missing count apart from a count of zero: no value gives an empty text, 0 gives "0".
QString tchCount(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }
} // namespace

TeacherDormitoryMainTableViewCell::TeacherDormitoryMainTableViewCell(UITableViewCellStyle style,
                                                                     const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // This background shows through the outer margins and the one-unit gaps between panels, which
    // is what separates them visually.
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_upperPanel = ViewUtil::panel(contentView(), Palette::panel());
    m_lowerPanel = ViewUtil::panel(contentView(), Palette::panel());
    m_serialL = ViewUtil::label(m_upperPanel, Palette::kFontDetail, Palette::textLight(), QStringLiteral("查寝编号："));
    m_serialNumTextL = ViewUtil::label(m_upperPanel, Palette::kFontDetail, Palette::textLight());
    m_stateL = ViewUtil::label(m_upperPanel, Palette::kFontDetail, Palette::textLight());
    m_stateL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Creates a caption and value pair and returns the value label for setCheck to fill. The
    // pair's place in m_lines decides its vertical place, so the order of the calls below is the
    // order on screen.
    const auto line = [this](const QString& caption) {
        auto* value = ViewUtil::label(m_lowerPanel, Palette::kFontDetail, Palette::textDark());
        m_lines << qMakePair(ViewUtil::label(m_lowerPanel, Palette::kFontDetail, Palette::textDark(), caption), value);
        return value;
    };
    // Same idea for the counts, kept in their own list because they share one line side by side;
    // only the value takes the given colour.
    const auto count = [this](const QString& caption, const QColor& color) {
        auto* value = ViewUtil::label(m_lowerPanel, Palette::kFontDetail, color);
        m_counts << qMakePair(ViewUtil::label(m_lowerPanel, Palette::kFontDetail, Palette::textDark(), caption), value);
        return value;
    };
    m_originatorPersonTextL = line(QStringLiteral("发起人："));
    m_publishTimeTextL = line(QStringLiteral("发布时间："));
    m_totalNumTextL = count(QStringLiteral("应签："), Palette::textDark());
    m_signNumTextL = count(QStringLiteral("已签："), Palette::theme());
    m_unSignNumTextL = count(QStringLiteral("未签："), Palette::alarm());
    m_qingJiaNumTextL = count(QStringLiteral("请假："), Palette::textDark());
    // This becomes m_lines index 2. Layout puts indexes 0 and 1 above the counts and the rest
    // below, so inserting a line() call earlier would push one of the first two beneath them.
    m_beginTimeTextL = line(QStringLiteral("开始时间："));
    m_endTimeTextL = line(QStringLiteral("结束时间："));
    m_signRangeTextL = line(QStringLiteral("签到范围："));
}

void TeacherDormitoryMainTableViewCell::setCheck(const TeacherSignDorRowsDetail& check)
{
    // Each text is written even when its value is missing, so a reused cell does not keep text
    // from the check it showed before.
    m_serialNumTextL->setText(tchCount(check.rptSignDorId));
    setStateStr(check.dorStatus);
    m_originatorPersonTextL->setText(check.staffName.value_or(QString()));
    m_publishTimeTextL->setText(check.crtTime.value_or(QString()));
    m_totalNumTextL->setText(tchCount(check.shouldSignCnt));
    m_signNumTextL->setText(tchCount(check.signCnt));
    m_unSignNumTextL->setText(tchCount(check.unSignCnt));
    m_qingJiaNumTextL->setText(tchCount(check.leaveCnt));
    m_beginTimeTextL->setText(check.beginTime.value_or(QString()));
    m_endTimeTextL->setText(check.endTime.value_or(QString()));
    m_signRangeTextL->setText(check.classRangeName.value_or(QString()));
}

void TeacherDormitoryMainTableViewCell::setStateStr(const std::optional<qint64>& dorStatus)
{
    const DormStateLook look = DormCheckState::look(dorStatus);
    m_stateL->setText(look.text);
    // For a state that is not known only the text changes, and the label keeps the colour it last
    // had.
    if (look.known()) m_stateL->setTextColor(look.color);
}

void TeacherDormitoryMainTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width() - 2 * kTchCheckMargin;
    // The upper panel ends at 10 + 36 = 46, so the lower one starts at 47 with one unit between
    // them.
    const int lowerTop = kTchCheckMargin + kTchCheckUpper + 1;
    // Leaves room at the bottom for the button strip. With a height of 220 and a strip of 47 this
    // gives 220 - 47 - 47 = 126; a cell too short for its panels gets 0, not a negative height.
    const int lowerHeight = qMax(0, contentView()->height() - lowerTop - buttonStripHeight());
    m_upperPanel->setGeometry(kTchCheckMargin, kTchCheckMargin, w, kTchCheckUpper);
    m_lowerPanel->setGeometry(kTchCheckMargin, lowerTop, w, lowerHeight);
    m_serialL->setGeometry(Palette::kMargin, 0, kTchCheckCaption, kTchCheckUpper);
    m_serialNumTextL->setGeometry(Palette::kMargin + kTchCheckCaption, 0, w / 2, kTchCheckUpper);
    m_stateL->setGeometry(w - Palette::kMargin - 80, 0, 80, kTchCheckUpper);
    // Two lines, the counts' line, then the other three.
    int y = 4;
    // Captures y by reference, so each call moves the next line down by 20. Lines land at 4 and
    // 24, the counts at 44, and the remaining three at 64, 84 and 104, so the lower panel needs at
    // least 124 units to show them all.
    const auto place = [&](const QPair<UILabel*, UILabel*>& p) {
        p.first->setGeometry(Palette::kMargin, y, kTchCheckCaption, kTchCheckLine);
        p.second->setGeometry(Palette::kMargin + kTchCheckCaption, y, w - 2 * Palette::kMargin - kTchCheckCaption, kTchCheckLine);
        y += kTchCheckLine;
    };
    place(m_lines.at(0));
    place(m_lines.at(1));
    // Integer division drops the remainder: 330 units between the margins give quarters of 82,
    // each with 40 for the caption and 42 for the value.
    const int quarter = (w - 2 * Palette::kMargin) / 4;
    for (int i = 0; i < m_counts.size(); ++i) {
        const int x = Palette::kMargin + i * quarter;
        m_counts.at(i).first->setGeometry(x, y, 40, kTchCheckLine);
        m_counts.at(i).second->setGeometry(x + 40, y, quarter - 40, kTchCheckLine);
    }
    // The counts are placed without the helper, so y has to be moved past their line by hand.
    y += kTchCheckLine;
    for (int i = 2; i < m_lines.size(); ++i) place(m_lines.at(i));
}

TeacherDormitoryMinePageTableViewCell::TeacherDormitoryMinePageTableViewCell(UITableViewCellStyle style,
                                                                             const QString& reuseIdentifier,
                                                                             QWidget* parent)
    : TeacherDormitoryMainTableViewCell(style, reuseIdentifier, parent)
{
    m_buttonPanel = ViewUtil::panel(contentView(), Palette::panel());
    m_cheXiaoButton = new UIButton(QStringLiteral("撤销"), m_buttonPanel);
    m_editingButton = new UIButton(QStringLiteral("编辑"), m_buttonPanel);
    // Shared look only; colours and borders depend on the check's state and are left to setEnded.
    for (UIButton* b : {m_cheXiaoButton, m_editingButton}) {
        b->setTitleFont(UIFont::systemFontOfSize(Palette::kFontDetail));
        b->setCornerRadius(5);
    }
    m_cheXiaoButton->addTarget(this, [this](UIButton* b) { clickedTheCheXiaoButton(b); });
    m_editingButton->addTarget(this, [this](UIButton* b) { clickedTheEditorButton(b); });
    // Gives a new cell the look of a running check until its owner says otherwise.
    setEnded(false);
}

void TeacherDormitoryMinePageTableViewCell::setEnded(bool ended)
{
    // Changes appearance only: a tap is reported to the delegate in either look. Both branches set
    // background, title colour and border of both buttons, so a reused cell can switch in either
    // direction without keeping colours from the other.
    if (ended) {
        m_editingButton->setBackgroundColor(Palette::pickerFrame());
        m_editingButton->setTitleColor(Palette::textDark());
        m_editingButton->setBorder(1, Palette::textLight());
        m_cheXiaoButton->setBackgroundColor(Palette::pickerFrame());
        m_cheXiaoButton->setTitleColor(Palette::textDark());
        m_cheXiaoButton->setBorder(0, Palette::textLight());
        m_editingButton->setSelected(false);
        m_cheXiaoButton->setSelected(false);
    } else {
        m_editingButton->setBackgroundColor(Palette::theme());
        m_editingButton->setTitleColor(Qt::white);
        m_editingButton->setBorder(0, Palette::textLight());
        m_cheXiaoButton->setBackgroundColor(Palette::panel());
        m_cheXiaoButton->setTitleColor(Palette::textDark());
        m_cheXiaoButton->setBorder(1, Palette::textLight());
    }
}

void TeacherDormitoryMinePageTableViewCell::clickedTheCheXiaoButton(UIButton* sender)
{
    // The tag is set before the delegate is called, since both buttons arrive at the same
    // choseTerm and the tag tells which action was meant. Without a delegate the tap has no
    // effect.
    sender->setProperty("tag", kRevokeTag);
    if (delegate) delegate->choseTerm(sender);
}

void TeacherDormitoryMinePageTableViewCell::clickedTheEditorButton(UIButton* sender)
{
    sender->setProperty("tag", kEditTag);
    if (delegate) delegate->choseTerm(sender);
}

void TeacherDormitoryMinePageTableViewCell::layoutSubviews()
{
    // The base class goes first and sizes its panels, ending the lower one where the strip's space
    // begins.
    TeacherDormitoryMainTableViewCell::layoutSubviews();
    const int w = contentView()->width() - 2 * kTchCheckMargin;
    // One unit below the lower panel: with a height of 220 and a strip of 47, that panel ends at
    // 173 and the strip runs from 174 for 46 units, down to the cell's bottom edge.
    const int top = contentView()->height() - buttonStripHeight() + 1;
    m_buttonPanel->setGeometry(kTchCheckMargin, top, w, buttonStripHeight() - 1);
    const int bw = 70;
    // Buttons are placed from the right edge, edit outermost and revoke one margin to its left.
    // With w = 355 and a margin of 15, edit starts at 270 and revoke at 185, ending at 255.
    m_editingButton->setGeometry(w - Palette::kMargin - bw, 9, bw, 28);
    m_cheXiaoButton->setGeometry(w - 2 * Palette::kMargin - 2 * bw, 9, bw, 28);
}

TeacherDormitoryMainAllOrMineTableViewCell::TeacherDormitoryMainAllOrMineTableViewCell(UITableViewCellStyle style,
                                                                                       const QString& reuseIdentifier,
                                                                                       QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_inner = ViewUtil::panel(contentView(), Palette::panel());
    m_titleTextLabel = new UILabel(m_inner);
    m_titleTextLabel->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_titleTextLabel->setTextColor(Palette::textDark());
    m_titleTextLabel->setTextAlignment(Qt::AlignCenter);
}

void TeacherDormitoryMainAllOrMineTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // One unit shorter than the cell, so the background shows as a dividing line between rows.
    m_inner->setGeometry(0, 0, contentView()->width(), contentView()->height() - 1);
    // Must follow the line above, because it takes its size from the panel's new rectangle.
    m_titleTextLabel->setGeometry(m_inner->rect());
}

#include "moc_TeacherDormitoryMainCells.cpp"
