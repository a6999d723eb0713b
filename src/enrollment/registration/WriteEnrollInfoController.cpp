/*
 * Loads one student's pick-up and registration booking, lets it be edited in a form and sends it
 * back. viewDidLoad chains three requests, and the last one fills m_stdReserveInfo and builds the
 * form through initView. From then on that record is the shared state: the switch and the pickers
 * write into it, and saveStdReserve checks and sends it. One object is data source and delegate of
 * all three pickers, and kindOf tells them apart by their wheel. The time wheels have no year
 * column, so bookingYear works the year out from the bounds of the booking window.
 */
#include "enrollment/registration/WriteEnrollInfoController.h"
#include "enrollment/EnrollmentNav.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/time/AppClock.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/WholeUserInfoService.h"

#include <QFontMetrics>
#include <QVariantAnimation>

const QString WriteEnrollInfoController::kSaved = QStringLiteral("保存接站信息成功");
const QString WriteEnrollInfoController::kNoRegTime = QStringLiteral("请选择报到时间");
const QString WriteEnrollInfoController::kNoArrTime = QStringLiteral("请选择到达时间");
const QString WriteEnrollInfoController::kNewStudentsOnly = EnrollmentNav::kNewStudentsOnly;

namespace {

namespace FormMetrics {
constexpr int kSide = 18;
constexpr int kHeadingTop = 18;
constexpr int kSubHeadingGap = 28;
constexpr int kBoxTop = 90;
constexpr int kRowTop = 15;
constexpr int kRowGap = 16;
constexpr int kValueGap = 10;
constexpr int kCaptionMax = 70;
constexpr int kRegBoxGap = 8;
constexpr int kRegBoxHeight = 48;
constexpr int kNoteGap = 16;
constexpr int kNoteSide = 16;
constexpr int kButtonHeight = 42;
constexpr double kSwitchScale = 0.7;
constexpr double kFontHeading = 15;
constexpr double kFontButton = 16;
} // namespace FormMetrics


// White, rounded; its rows stand inside its edges, and a child is clipped to the box.
QWidget* whiteBox(QWidget* parent)
{
    return new RoundedPanel(Palette::panel(), Palette::kButtonRadius, parent);
}

int lineHeight(const QWidget* w) { return QFontMetrics(w->font()).height(); }

// A month and day before `begin`'s month and day (in calendar order within a year).
bool beforeInYear(int month, int day, const QDate& begin)
{
    // For a begin of 20 December, 5 January and 19 December count as before it, while 20 December
    // itself does not.
    return month < begin.month() || (month == begin.month() && day < begin.day());
}
} // namespace

WriteEnrollInfoController::WriteEnrollInfoController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

WriteEnrollInfoController::~WriteEnrollInfoController()
{
    // The pickers refer back to this object as data source and delegate. Both links are cut here
    // so that a picker still alive after this body has run cannot call into a screen that is being
    // destroyed. The pointers can be null, since the form is built only once the load has
    // succeeded.
    for (KWZ_PickerViewController* p : {m_arriveTimePicker, m_arrivePositionPicker, m_enrollTimePicker}) {
        if (!p) continue;
        p->setDelegate(nullptr);
        p->setDataSource(nullptr);
    }
}

// ---- rules

std::optional<QDateTime> WriteEnrollInfoController::getDateFromString(const std::optional<QString>& text)
{
    // Turns a text that cannot be read into nullopt, so the callers have one test for a usable
    // time.
    const QDateTime t = ServerTime::read(text);
    if (!t.isValid()) return std::nullopt;
    return t;
}

QString WriteEnrollInfoController::formatTime(const std::optional<QString>& text)
{
    // "2024-09-01 08:30:00" becomes "09-01 08:30", the same shape as pickedLabel gives, so a
    // loaded time and a picked one look alike in the form. An unreadable time shows as an empty
    // text.
    const auto t = getDateFromString(text);
    return t ? t->toString(QStringLiteral("MM-dd HH:mm")) : QString();
}

