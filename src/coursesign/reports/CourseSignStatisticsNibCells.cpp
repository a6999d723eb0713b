/*
 * Builds the table cells of the course sign statistics in code and fills them. Constructors create
 * the labels, image views and backgrounds under fixed object names, layoutSubviews places them,
 * and the getValueOut methods copy the cell's text members into the labels. A caller therefore
 * sets the members first and calls the fill method afterwards: changing a member alone shows
 * nothing. Placement goes through the shared stack() except in the progress row. Colours are
 * applied during layout, filling or painting, depending on the cell.
 */
#include "coursesign/reports/CourseSignStatisticsNibCells.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressView.h"
#include "sign/SignTexts.h"

#include <QPainter>

namespace {
// Null labels are passed over, so a cell without one of its labels, such as a count row without a
// name, can hand over its whole list.
void statsColour(std::initializer_list<UILabel*> labels, const QColor& colour)
{
    for (UILabel* l : labels) {
        // Only a change: the pass also runs while drawing.
        if (l && l->textColor() != colour) l->setTextColor(colour);
    }
}
// Skips a widget that already fills itself with this colour, because drawRect() gets here during
// painting and a needless change could ask for another repaint. Both tests are needed: a new
// widget whose palette is already white paints no ground of its own while auto fill is off.
void statsGround(QWidget* w, const QColor& colour)
{
    if (!w || (w->autoFillBackground() && w->palette().color(QPalette::Window) == colour)) return;
    ViewUtil::setBackgroundColor(w, colour);
}
} // namespace

namespace {
// A code text's state; a code that is not a number reads 0.
SignTexts::Look stateOf(const QString& code)
{
    return SignTexts::courseState(code.trimmed().toInt());
}
} // namespace

// ---- the base ----

CourseSignNibCell::CourseSignNibCell(QWidget* parent) : UITableViewCell(UITableViewCellStyle::Default, QString(), parent)
{
    resize(375, 88);
}

UILabel* CourseSignNibCell::addLabel(const char* name)
{
    auto* l = new UILabel(contentView());
    l->setObjectName(QString::fromLatin1(name));
    l->setFont(Palette::font(Palette::kFontDetail));
    return l;
}

QWidget* CourseSignNibCell::addView(const char* name)
{
    auto* v = new QWidget(contentView());
    v->setObjectName(QString::fromLatin1(name));
    // Sends the background under the labels whatever the order of creation; some constructors make
    // it after them.
    v->lower();
    return v;
}

UIImageView* CourseSignNibCell::addImage(const char* name)
{
    auto* v = new UIImageView(contentView());
    v->setObjectName(QString::fromLatin1(name));
    return v;
}

// The separator colour lies on the content view and white on `back`, so the strip that stack()
// leaves free below `back` shows as a gap under the cell.
void CourseSignNibCell::paintBackground(QWidget* back)
{
    statsGround(contentView(), Palette::panelSeparator());
    statsGround(back, Qt::white);
}

// Places the views from left to right at their size hints, 6 apart, and starts a new line where
// the next one would pass the right margin of 12. With a content width of 375 the limit is 363:
// after a view 100 wide x is 118, so one 300 wide would end at 418 and goes to x = 12 instead, its
// own height plus 4 further down. List order decides the place, and null entries take no room.
void CourseSignNibCell::stack(QWidget* back, const QList<QWidget*>& views)
{
    if (back) back->setGeometry(contentView()->rect().adjusted(0, 0, 0, -6));
    int x = 12, y = 6;
    const int width = contentView()->width();
    for (QWidget* v : views) {
        if (!v) continue;
        const QSize s = v->sizeHint();
        // The x > 12 test keeps a view wider than the whole line where it is; without it such a
        // view in first place would leave an empty line above itself.
        if (x > 12 && x + s.width() > width - 12) {
            x = 12;
            y += s.height() + 4;
        }
        v->setGeometry(x, y, s.width(), s.height());
        v->raise();
        x += s.width() + 6;
    }
}

