/*
 * Builds and lays out panel rows whose values arrive as plain text fields. The caller fills the
 * fields and then calls the row's getValueOutOf method, which writes them into the labels and lays
 * the row out; changing a field alone shows nothing. TeacherNibCountsCell holds the labels and
 * count lines shared by three row types, two of which add a label of their own. The student row
 * stands apart and takes its state texts and colours from SignTexts. Both kinds use the same
 * panel, label and layout helpers.
 */
#include "coursesign/teacher/TeacherNibCells.h"

#include "coursesign/reports/CourseSignSummaryCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "sign/SignTexts.h"

#include <algorithm>

namespace {
// The mouse attribute also covers the panel's children, so a tap on the panel or its labels goes
// to the row below.
QWidget* nibPanel(QWidget* parent)
{
    QWidget* panel = ViewUtil::panel(parent, Palette::panel());
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    panel->show();
    return panel;
}

UILabel* nibLabel(QWidget* parent, double size = Palette::kFontDetail)
{
    return ViewUtil::label(parent, size, Palette::textLight(), {}, {.passesTaps = true});
}

// The panel 8 points inside the cell, its lines from the top 8 points apart; each line its
// labels left to right, 5 points apart.
void layoutNib(QWidget* cell, QWidget* panel, const QList<QList<UILabel*>>& lines)
{
    // A cell of 320 by 100 gives a panel of 304 by 92 at (8, 4), whose labels may reach x = 294.
    // The lower bound of 0 keeps a cell not yet sized from giving a negative size.
    panel->setGeometry(8, 4, std::max(0, cell->width() - 16), std::max(0, cell->height() - 8));
    int y = 8;
    for (const QList<UILabel*>& line : lines) {
        int x = 10;
        int h = 0;
        for (UILabel* l : line) {
            courseSignPlaceLine(l, x, y, panel->width() - 10);
            // QRect's right() is the last column inside the label, hence the + 1 before the gap: a
            // label at 10 with width 40 has right() 49, and the next one starts at 55.
            x = l->geometry().right() + 1 + 5;
            h = std::max(h, l->height());
        }
        // The tallest label sets the line's height, so the next line clears all of them: with a
        // height of 20 the first line is at 8 and the second at 36.
        y += h + 8;
    }
}
} // namespace

// ---- the count rows ----

TeacherNibCountsCell::TeacherNibCountsCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    backView = nibPanel(contentView());
    // The name and notSignPerson are made without addLabel because drawLabelAll gives them colours
    // of their own; addLabel would put them among the grey ones.
    curriculumName = nibLabel(backView, Palette::kFontBody);
    curriculumClass = addLabel();
    totalPerson = addLabel();
    nowPerson = addLabel();
    qingJiaPerson = addLabel();
    latePerson = addLabel();
    notSignPerson = nibLabel(backView);
    shuLine = addLabel();
    shuLine->setText(QStringLiteral("|"));
    shuErLine = addLabel();
    shuErLine->setText(QStringLiteral("|"));
}

// Labels made here join m_grey and turn grey again at each layout, so a label that needs a lasting
// colour of its own must not come from here.
UILabel* TeacherNibCountsCell::addLabel()
{
    UILabel* label = nibLabel(backView);
    m_grey << label;
    return label;
}

void TeacherNibCountsCell::drawLabelAll()
{
    for (UILabel* l : m_grey) l->setTextColor(Palette::textLight());
    curriculumName->setTextColor(Palette::textDark());
    notSignPerson->setTextColor(Palette::alarm());
}

void TeacherNibCountsCell::showTexts()
{
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    curriculumName->setText(curriculumNameText);
    curriculumClass->setText(curriculumClassText);
    totalPerson->setText(totalPersonText);
    nowPerson->setText(nowPersonText);
    qingJiaPerson->setText(qingJiaPersonText);
    latePerson->setText(latePersonText);
    notSignPerson->setText(notSignPersonText);
    // Comes last because each label's place depends on the widths of those before it, which follow
    // from the texts just set.
    layoutSubviews();
}

void TeacherNibCountsCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // shuErLine is the last label the constructor makes, so once it is set the others used here
    // exist too.
    if (!shuErLine) return;
    drawLabelAll();
    // The row type's own lines come first, then the two count lines, with the bars as separators
    // between counts.
    layoutNib(contentView(), backView,
              topLines() + QList<QList<UILabel*>>{{totalPerson, nowPerson, shuLine, qingJiaPerson},
                                                  {latePerson, shuErLine, notSignPerson}});
}

// ---- a course range ----

TeacherHisTeamCourseListTVCCell::TeacherHisTeamCourseListTVCCell(UITableViewCellStyle style,
                                                                 const QString& reuseIdentifier, QWidget* parent)
    : TeacherNibCountsCell(style, reuseIdentifier, parent)
{
    classKind = addLabel();
}