int WriteEnrollInfoController::daysInMonth(int year, int month)
{
    // The month is forced into 1 to 12 first. February gives 29 for 2024 and 28 for 2023; a year
    // that QDate does not accept, such as 0, gives 31.
    const QDate first(year, qBound(1, month, 12), 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

// Finds the year for a month and day picked without one. For a window from 2024-12-20 to
// 2025-01-10, 25 December gets 2024, and 5 January gets 2025 because it lies before 20 December in
// the calendar. When both bounds fall in one year, that year is used whatever the day. Without a
// begin the end's year counts, and without either bound fallbackYear does.
int WriteEnrollInfoController::bookingYear(const std::optional<QString>& begin, const std::optional<QString>& end,
                                           int month, int day, int fallbackYear)
{
    const auto from = getDateFromString(begin);
    const auto to = getDateFromString(end);
    if (!from) return to ? to->date().year() : fallbackYear;
    const int year = from->date().year();
    if (to && to->date().year() > year && beforeInYear(month, day, from->date())) return year + 1;
    return year;
}

QString WriteEnrollInfoController::pickedLabel(int month, int day, int hour, int minute)
{
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    // Month 9, day 1, hour 8 and minute 5 give "09-01 08:05". The zero padding matters beyond
    // looks, because pickedTimeText builds the stored time from this label.
    return QStringLiteral("%1-%2 %3:%4").arg(two(month), two(day), two(hour), two(minute));
}

QString WriteEnrollInfoController::pickedTimeText(int year, const QString& label)
{
    // Year 2024 and label "09-01 08:05" give "2024-09-01 08:05:00", the time text the booking
    // record holds. The wheels stop at minutes, so the seconds are fixed at 00.
    return QStringLiteral("%1-%2:00").arg(year).arg(label);
}

// Returns the text to show for the first rule that fails, or nullopt when the booking may be sent.
// The registration time is checked first, then the arrival time if pick-up is wanted.
std::optional<QString> WriteEnrollInfoController::checkReserve(const StdReserveInfo& info)
{
    // Bounds are inclusive: a time on its window's begin or end lies in the window.
    const auto outside = [](const QDateTime& t, const std::optional<QString>& begin, const std::optional<QString>& end,
                            const QString& early, const QString& late) -> std::optional<QString> {
        // A bound that is missing or unreadable leaves its side of the window open. With a begin
        // of 09-01 08:00, a time of 07:59 is refused with that begin put into the message, and
        // 08:00 passes.
        if (const auto b = getDateFromString(begin); b && t < *b) return early.arg(formatTime(begin));
        if (const auto e = getDateFromString(end); e && t > *e) return late.arg(formatTime(end));
        return std::nullopt;
    };
    const auto reg = getDateFromString(info.excpRegTime);
    if (!reg) return kNoRegTime;
    if (auto failed = outside(*reg, info.regBeginTime, info.regEndTime,
                              QStringLiteral("报到起始时间为：%1\n报到时间早于起始时间"),
                              QStringLiteral("报到结束时间为：%1\n报到时间晚于结束时间")))
        return failed;
    // An unset isRecv counts as no pick-up. The arrival time is then not checked, so a missing or
    // out-of-window arrival does not stop the save.
    if (info.isRecv.value_or(0) < 1) return std::nullopt;
    const auto arr = getDateFromString(info.arrTime);
    if (!arr) return kNoArrTime;
    return outside(*arr, info.recvBeginTime, info.recvEndTime, QStringLiteral("接站起始时间为：%1\n到达时间早于起始时间"),
                   QStringLiteral("接站结束时间为：%1\n到达时间晚于结束时间"));
}

// ---- loading

void WriteEnrollInfoController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("接站信息"));
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    QWidget* v = view();
    ViewUtil::setBackgroundColor(v, Palette::background());
    // Used as the year of a picked time only when the window has neither a readable begin nor a
    // readable end.
    m_curYear = AppClock::today().year();
    if (const auto& student = WholeUserInfoService::getInstance().studentInfo()) m_stdId = student->stdId;
    m_schoolId = AppSessionValues::getInstance().schoolId();

    // A session without a student record (staff on this menu): nothing to ask for.
    if (EnrollmentNav::refuseWithoutStudent(this, m_stdId)) return;
    // Three calls under one overlay; any failure ends the load.
    const ScreenLoad load(*this, "接站信息");
    const ScreenLoad::Failure fail = load.toastThenLeave();
    const qint64 stdId = *m_stdId;
    // The calls are nested and not sent side by side: the points and the booking are asked for
    // only after permission is given, and the points have to be stored before initView runs,
    // because it takes its default place from them.
    WelcomeNewsHttpTool::isAllowUpdReserveInfo(
        stdId,
        [this, load, fail, stdId] {
            // Tested before any member is used, since a reply can arrive after this load has
            // ended.
            if (!load.isLive()) return;
            WelcomeNewsHttpTool::getRecvAddrList(
                m_schoolId,
                [this, load, fail, stdId](const GetRecvAddrListResult& points) {
                    if (!load.isLive()) return;
                    // A reply without a list is treated as an empty list: the form still opens,
                    // without a default place.
                    m_recvAddrArray = points.recvAddrList.value_or(QList<RecvAddrNode>());
                    WelcomeNewsHttpTool::getStdReserveInfo(
                        stdId,
                        load.done([this](const GetStdReserveInfoResult& result) {
                            // A reply without a booking gives an empty record, so the form has
                            // something to write the user's choices into.
                            m_stdReserveInfo = result.stdReserveInfo.value_or(StdReserveInfo());
                            initView();
                        }),
                        fail);
                },
                fail);
        },
        fail);
}