void CourseSignNibCell::showSignTime(UILabel* label, const QString& signTime)
{
    // An empty time is a sign not made.
    if (label) SignTexts::showIn(label, SignTexts::signTime(signTime.isEmpty() ? std::nullopt : std::optional<QString>(signTime)));
}

// ---- a lesson of one course (history) ----

CounselorHisStuTheCoursetVCCell::CounselorHisStuTheCoursetVCCell(QWidget* parent) : CourseSignNibCell(parent)
{
    backView = addView("backView");
    shangKeAddress = addLabel("shangKeAddress");
    shangKeAddress->setText(QStringLiteral("上课地点："));
    shangKeAddText = addLabel("shangKeAddText");
    classTime = addLabel("classTime");
    classTime->setText(QStringLiteral("上课时间："));
    classTimeText = addLabel("classTimeText");
    classBeginTime = addLabel("classBeginTime");
    classBeginTime->setText(QStringLiteral("上课签到："));
    classBeginTimeState = addLabel("classBeginTimeState");
    classEndTime = addLabel("classEndTime");
    classEndTime->setText(QStringLiteral("下课签到："));
    classEndTimeState = addLabel("classEndTimeState");
    classState = addLabel("classState");
}

void CounselorHisStuTheCoursetVCCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {shangKeAddress, shangKeAddText, classTime, classTimeText, classBeginTime, classBeginTimeState,
                     classEndTime, classEndTimeState, classState});
    // classState and the two sign time labels are left out: the state's colour follows from its
    // code, and recolouring it here would wipe that at the next layout.
    statsColour({shangKeAddress, shangKeAddText, classTime, classTimeText, classBeginTime, classEndTime}, Palette::textLight());
}

// Colours the state label as a side effect and only returns the text, which the fill method puts
// in. Colour and text come from the same code, so the two match.
QString CounselorHisStuTheCoursetVCCell::getCurriculumStatisticsWith(const QString& code)
{
    if (classState) classState->setTextColor(stateOf(code).colour);
    return stateOf(code).text;
}

void CounselorHisStuTheCoursetVCCell::signStateTheStartOrEndTime(UILabel* label, const QString& signTime)
{
    showSignTime(label, signTime);
}

QString CounselorHisStuTheCoursetVCCell::getTheBeginAndEndTime() const
{
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a percent
    // sign in the first text cannot be taken for a marker. A lesson that starts on 7 March 2016
    // gives "2016年03月07日", a space and then the period.
    return QStringLiteral("%1 %2").arg(ServerTime::text(firstTime, QStringLiteral("yyyy年MM月dd日")),
                                       SignTexts::period(firstTime, endTime));
}

QString CounselorHisStuTheCoursetVCCell::getNowTime(const QDate& date) const { return DateUtil::weekdayName(date); }

// Run this again after any change to the times, the state code or the address, also when a cell is
// reused, or the labels keep the previous lesson.
void CounselorHisStuTheCoursetVCCell::getValueOutOfCounselorHisStuTheCoursetVCCell()
{
    paintBackground(backView);
    if (classTimeText) classTimeText->setText(getTheBeginAndEndTime());
    signStateTheStartOrEndTime(classBeginTimeState, shangSignTime);
    signStateTheStartOrEndTime(classEndTimeState, xiaSignTime);
    const QString state = getCurriculumStatisticsWith(theClassState);
    if (classState) classState->setText(state);
    if (shangKeAddText) shangKeAddText->setText(addressShangKe);
}

// ---- a lesson of today ----

CounselorAnStuTheClassRecCell::CounselorAnStuTheClassRecCell(QWidget* parent) : CourseSignNibCell(parent)
{
    backView = addView("backView");
    kejLabel = addLabel("kejLabel");
    keteacher = addLabel("keteacher");
    keteacher->setText(QStringLiteral("授课教师："));
    keteacherText = addLabel("keteacherText");
    keshiLabel = addLabel("keshiLabel");
    keshiLabel->setText(QStringLiteral("课时："));
    keshiText = addLabel("keshiText");
    keAddress = addLabel("keAddress");
    keAddress->setText(QStringLiteral("地点："));
    keAdressText = addLabel("keAdressText");
    shangLabel = addLabel("shangLabel");
    shangLabel->setText(QStringLiteral("上课签到："));
    shangTitleL = addLabel("shangTitleL");
    xiaLabel = addLabel("xiaLabel");
    xiaLabel->setText(QStringLiteral("下课签到："));
    xiaTitleL = addLabel("xiaTitleL");
    theCellState = addLabel("theCellState");
}

void CounselorAnStuTheClassRecCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {kejLabel, theCellState, keteacher, keteacherText, keshiLabel, keshiText, keAddress, keAdressText,
                     shangLabel, shangTitleL, xiaLabel, xiaTitleL});
    statsColour({kejLabel}, Palette::textDark());
    statsColour({keshiLabel, keshiText, shangLabel, xiaLabel, keteacher, keteacherText, keAddress, keAdressText},
                Palette::textLight());
}

QString CounselorAnStuTheClassRecCell::getCurriculumStatisticsWith(const QString& code)
{
    if (theCellState) theCellState->setTextColor(stateOf(code).colour);
    return stateOf(code).text;
}

void CounselorAnStuTheClassRecCell::signStateTheStartOrEndTime(UILabel* label, const QString& signTime)
{
    showSignTime(label, signTime);
}

QString CounselorAnStuTheClassRecCell::getTheBeginAndEndTime() const
{
    return SignTexts::period(firstTime, endTime);
}

QString CounselorAnStuTheClassRecCell::getNowTime(const QDate& date) const { return DateUtil::weekdayName(date); }

// Overwrites every value label from the members, so a member left over from an earlier lesson
// would show again if the caller did not set them all.
void CounselorAnStuTheClassRecCell::getValueOutOfCounselorAnStuTheClassRecCell()
{
    paintBackground(backView);
    if (keshiText) keshiText->setText(getTheBeginAndEndTime());
    signStateTheStartOrEndTime(shangTitleL, shangSignTime);
    signStateTheStartOrEndTime(xiaTitleL, xiaSignTime);
    if (kejLabel) kejLabel->setText(currentTitle);
    if (keteacherText) keteacherText->setText(teacherName);
    if (keAdressText) keAdressText->setText(addressTheShouke);
    const QString state = getCurriculumStatisticsWith(theCurState);
    if (theCellState) theCellState->setText(state);
}

// ---- the count rows ----

CourseSignCountRowCell::CourseSignCountRowCell(bool named, const char* nameOutlet, QWidget* parent)
    : CourseSignNibCell(parent)
{
    backView = addView("backView");
    // Without a name no label is made; stack() and statsColour() then pass over m_name, which must
    // be null in that case. `nameOutlet` is not read either, so it may be null.
    if (named) m_name = addLabel(nameOutlet);
    totalPerson = addLabel("totalPerson");
    nowPerson = addLabel("nowPerson");
    shuLine = addLabel("shuLine");
    shuLine->setText(QStringLiteral("|"));
    qingJiaPerson = addLabel("qingJiaPerson");
    latePerson = addLabel("latePerson");
    shuErLine = addLabel("shuErLine");
    shuErLine->setText(QStringLiteral("|"));
    notSignPerson = addLabel("notSignPerson");
}

void CourseSignCountRowCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {m_name, totalPerson, nowPerson, shuLine, qingJiaPerson, latePerson, shuErLine, notSignPerson});
    drawLabelAll();
}

void CourseSignCountRowCell::drawLabelAll()
{
    statsColour({m_name}, Palette::textDark());
    statsColour({totalPerson, nowPerson, shuLine, qingJiaPerson, latePerson, shuErLine}, Palette::textLight());
    statsColour({notSignPerson}, Palette::alarm());
}

// Fills the parts that the count rows share. The name is left to the subclasses that have one,
// each with a text member of its own.
void CourseSignCountRowCell::fillCounts()
{
    paintBackground(backView);
    if (totalPerson) totalPerson->setText(totalPersonText);
    if (nowPerson) nowPerson->setText(nowPersonText);
    if (qingJiaPerson) qingJiaPerson->setText(qingJiaPersonText);
    if (latePerson) latePerson->setText(latePersonText);
    if (notSignPerson) notSignPerson->setText(notSignPersonText);
}

