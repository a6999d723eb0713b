/*
 * Four table cells for courses and lessons, laid out by hand with fixed offsets. The first two
 * keep a copy of a model and write their texts from it at every layout. The other two have public
 * input fields, and show them only when their fill method is called after the fields are set.
 * Times are read through ServerTime and worded by SignTexts, and stack and besideOf do most of the
 * placing. The order inside each layout matters, since later labels take their position from
 * earlier ones.
 */
#include "coursesign/student/StdTermSignCells.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "sign/SignTexts.h"

namespace {
QWidget* panelView(QWidget* parent, const QColor& colour)
{
    auto* w = ViewUtil::panel(parent, colour);
    // The panel lies over the whole content area, so it has to let taps through to the row
    // beneath.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not show a child that is added to an already visible parent, so it is shown
    // explicitly.
    w->show();
    return w;
}

QString termCount(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

// Stacks labels from `top` at `left`, `gap` apart, each its natural height.
int stack(const QList<UILabel*>& labels, int left, int top, int width, int gap)
{
    int y = top;
    for (UILabel* l : labels) {
        l->setGeometry(left, y, width, l->sizeHint().height());
        y += l->height() + gap;
    }
    // The result lies one gap below the last label: from top 12 with heights 20 and 16 and gap 10,
    // the labels stand at 12 and 42 and the result is 68.
    return y;
}

void besideOf(UILabel* l, UILabel* left, int gap, int right)
{
    // Measures the text of `left` and not its width, because the caption may fill a whole column.
    // A caption at 15 whose text needs 60 puts the value at 77 with a gap of 2.
    const int x = left->x() + left->sizeHint().width() + gap;
    // Takes the row and height of `left` and all the room up to `right`, so `left` must be placed
    // first.
    l->setGeometry(x, left->y(), std::max(0, right - x), left->height());
}
} // namespace

// ---- a course of the term ----

DetailTableViewCell::DetailTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    backView = panelView(contentView(), Palette::panel());
    // The labels are children of the panel, so their positions count from its corner and not from
    // the cell's.
    curriculumName = ViewUtil::label(backView, Palette::kFontTitle, Palette::textDark(), {}, {.passesTaps = true});
    curriculumTeacher = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    totalPerson = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    nowPerson = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    qingJiaPerson = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    latePerson = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    notSignPerson = ViewUtil::label(backView, Palette::kFontDetail, Palette::alarm(), {}, {.passesTaps = true});
}

void DetailTableViewCell::setMyModel(const StdTeamStdCourseDetailDTO& model)
{
    // Keeps a copy, so the caller's model may go away; the texts are written by the layout that
    // follows.
    myModel = model;
    layoutSubviews();
}

void DetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!backView) return;
    // Without a model the labels keep the texts they have and only their places are set.
    if (myModel) {
        const StdTeamStdCourseDetailDTO& m = *myModel;
        curriculumName->setText(m.courseName.value_or(QString()));
        curriculumTeacher->setText(QStringLiteral("授课教师:%1").arg(m.tchName.value_or(QString())));
        totalPerson->setText(QStringLiteral("应签到:%1").arg(m.shouldSignCnt.value_or(QString())));
        nowPerson->setText(QStringLiteral("已签到:%1").arg(termCount(m.signCnt)));
        qingJiaPerson->setText(QStringLiteral("请假:%1").arg(termCount(m.leaveCnt)));
        // Late and early share one label: 2 and 1 give "迟到:2   |   早退:1".
        latePerson->setText(QStringLiteral("迟到:%1   |   早退:%2").arg(termCount(m.lateCnt), termCount(m.earlyCnt)));
        notSignPerson->setText(QStringLiteral("未签到:%1").arg(termCount(m.unSignCnt)));
    }
    const int w = contentView()->width();
    backView->setGeometry(0, 0, w, contentView()->height());
    // Two equal columns inside margins of 15: at width 320 each is 145 wide, the left from 15 and
    // the right from 160 to 305.
    const int half = (w - 30) / 2;
    stack({curriculumName, curriculumTeacher}, 15, 12, w - 30, 10);
    // The counts start at a fixed 72, whatever the height of the two lines above. With lines of 20
    // and 16 those end at 58, and three counts of 16 end at 136, inside kRowHeight. Larger fonts
    // need these offsets and the row height changed together.
    stack({totalPerson, qingJiaPerson, notSignPerson}, 15, 72, half, 8);
    stack({nowPerson, latePerson}, 15 + half, 72, half, 8);
}