// ---- building

KWZ_PickerViewController* WriteEnrollInfoController::makePicker()
{
    // Each picker gets this screen as data source and delegate, so the kwz_ methods below serve
    // three wheels and have to ask kindOf which one is calling.
    auto* picker = new KWZ_PickerViewController(this);
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    return picker;
}

void WriteEnrollInfoController::initView()
{
    using namespace FormMetrics;
    // m_sectionBkg1 doubles as the mark that the form exists. It keeps a second call from building
    // everything twice, and layoutForm and showFirstSection return early until it is set.
    if (m_sectionBkg1) return;
    StdReserveInfo& info = m_stdReserveInfo;
    // The defaults go into the booking itself and not just into the labels, so saving an untouched
    // form sends the begin of each window. If the server gave no begin, the time stays unset and
    // checkReserve asks for it when it is needed.
    if (!info.arrTime) info.arrTime = info.recvBeginTime;
    if (!info.excpRegTime) info.excpRegTime = info.regBeginTime;
    // Without reception points there is no default point to take.
    if (!info.arrAddressName && !m_recvAddrArray.isEmpty()) {
        // The id and the name are taken from the same point, because the picker later finds its
        // row by the id while the label shows the name.
        info.arrAddressId = m_recvAddrArray.first().addressId;
        info.arrAddressName = m_recvAddrArray.first().addressName;
    }

    QWidget* v = view();
    auto* heading = ViewUtil::label(v, kFontHeading, Palette::textDark(), QStringLiteral("请您如实填写一下报到信息"));
    heading->setTextAlignment(Qt::AlignCenter);
    m_heading = heading;
    m_subHeading = ViewUtil::label(v, Palette::kFontDetail, Palette::textLight(), QStringLiteral("学校会根据您所填写的信息合理安排校车接站"));
    m_subHeading->setTextAlignment(Qt::AlignCenter);
    m_subHeading->setNumberOfLines(0);

    m_sectionBkg1 = whiteBox(v);
    auto* recvCaption = ViewUtil::label(m_sectionBkg1, Palette::kFontDetail, Palette::textMedium(), QStringLiteral("是否需要接站"));
    m_needTakeBusSwitch = new UISwitch(m_sectionBkg1);
    m_needTakeBusSwitch->setOnTintColor(Palette::theme());
    m_needTakeBusSwitch->setOn(info.isRecv.value_or(0) != 0);
    QPointer<WriteEnrollInfoController> self(this);
    // The callbacks hold a guarded pointer, so an event that arrives after the screen is gone does
    // nothing.
    m_needTakeBusSwitch->addTarget(this, [self] {
        if (self) self->switchChanged();
    });
    QWidget* line1 = ViewUtil::panel(m_sectionBkg1, Palette::pickerFrame());
    auto* arriveCaption = ViewUtil::label(m_sectionBkg1, Palette::kFontDetail, Palette::textMedium(), QStringLiteral("到达时间"));
    m_arriveTimeLabel = ViewUtil::label(m_sectionBkg1, Palette::kFontDetail, Palette::textLight(), formatTime(info.arrTime));
    QWidget* line2 = ViewUtil::panel(m_sectionBkg1, Palette::pickerFrame());
    auto* placeCaption = ViewUtil::label(m_sectionBkg1, Palette::kFontDetail, Palette::textMedium(), QStringLiteral("到达地点"));
    m_arrivePositionLabel = ViewUtil::label(m_sectionBkg1, Palette::kFontDetail, Palette::textLight(), info.arrAddressName.value_or(QString()));
    // layoutForm relies on this order: the caption and the switch at 0 and 1, then a line, a
    // caption and a value for each further row, at 2 to 4 and 5 to 7. A new row has to follow the
    // same pattern of three, and the loop there has to count it.
    m_boxRows = {recvCaption, m_needTakeBusSwitch, line1, arriveCaption, m_arriveTimeLabel, line2, placeCaption,
                 m_arrivePositionLabel};

    // Holds everything below the pick-up box, so that one change of its top moves the registration
    // box, the note and the button together when the box opens or closes.
    m_secPartTransparentBkg = new QWidget(v);
    m_sectionBkg2 = whiteBox(m_secPartTransparentBkg);
    auto* regCaption = ViewUtil::label(m_sectionBkg2, Palette::kFontDetail, Palette::textMedium(), QStringLiteral("报到时间"));
    m_enrollTimeLabel = ViewUtil::label(m_sectionBkg2, Palette::kFontDetail, Palette::textLight(), formatTime(info.excpRegTime));
    m_regRows = {regCaption, m_enrollTimeLabel};
    m_prompt2Label = ViewUtil::label(m_secPartTransparentBkg, Palette::kFontDetail, Palette::textLight(), QStringLiteral("注:该信息仅供学校统计使用，实际接站时间以学校安排为准"));
    m_prompt2Label->setTextAlignment(Qt::AlignCenter);
    m_prompt2Label->setNumberOfLines(0);
    m_submitButton = new UIButton(QStringLiteral("确定"), m_secPartTransparentBkg);
    m_submitButton->setTitleColor(Qt::white);
    m_submitButton->setTitleFont(Palette::font(kFontButton));
    m_submitButton->setBackgroundColor(Palette::theme());
    m_submitButton->setCornerRadius(Palette::kButtonRadius);
    m_submitButton->addTarget(this, [self] {
        if (self) self->saveStdReserve();
    });

    for (UILabel* value : {m_arriveTimeLabel, m_arrivePositionLabel, m_enrollTimeLabel})
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UITapGestureRecognizer::addTo(m_arriveTimeLabel, [self](QWidget*) {
        if (self) self->tapArriveTime();
    });
    UITapGestureRecognizer::addTo(m_arrivePositionLabel, [self](QWidget*) {
        if (self) self->tapArrivePosition();
    });
    UITapGestureRecognizer::addTo(m_enrollTimeLabel, [self](QWidget*) {
        if (self) self->tapEnrollTime();
    });

    // Built once with the form and reused for every tap, which lets kindOf recognise a wheel by
    // comparing pointers.
    m_arriveTimePicker = makePicker();
    m_arrivePositionPicker = makePicker();
    m_enrollTimePicker = makePicker();

    m_boxOpen = m_needTakeBusSwitch->isOn();
    // Qt leaves a child hidden when it is added to a parent that is already visible, so the new
    // widgets are shown explicitly. The loop names the form's four top-level widgets, so that
    // other children of the view, such as an overlay, keep the state they have.
    for (QWidget* w : v->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == m_heading || w == m_subHeading || w == m_sectionBkg1 || w == m_secPartTransparentBkg) w->show();
    }
    for (QWidget* w : m_boxRows + m_regRows) w->show();
    m_sectionBkg2->show();
    m_prompt2Label->show();
    m_submitButton->show();
    showFirstSection(m_boxOpen, false);
    // Over the form, so that an overlay still fading out stays on top.
    if (ProgressHUD* hud = ProgressHUD::HUDForView(v)) hud->raise();
}