CounselorTheClassRecCell::CounselorTheClassRecCell(QWidget* parent) : CourseSignCountRowCell(true, "personName", parent)
{
    // The same label under a second name: the base class places and colours it as m_name, this
    // class fills it as personName.
    personName = m_name;
}

void CounselorTheClassRecCell::getValueOutOfCell()
{
    fillCounts();
    if (personName) personName->setText(currentPersonName);
}

CounselorClassSignCell::CounselorClassSignCell(QWidget* parent) : CourseSignCountRowCell(true, "currentClass", parent)
{
    currentClass = m_name;
}

void CounselorClassSignCell::getValueOutOfCell()
{
    fillCounts();
    if (currentClass) currentClass->setText(currentName);
}

// Makes the count row without a name, so the counts start at the left margin.
HomeCourseStateShowTableViewCell::HomeCourseStateShowTableViewCell(QWidget* parent)
    : CourseSignCountRowCell(false, nullptr, parent)
{
}

void HomeCourseStateShowTableViewCell::getValueOutOfHomeCourseStateShowTableViewCell() { fillCounts(); }

// ---- history rows ----

CounselorHistoryClassStuCell::CounselorHistoryClassStuCell(QWidget* parent) : CourseSignNibCell(parent)
{
    signStuText = addLabel("signStuText");
    theStatePerson = addLabel("theStatePerson");
    backView = addView("backView");
    jiantou_tuimgv = addImage("jiantou_tuimgv");
}

void CounselorHistoryClassStuCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {signStuText, theStatePerson, jiantou_tuimgv});
    setTeamLabelFormat();
}

// Runs at every layout pass, so the font is compared first: a new font can change the label's size
// hint and call for another layout.
void CounselorHistoryClassStuCell::setTeamLabelFormat()
{
    if (signStuText) {
        if (signStuText->font() != Palette::font(Palette::kFontBody)) signStuText->setFont(Palette::font(Palette::kFontBody));
        signStuText->setTextColor(Palette::textDark());
    }
    statsColour({theStatePerson}, Palette::textLight());
}

void CounselorHistoryClassStuCell::getValueOutOfCounselorHistoryClassStuCell()
{
    paintBackground(backView);
    if (signStuText) signStuText->setText(cellTitle);
    if (theStatePerson) theStatePerson->setText(perBaiFenText);
}

CounselorHistoryClassStateCell::CounselorHistoryClassStateCell(QWidget* parent) : CourseSignNibCell(parent)
{
    signStateText = addLabel("signStateText");
    theStatePerson = addLabel("theStatePerson");
    jiantou_tuimgv = addImage("jiantou_tuimgv");
    cellBackView = addView("cellBackView");
}

void CounselorHistoryClassStateCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(cellBackView, {signStateText, theStatePerson, jiantou_tuimgv});
}

void CounselorHistoryClassStateCell::setTeamLabelFormat()
{
    if (signStateText) {
        if (signStateText->font() != Palette::font(Palette::kFontBody)) signStateText->setFont(Palette::font(Palette::kFontBody));
        signStateText->setTextColor(Palette::textDark());
    }
    statsColour({theStatePerson}, Palette::textLight());
}

// Applies grounds, font and colours while painting. Qt paints a parent before its children, so the
// labels are drawn after this has run.
void CounselorHistoryClassStateCell::drawRect()
{
    paintBackground(cellBackView);
    setTeamLabelFormat();
}

void CounselorHistoryClassStateCell::paintEvent(QPaintEvent* e)
{
    CourseSignNibCell::paintEvent(e);
    drawRect();
}

CounselorHistoryClassListCell::CounselorHistoryClassListCell(QWidget* parent) : CourseSignNibCell(parent)
{
    backView = addView("backView");
    classNameL = addLabel("classNameL");
    theSignPerStu = addLabel("theSignPerStu");
    theDetailImgv = addImage("theDetailImgv");
}

void CounselorHistoryClassListCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {classNameL, theSignPerStu, theDetailImgv});
}

void CounselorHistoryClassListCell::drawRect()
{
    paintBackground(backView);
    statsColour({theSignPerStu}, Palette::textLight());
    statsColour({classNameL}, Palette::textDark());
}

void CounselorHistoryClassListCell::paintEvent(QPaintEvent* e)
{
    CourseSignNibCell::paintEvent(e);
    drawRect();
}

// ---- a state row ----

CounselorAnStuTheClassStateCell::CounselorAnStuTheClassStateCell(QWidget* parent) : CourseSignNibCell(parent)
{
    backView = addView("backView");
    stateLabel = addLabel("stateLabel");
    imgvStateTu = addImage("imgvStateTu");
}

void CounselorAnStuTheClassStateCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    stack(backView, {imgvStateTu, stateLabel});
}

void CounselorAnStuTheClassStateCell::getValueTheCellWithOutOfCounselorAnStuTheClassStateCell()
{
    paintBackground(backView);
    if (stateLabel) {
        // The code only chooses the colour; the wording comes ready in stateLabelText. An empty or
        // non-numeric code reads as 0 and so takes the alarm colour, while "3" gives the light
        // text colour.
        switch (theStateNum.trimmed().toInt()) {
        case 0: stateLabel->setTextColor(Palette::alarm()); break;
        case 1: stateLabel->setTextColor(Palette::theme()); break;
        case 2: case 3: case 4: stateLabel->setTextColor(Palette::textLight()); break;
        default: break;   // other codes keep the label's colour
        }
        stateLabel->setText(stateLabelText);
    }
}

// ---- the school's progress row ----

SchoolLeaderProgressTableViewCell::SchoolLeaderProgressTableViewCell(QWidget* parent) : CourseSignNibCell(parent)
{
    backView = addView("backView");
    signStateText = addLabel("signStateText");
    progressView = new UIProgressView(contentView());
    progressView->setObjectName(QStringLiteral("progressView"));
    signNumTextL = addLabel("signNumTextL");
}

// Uses fixed places instead of stack(), and the background covers the whole content view without
// the strip below. At a content size of 375 by 88 the bar starts at x = 84 and is 187 wide, at y =
// (88 - 6) / 2 = 41, and the number starts 6 after its end, at 84 + 187 + 6 = 277.
void SchoolLeaderProgressTableViewCell::layoutSubviews()
{
    CourseSignNibCell::layoutSubviews();
    if (backView) backView->setGeometry(contentView()->rect());
    const int h = contentView()->height();
    if (signStateText) signStateText->setGeometry(18, 0, 60, h);
    if (progressView) progressView->setGeometry(84, (h - 6) / 2, std::max(0, contentView()->width() / 2), 6);
    if (signNumTextL) signNumTextL->setGeometry(84 + contentView()->width() / 2 + 6, 0, 60, h);
    statsColour({signStateText}, Palette::textDark());
    statsColour({signNumTextL}, Palette::textLight());
    if (progressView) progressView->setBackgroundColor(Palette::panelSeparator());
}

// Compares each tint before setting it, since paintEvent() calls this and a change made there
// could ask for another repaint.
void SchoolLeaderProgressTableViewCell::drawRect()
{
    if (!progressView) return;
    if (progressView->progressTintColor() != Palette::theme()) progressView->setProgressTintColor(Palette::theme());
    if (progressView->trackTintColor() != QColor(Qt::white)) progressView->setTrackTintColor(Qt::white);
}

void SchoolLeaderProgressTableViewCell::paintEvent(QPaintEvent* e)
{
    CourseSignNibCell::paintEvent(e);
    drawRect();
}

// Call this after setting numPerTrans; the bar does not follow the member by itself. The number
// beside it, signNumTextL, is not touched here and has to be set separately.
void SchoolLeaderProgressTableViewCell::setTheProgressValue()
{
    if (progressView) progressView->setProgress(float(numPerTrans), true);
}

#include "moc_CourseSignStatisticsNibCells.cpp"