// ---- a lesson of the course ----

ClassTableViewCell::ClassTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    backView = panelView(contentView(), Palette::panel());
    kejLabel = ViewUtil::label(backView, Palette::kFontBody, Palette::textDark(), {}, {.passesTaps = true});
    kejStateLabel = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    keshiLabel = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    // The two captions keep this text for good; the layout writes only the values beside them.
    shangTitleL = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(),
                                  QStringLiteral("上课签到:"), {.passesTaps = true});
    shangLabel = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
    xiaTitleL = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(),
                                QStringLiteral("下课签到:"), {.passesTaps = true});
    xiaLabel = ViewUtil::label(backView, Palette::kFontDetail, Palette::textLight(), {}, {.passesTaps = true});
}

void ClassTableViewCell::setMyModel(const StdTeamCourseTimesDetailDTO& model)
{
    myModel = model;
    layoutSubviews();
}

void ClassTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!backView) return;
    if (myModel) {
        kejLabel->setText(myModel->stdCourseNumName.value_or(QString()));
        // Both words and colour come from the state code here, while the history row shows the
        // name it was given.
        SignTexts::showIn(kejStateLabel, SignTexts::courseState(myModel->signStatus));
        keshiLabel->setText(SignTexts::lessonLine(myModel->beginTime, myModel->endTime));
        SignTexts::showIn(shangLabel, SignTexts::signTime(myModel->firstSignTime));
        SignTexts::showIn(xiaLabel, SignTexts::signTime(myModel->lastSignTime));
    }
    const int w = contentView()->width();
    backView->setGeometry(0, 0, w, contentView()->height());
    // The lesson name and the first caption get the full width for now; both are narrowed below,
    // once the room beside them is known.
    stack({kejLabel, keshiLabel, shangTitleL}, 15, 10, w - 30, 8);
    const QSize state = kejStateLabel->sizeHint();
    // Set against the right margin at the width of its text, on the row the stack above has just
    // given the lesson name.
    kejStateLabel->setGeometry(w - 15 - state.width(), kejLabel->y(), state.width(), kejLabel->height());
    // The name ends 8 before the state: at width 320 a state 40 wide stands at 265, which leaves
    // the name 242.
    kejLabel->resize(std::max(0, kejStateLabel->x() - 15 - 8), kejLabel->height());
    const int half = (w - 30) / 2;
    // Cut to the left half so that the caption does not run under the second column, which starts
    // at 15 + half.
    shangTitleL->resize(half, shangTitleL->height());
    xiaTitleL->setGeometry(15 + half, shangTitleL->y(), half, shangTitleL->height());
    // Comes after both captions are placed, as each value reads its caption's position. At width
    // 320 the values end at 160 and at 305.
    besideOf(shangLabel, shangTitleL, 2, 15 + half);
    besideOf(xiaLabel, xiaTitleL, 2, w - 15);
}

// ---- a lesson of a day (not shown by any screen yet) ----