void WriteEnrollInfoController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutForm();
}

// Places the form from the view's width and the current height of the pick-up box. It runs on
// layout passes and again for each step of the box animation, so it takes the box's height as it
// finds it and falls back to the open or closed height only while there is none.
void WriteEnrollInfoController::layoutForm()
{
    using namespace FormMetrics;
    if (!m_sectionBkg1) return;
    QWidget* v = view();
    const int width = v->width();
    const int boxWidth = qMax(0, width - 2 * kSide);
    const int headingHeight = lineHeight(m_heading);
    m_heading->setGeometry(0, kHeadingTop, width, headingHeight);
    const int subTop = kHeadingTop + headingHeight + kSubHeadingGap;
    m_subHeading->setGeometry(kNoteSide, subTop, qMax(0, width - 2 * kNoteSide),
                              m_subHeading->sizeThatFits(qMax(1, width - 2 * kNoteSide)).height());

    // The pick-up box keeps its animated height; its rows stand at fixed places and are clipped.
    const int boxHeight = m_sectionBkg1->height() > 0 ? m_sectionBkg1->height() : (m_boxOpen ? kBoxOnHeight : kBoxOffHeight);
    m_sectionBkg1->setGeometry(kSide, kBoxTop, boxWidth, boxHeight);
    // One line height serves all rows, because their labels share the same font size.
    const int h = lineHeight(m_boxRows[0]);
    const auto captionWidth = [](QWidget* caption) {
        // The 2 extra pixels are slack for the text, and the cap keeps a caption from squeezing
        // its value: a text 56 wide gets 58, one 80 wide gets 70.
        return qMin(kCaptionMax, QFontMetrics(caption->font()).horizontalAdvance(static_cast<UILabel*>(caption)->text()) + 2);
    };
    int y = kRowTop;
    m_boxRows[0]->setGeometry(kSide, y, qMax(0, boxWidth - 2 * kSide - 40), h);
    // 51 by 31 scaled by 0.7 rounds to 36 by 22.
    const QSize sw(qRound(51 * kSwitchScale), qRound(31 * kSwitchScale));
    m_boxRows[1]->setGeometry(boxWidth - kSide - sw.width(), y + (h - sw.height()) / 2, sw.width(), sw.height());
    y += h + kRowGap;
    for (int row = 0; row < 2; ++row) {
        QWidget* line = m_boxRows[2 + 3 * row];
        QWidget* caption = m_boxRows[3 + 3 * row];
        QWidget* value = m_boxRows[4 + 3 * row];
        line->setGeometry(kSide, y, qMax(0, boxWidth - 2 * kSide), 1);
        y += 1 + kRowGap;
        const int cw = captionWidth(caption);
        caption->setGeometry(kSide, y, cw, h);
        const int vx = kSide + cw + kValueGap;
        // A taller tap area than the text, centred on the row.
        value->setGeometry(vx, y - kRowGap / 2, qMax(0, boxWidth - kSide - vx), h + kRowGap);
        y += h + kRowGap;
    }

    // Starts where the box currently ends and takes the rest of the view. The height is held at 0
    // when the view is shorter than that.
    m_secPartTransparentBkg->setGeometry(0, kBoxTop + boxHeight, width, qMax(0, v->height() - kBoxTop - boxHeight));
    m_sectionBkg2->setGeometry(kSide, kRegBoxGap, boxWidth, kRegBoxHeight);
    const int rw = captionWidth(m_regRows[0]);
    m_regRows[0]->setGeometry(kSide, (kRegBoxHeight - h) / 2, rw, h);
    const int rvx = kSide + rw + kValueGap;
    m_regRows[1]->setGeometry(rvx, 0, qMax(0, boxWidth - kSide - rvx), kRegBoxHeight);
    const int noteTop = kRegBoxGap + kRegBoxHeight + kNoteGap;
    const int noteWidth = qMax(1, width - 2 * kNoteSide);
    const int noteHeight = m_prompt2Label->sizeThatFits(noteWidth).height();
    m_prompt2Label->setGeometry(kNoteSide, noteTop, noteWidth, noteHeight);
    m_submitButton->setGeometry(kSide, noteTop + noteHeight + kNoteGap, boxWidth, kButtonHeight);
}