void TeacherHisTeamCourseListTVCCell::getValueOutOfTeacherHisTeamCourseListTVCCell()
{
    // Has to come before showTexts, which ends with the layout; a text set afterwards would be
    // placed by the old one.
    classKind->setText(classKindText);
    showTexts();
}

// ---- a lesson of a course range ----

TeacherHisTheCourseListAllStateVCCell::TeacherHisTheCourseListAllStateVCCell(UITableViewCellStyle style,
                                                                             const QString& reuseIdentifier,
                                                                             QWidget* parent)
    : TeacherNibCountsCell(style, reuseIdentifier, parent)
{
}

void TeacherHisTheCourseListAllStateVCCell::getValueOutOfTeacherHisTheCourseListAllStateVCCell()
{
    showTexts();
}

// ---- a lesson of today ----

TeacherClassSignVCCell::TeacherClassSignVCCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                               QWidget* parent)
    : TeacherNibCountsCell(style, reuseIdentifier, parent)
{
    classTime = addLabel();
}

QString TeacherClassSignVCCell::getTheBeginAndEndTime() const
{
    const QString none = QStringLiteral("Kong");
    // The line is empty only when both times hold the marker. If just one does, both go on to
    // weekdayLine as they are.
    if (firstTime == none && endTime == none) return QString();
    return SignTexts::weekdayLine(firstTime, endTime);
}

void TeacherClassSignVCCell::getValueOutOfTeacherClassSignVCCell()
{
    classTime->setText(getTheBeginAndEndTime());
    showTexts();
}

// ---- one lesson of one student ----

TeacherHisCheckAnStuVCCell::TeacherHisCheckAnStuVCCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    backView = nibPanel(contentView());
    shouKeTimeL = nibLabel(backView);
    shouKeTimeL->setText(QStringLiteral("授课时间："));
    shouKeTimeText = nibLabel(backView);
    shouKeStateL = nibLabel(backView);
    shouKeStateL->setText(QStringLiteral("签到状态："));
    shouKeStateText = nibLabel(backView);
    shangKeStateL = nibLabel(backView);
    shangKeStateL->setText(QStringLiteral("上课签到："));
    shangKeStateText = nibLabel(backView);
    xiaKeStateL = nibLabel(backView);
    xiaKeStateL->setText(QStringLiteral("下课签到："));
    xiaKeStateText = nibLabel(backView);
}

// Leaves out the three state values, whose colours depend on the sign state. This runs at each
// layout, so listing them here would wipe those colours.
void TeacherHisCheckAnStuVCCell::drawLabelAll()
{
    for (UILabel* l : {shouKeStateL, shouKeTimeL, shouKeTimeText, shangKeStateL, xiaKeStateL}) {
        l->setTextColor(Palette::textLight());
    }
}

QString TeacherHisCheckAnStuVCCell::getTheBeginAndEndTime() const
{
    return SignTexts::lessonLine(firstTime, endTime);
}

// Returns the text and, as a side effect, colours the matching label. The label is only compared
// by address: shangKeStateText selects the start time, and any other pointer selects the end time.
QString TeacherHisCheckAnStuVCCell::signStateTheStartOrEndTime(UILabel* label)
{
    const bool start = label == shangKeStateText;
    const SignTexts::Look look = SignTexts::signTime(start ? shangSignTime : xiaSignTime);
    (start ? shangKeStateText : xiaKeStateText)->setTextColor(look.colour);
    return look.text;
}

QString TeacherHisCheckAnStuVCCell::getCurriculumStatisticsWith(const QString& state)
{
    // toInt gives 0 for a text that is no number, so " 3 " is looked up as 3 and an empty state as
    // 0.
    const SignTexts::Look look = SignTexts::courseState(state.trimmed().toInt());
    shouKeStateText->setTextColor(look.colour);
    return look.text;
}

void TeacherHisCheckAnStuVCCell::getValueOutOfTeacherHisCheckAnStuVCCell()
{
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    shouKeTimeText->setText(getTheBeginAndEndTime());
    // The two helpers also set the colours, so a changed sign time or state shows fully only
    // through this method.
    shangKeStateText->setText(signStateTheStartOrEndTime(shangKeStateText));
    xiaKeStateText->setText(signStateTheStartOrEndTime(xiaKeStateText));
    shouKeStateText->setText(getCurriculumStatisticsWith(theClassState));
    layoutSubviews();
}

void TeacherHisCheckAnStuVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // xiaKeStateText is made last in the constructor, so its presence means that the whole row is
    // built.
    if (!xiaKeStateText) return;
    drawLabelAll();
    layoutNib(contentView(), backView,
              {{shouKeTimeL, shouKeTimeText}, {shouKeStateL, shouKeStateText}, {shangKeStateL, shangKeStateText},
               {xiaKeStateL, xiaKeStateText}});
}

#include "moc_TeacherNibCells.cpp"