SignMyTableViewCell::SignMyTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    time_noonL = ViewUtil::label(contentView(), Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    timeL = ViewUtil::label(contentView(), Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    classL = ViewUtil::label(contentView(), Palette::kFontBody, Qt::white, {}, {.passesTaps = true});
    teacherL = ViewUtil::label(contentView(), Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    sign_stateL = ViewUtil::label(contentView(), Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    setBackgroundColor(Palette::theme());
}

void SignMyTableViewCell::setClassNameText(const QString& text) { classL->setText(text); }
void SignMyTableViewCell::setTeacherNameText(const QString& text) { teacherL->setText(text); }

// Turns the input fields into the three derived texts. A field changed later shows nothing until
// this is called again; the class and teacher names are written directly by their own setters.
void SignMyTableViewCell::getValueOutOfSignMyTableViewCell()
{
    timeL->setText(getTheBeginAndEndTime());
    time_noonL->setText(getNoonTextString());
    sign_stateL->setText(getTheSign_stateTextTheCellCourse());
    // The state label is as wide as its text, so it has to be placed again after a change.
    layoutSubviews();
}

QString SignMyTableViewCell::getTheBeginAndEndTime() const
{
    return SignTexts::period(beginTimeText, endTimeText);
}

QString SignMyTableViewCell::getNoonTextString() const
{
    const QDateTime begin = ServerTime::read(beginTimeText);
    if (!begin.isValid()) return QString();
    // The hour alone decides: 11:59 is still "上午", 12:00 is already "下午". A begin that cannot be
    // read gives no text at all.
    return begin.time().hour() < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
}

QString SignMyTableViewCell::getTheSign_stateTextTheCellCourse() const
{
    // A missing code counts as 0, which means that the state is judged from the windows below.
    const qint64 code = signState.value_or(0);
    // Codes 1 to 4 are settled and take their fixed words without looking at any time. Any other
    // code except 0, such as 5, gives an empty text.
    if (code >= 1 && code <= 4) return SignTexts::courseState(code).text;
    if (code != 0) return QString();
    const QDateTime fb = ServerTime::read(firstBeginTimeText);
    const QDateTime fe = ServerTime::read(firstEndText);
    const QDateTime lb = ServerTime::read(lastBeginTimeText);
    const QDateTime le = ServerTime::read(lastEndText);
    const QDateTime& t = dateOutOf;
    // Windows that cannot be read judge nothing: the given text stands.
    if (!t.isValid() || !fb.isValid() || !fe.isValid() || !lb.isValid() || !le.isValid()) return signStateText;
    // Only the presence of a sign time counts; the time itself is not compared with the windows.
    const bool first = firstSignTimeText.has_value();
    const bool last = endSignTimeText.has_value();
    // Take a first window from 07:50 to 08:10 and a last one from 09:40 to 09:50. At 07:50 exactly
    // the lesson still counts as not begun.
    if (t <= fb) return QStringLiteral("未开始");
    // Within the first window and in the gap before the last one, the first sign alone decides: at
    // 09:00 a lesson with it is "已签到", one without it "未签到".
    if ((fb < t && t < fe) || (fe < t && t < lb)) return first ? QStringLiteral("已签到") : QStringLiteral("未签到");
    // Within the last window both signs count. At 09:45 only the last sign means late, and only
    // the first means leaving early, which therefore also shows until the last sign is made.
    if (lb < t && t < le) {
        if (first && last) return QStringLiteral("已签到");
        if (last) return QStringLiteral("迟到");
        if (first) return QStringLiteral("早退");
        return QStringLiteral("未签到");
    }
    // Once the last window is over nothing is judged: at 10:00 the given text stands.
    return signStateText;
}

void SignMyTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!sign_stateL) return;
    // Set again at every layout, so another text colour given to these labels lasts only until the
    // next one.
    for (UILabel* l : {time_noonL, timeL, classL, teacherL, sign_stateL}) l->setTextColor(Qt::white);
    const int w = contentView()->width();
    stack({time_noonL, timeL}, 15, 8, 80, 4);
    // The middle column leaves 100 free on each side: at width 320 it runs from 100 to 220,
    // between the times on the left and the state on the right.
    stack({classL, teacherL}, 100, 8, w - 200, 4);
    const QSize s = sign_stateL->sizeHint();
    sign_stateL->setGeometry(w - 15 - s.width(), (contentView()->height() - s.height()) / 2, s.width(), s.height());
}

// ---- a lesson's history with place and teacher (not shown by any screen yet) ----

TheStuTheCourseHisDetailHisTVCCell::TheStuTheCourseHisDetailHisTVCCell(UITableViewCellStyle style,
                                                                       const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    backView = panelView(contentView(), Palette::panel());
    const QColor grey = Palette::textLight();
    shangKeAddress = ViewUtil::label(backView, Palette::kFontDetail, grey,
                                     QStringLiteral("上课地点:"), {.passesTaps = true});
    shangKeAddText = ViewUtil::label(backView, Palette::kFontDetail, grey, {}, {.passesTaps = true});
    classTime = ViewUtil::label(backView, Palette::kFontDetail, grey, QStringLiteral("上课时间:"), {.passesTaps = true});
    classTimeText = ViewUtil::label(backView, Palette::kFontDetail, grey, {}, {.passesTaps = true});
    classBeginTime = ViewUtil::label(backView, Palette::kFontDetail, grey,
                                     QStringLiteral("上课签到:"), {.passesTaps = true});
    classBeginTimeState = ViewUtil::label(backView, Palette::kFontDetail, grey, {}, {.passesTaps = true});
    classEndTime = ViewUtil::label(backView, Palette::kFontDetail, grey, QStringLiteral("下课签到:"), {.passesTaps = true});
    classEndTimeState = ViewUtil::label(backView, Palette::kFontDetail, grey, {}, {.passesTaps = true});
    classState = ViewUtil::label(backView, Palette::kFontBody, grey, {}, {.passesTaps = true});
    teacherLabel = ViewUtil::label(backView, Palette::kFontDetail, grey, QStringLiteral("授课教师:"), {.passesTaps = true});
    teacherText = ViewUtil::label(backView, Palette::kFontDetail, grey, {}, {.passesTaps = true});
}

QString TheStuTheCourseHisDetailHisTVCCell::getTheBeginAndEndTime() const
{
    // The day is taken from firstTime alone, so a lesson is always dated by its beginning.
    return QStringLiteral("%1 %2").arg(ServerTime::text(firstTime, QStringLiteral("yyyy年MM月dd日")),
                                       SignTexts::period(firstTime, endTime));
}

void TheStuTheCourseHisDetailHisTVCCell::setValueOutOfTheCell()
{
    // This colour shows as a border around the panel, which layoutSubviews sets in by 8 at the
    // sides and 4 above and below.
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    SignTexts::showIn(classBeginTimeState, SignTexts::signTime(shangSignTime));
    SignTexts::showIn(classEndTimeState, SignTexts::signTime(xiaSignTime));
    bool ok = false;
    // The state arrives as text: " 1 " reads as 1. Missing text or text such as "abc" leaves ok
    // false and is passed on as no code, not as code 0.
    const qint64 code = theClassState ? theClassState->trimmed().toLongLong(&ok) : 0;
    SignTexts::showIn(classState, SignTexts::courseState(ok ? std::optional<qint64>(code) : std::nullopt));
    teacherText->setText(teacherName.value_or(QString()));
    shangKeAddText->setText(QStringLiteral("%1 %2").arg(addressName.value_or(QString()), classRoom.value_or(QString())));
    classTimeText->setText(getTheBeginAndEndTime());
    layoutSubviews();
}

void TheStuTheCourseHisDetailHisTVCCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!backView) return;
    // The state and the two sign times are left out, as they are filled through showIn; this loop
    // does not repaint them.
    for (UILabel* l : {shangKeAddress, shangKeAddText, classTime, classTimeText, classBeginTime, classEndTime,
                       teacherLabel, teacherText}) {
        l->setTextColor(Palette::textLight());
    }
    const int w = contentView()->width();
    backView->setGeometry(8, 4, std::max(0, w - 16), std::max(0, contentView()->height() - 8));
    // From here on everything is measured inside the panel: a cell 320 wide has a panel of 304.
    const int bw = backView->width();
    stack({shangKeAddress, classTime, classBeginTime, classEndTime, teacherLabel}, 12, 8, 80, 6);
    besideOf(shangKeAddText, shangKeAddress, 4, bw - 12);
    besideOf(classTimeText, classTime, 4, bw - 12);
    // The right limit is 80 short of the edge to keep a column free for the state. In a panel of
    // 304 the values end at 224, so a state up to 68 wide stays clear of them.
    besideOf(classBeginTimeState, classBeginTime, 4, bw - 80);
    besideOf(classEndTimeState, classEndTime, 4, bw - 80);
    besideOf(teacherText, teacherLabel, 4, bw - 80);
    const QSize s = classState->sizeHint();
    // Stands on the row of the first sign caption, so the captions must be stacked before this
    // line.
    classState->setGeometry(bw - 12 - s.width(), classBeginTime->y(), s.width(), s.height());
}

#include "moc_StdTermSignCells.cpp"