void WriteEnrollInfoController::showFirstSection(bool show, bool animated)
{
    // Recorded before the check for a built form, so the wish is kept even when there is no box to
    // resize yet.
    m_boxOpen = show;
    if (!m_sectionBkg1) return;
    const int to = show ? kBoxOnHeight : kBoxOffHeight;
    const int ms = animated ? UIAnimation::duration(kBoxAnimationMs) : 0;
    // One height drives the box and, through the layout, everything under it.
    auto* running = m_sectionBkg1->findChild<QVariantAnimation*>(QString(), Qt::FindDirectChildrenOnly);
    // An animation still running is removed first, since two would pull the height in different
    // directions. The new one starts from the height reached so far, so flipping the switch
    // halfway turns the movement round without a jump. Deleting a null pointer does nothing.
    delete running;
    const auto apply = [this](int height) {
        m_sectionBkg1->resize(m_sectionBkg1->width(), height);
        layoutForm();
    };
    // Without a duration, or with the box already at its target, the height is set directly. The
    // layout still runs, so the parts below the box are placed in this case too.
    if (ms <= 0 || m_sectionBkg1->height() == to) {
        apply(to);
        return;
    }
    auto* animation = new QVariantAnimation(m_sectionBkg1);
    animation->setStartValue(m_sectionBkg1->height());
    animation->setEndValue(to);
    animation->setDuration(ms);
    QPointer<WriteEnrollInfoController> self(this);
    connect(animation, &QVariantAnimation::valueChanged, this, [self](const QVariant& value) {
        if (self && self->m_sectionBkg1) {
            // The order matters: layoutForm reads the box's height back, so the new height has to
            // be set before it runs.
            self->m_sectionBkg1->resize(self->m_sectionBkg1->width(), value.toInt());
            self->layoutForm();
        }
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void WriteEnrollInfoController::switchChanged()
{
    if (!m_needTakeBusSwitch) return;
    const bool on = m_needTakeBusSwitch->isOn();
    showFirstSection(on, true);
    // The arrival time and point stay as they are, and are sent, while pick-up is off.
    m_stdReserveInfo.isRecv = on ? 1 : 0;
}

// ---- pickers

WriteEnrollInfoController::Kind WriteEnrollInfoController::kindOf(WheelPickerView* pickerView) const
{
    // A wheel that belongs to none of the three pickers gives None, for which the data source
    // methods answer with no columns, no rows and empty titles.
    if (!pickerView) return Kind::None;
    if (m_arriveTimePicker && pickerView == m_arriveTimePicker->kwz_pickerView()) return Kind::Arrive;
    if (m_arrivePositionPicker && pickerView == m_arrivePositionPicker->kwz_pickerView()) return Kind::Position;
    if (m_enrollTimePicker && pickerView == m_enrollTimePicker->kwz_pickerView()) return Kind::Enroll;
    return Kind::None;
}

std::optional<QString> WriteEnrollInfoController::windowBegin(Kind kind) const
{
    // Any kind but Arrive gets the registration window. The code below asks for a year only for
    // Arrive and Enroll, so Position does not get this far.
    return kind == Kind::Arrive ? m_stdReserveInfo.recvBeginTime : m_stdReserveInfo.regBeginTime;
}

std::optional<QString> WriteEnrollInfoController::windowEnd(Kind kind) const
{
    return kind == Kind::Arrive ? m_stdReserveInfo.recvEndTime : m_stdReserveInfo.regEndTime;
}

int WriteEnrollInfoController::yearFor(Kind kind, int month, int day) const
{
    return bookingYear(windowBegin(kind), windowEnd(kind), month, day, m_curYear);
}

int WriteEnrollInfoController::kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView)
{
    // The time wheels have month, day, hour and minute, in that order; the other methods rely on
    // these column numbers.
    switch (kindOf(pickerView)) {
    case Kind::Arrive:
    case Kind::Enroll: return 4;
    case Kind::Position: return 1;
    case Kind::None: break;
    }
    return 0;
}

int WriteEnrollInfoController::kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component)
{
    const Kind kind = kindOf(pickerView);
    if (kind == Kind::None) return 0;
    if (kind == Kind::Position) return int(m_recvAddrArray.size());
    switch (component) {
    case 0: return 12;
    case 1: {
        // A wheel without a selection counts as January. Asking for the year with day 31 picks the
        // one that the month's last days belong to: for a window from 2023-12-20 to 2024-03-10,
        // February falls in 2024 and gets 29 rows.
        const int month = qMax(0, pickerView->selectedRowInComponent(0)) + 1;
        // The month's length in the year its later days would be stored with.
        return daysInMonth(yearFor(kind, month, 31), month);
    }
    case 2: return 24;
    case 3: return 60;
    default: return 0;
    }
}

QString WriteEnrollInfoController::kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component)
{
    const Kind kind = kindOf(pickerView);
    if (kind == Kind::Position) return row >= 0 && row < m_recvAddrArray.size() ? m_recvAddrArray[row].addressName : QString();
    if (kind == Kind::None) return {};
    static const char* const formats[] = {"%1月", "%1日", "%1时", "%1分"};
    if (component < 0 || component > 3) return {};
    // Months and days count from 1, hours and minutes from 0, so row 0 reads "01月", "01日", "00时"
    // or "00分" depending on the column.
    const int value = component < 2 ? row + 1 : row;
    return QString::fromUtf8(formats[component]).arg(value, 2, 10, QLatin1Char('0'));
}

QWidget* WriteEnrollInfoController::kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                             QWidget* reusingView)
{
    return KWZ_PickerViewController::fittingRowLabel(pickerView, kwz_pickerViewTitleForRow(pickerView, row, component),
                                                     reusingView);
}

double WriteEnrollInfoController::kwz_pickerViewRowHeightForComponent(WheelPickerView*, int)
{
    return kPickerRowHeight;
}

void WriteEnrollInfoController::kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int, int component)
{
    const Kind kind = kindOf(pickerView);
    // Just the month column affects another one, so a change in any other column needs no work.
    if ((kind != Kind::Arrive && kind != Kind::Enroll) || component != 0) return;
    // A new month: its own number of days, keeping the day within it.
    const int day = pickerView->selectedRowInComponent(1);
    pickerView->reloadComponent(1);
    const int rows = pickerView->numberOfRowsInComponent(1);
    // If the 31st (row 30) was selected and the month changes to April, the column has 30 rows and
    // the selection moves to row 29, the 30th. The old row is read before the reload, so the
    // reload cannot lose it.
    if (rows > 0) pickerView->selectRow(qBound(0, day, rows - 1), 1, false);
}

void WriteEnrollInfoController::setWheelFromTime(KWZ_PickerViewController* picker, Kind kind,
                                                 const std::optional<QString>& time)
{
    WheelPickerView* wheel = picker ? picker->kwz_pickerView() : nullptr;
    if (!wheel) return;
    // A stored time that cannot be read opens on row 0 in every column.
    const auto t = getDateFromString(time);
    wheel->reloadAllComponents();
    // The month has to be selected before column 1 is reloaded, because the number of day rows is
    // computed from the selected month. For 31 August that means row 7, then 31 day rows, then day
    // row 30; against a shorter month's rows the day would be cut to an earlier one.
    wheel->selectRow(t ? t->date().month() - 1 : 0, 0, true);
    wheel->reloadComponent(1);
    const int days = wheel->numberOfRowsInComponent(1);
    wheel->selectRow(t ? qBound(0, t->date().day() - 1, qMax(0, days - 1)) : 0, 1, true);
    wheel->selectRow(t ? t->time().hour() : 0, 2, true);
    wheel->selectRow(t ? t->time().minute() : 0, 3, true);
    Q_UNUSED(kind);
}

void WriteEnrollInfoController::tapArriveTime()
{
    // While a picker is already presented, a further tap on a value does nothing.
    if (!m_arriveTimePicker || presentedViewController()) return;
    QPointer<WriteEnrollInfoController> self(this);
    presentViewController(m_arriveTimePicker, true, [self] {
        if (self) self->setWheelFromTime(self->m_arriveTimePicker, Kind::Arrive, self->m_stdReserveInfo.arrTime);
    });
}

void WriteEnrollInfoController::tapEnrollTime()
{
    if (!m_enrollTimePicker || presentedViewController()) return;
    presentViewController(m_enrollTimePicker, true);
    // Called for its effect: as in UIKit, asking for the view makes the controller load it.
    // setWheelFromTime returns without selecting anything if there is no wheel yet.
    m_enrollTimePicker->view();
    setWheelFromTime(m_enrollTimePicker, Kind::Enroll, m_stdReserveInfo.excpRegTime);
}

void WriteEnrollInfoController::tapArrivePosition()
{
    if (!m_arrivePositionPicker || presentedViewController()) return;
    presentViewController(m_arrivePositionPicker, true);
    m_arrivePositionPicker->view();
    WheelPickerView* wheel = m_arrivePositionPicker->kwz_pickerView();
    if (!wheel) return;
    wheel->reloadAllComponents();
    if (m_recvAddrArray.isEmpty()) return;
    int row = 0;
    for (int i = 0; i < m_recvAddrArray.size(); ++i) {
        // The stored point is looked up by id and not by name. If the booking has no id, or one
        // that is no longer in the list, the wheel opens on the first point.
        if (m_stdReserveInfo.arrAddressId && m_recvAddrArray[i].addressId == *m_stdReserveInfo.arrAddressId) {
            row = i;
            break;
        }
    }
    wheel->selectRow(row, 0, false);
}

void WriteEnrollInfoController::kwz_pickerViewChoseClicked(UIButton* button)
{
    if (!button) return;
    const auto isOf = [button](KWZ_PickerViewController* p) {
        // The picker is recognised by its own select button. Requiring its wheel as well lets the
        // code below read the rows without another null test.
        return p && button == p->selectBtn() && p->kwz_pickerView();
    };
    if (isOf(m_arrivePositionPicker)) {
        const int row = m_arrivePositionPicker->kwz_pickerView()->selectedRowInComponent(0);
        // No reception points: nothing to take.
        if (row < 0 || row >= m_recvAddrArray.size()) return;
        const RecvAddrNode& point = m_recvAddrArray[row];
        m_arrivePositionLabel->setText(point.addressName);
        m_stdReserveInfo.arrAddressId = point.addressId;
        m_stdReserveInfo.arrAddressName = point.addressName;
        return;
    }
    const Kind kind = isOf(m_arriveTimePicker) ? Kind::Arrive : isOf(m_enrollTimePicker) ? Kind::Enroll : Kind::None;
    if (kind == Kind::None) return;
    WheelPickerView* wheel = (kind == Kind::Arrive ? m_arriveTimePicker : m_enrollTimePicker)->kwz_pickerView();
    // Turns rows back into values, the reverse of the titles: rows 8, 0, 8 and 5 mean 1 September,
    // 08:05.
    const int month = wheel->selectedRowInComponent(0) + 1, day = wheel->selectedRowInComponent(1) + 1,
              hour = wheel->selectedRowInComponent(2), minute = wheel->selectedRowInComponent(3);
    // A column without a selection reports -1, which gives month 0, day 0, or a negative hour or
    // minute. The booking and the label then keep their old time.
    if (month < 1 || day < 1 || hour < 0 || minute < 0) return;
    const QString label = pickedLabel(month, day, hour, minute);
    // The label is shown without a year, while the stored text gets the year that fits the window.
    // Both come from the same rows, so what is shown and what is sent cannot drift apart.
    const QString text = pickedTimeText(yearFor(kind, month, day), label);
    if (kind == Kind::Arrive) {
        m_arriveTimeLabel->setText(label);
        m_stdReserveInfo.arrTime = text;
    } else {
        m_enrollTimeLabel->setText(label);
        m_stdReserveInfo.excpRegTime = text;
    }
}

// ---- saving

void WriteEnrollInfoController::saveStdReserve()
{
    // The first broken rule is shown and nothing is sent; the form keeps its values, so the user
    // can correct them and try again.
    if (const auto failed = checkReserve(m_stdReserveInfo)) {
        AlertUtil::alert(*failed, this);
        return;
    }
    // The screen stays for another change: the button comes back either way.
    ScreenSave save(this, m_submitButton);
    save.buttonBackOnSuccess();
    WelcomeNewsHttpTool::updateStdReserveInfo(m_stdReserveInfo, save.succeeded(kSaved), save.failed());
}

#include "moc_WriteEnrollInfoController.cpp"
