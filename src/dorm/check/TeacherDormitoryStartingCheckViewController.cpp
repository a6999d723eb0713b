/*
 * Four table rows hold the values of a dormitory check, and the wheel panel or the range chooser
 * changes them one at a time. A tap on a row goes through didSelectRowAtIndexPath to openPicker,
 * where m_currentPickerKind decides which lists the wheels read, or to openRange.
 * clickTheSureButton and handBackClasses write the outcome into the text members and reload the
 * table, so the rows show the values clickSend sends. Date and times stay texts from wheel to
 * request; clickSend parses them only to compare them. m_sending keeps a second send out while one
 * is running.
 */
#include "dorm/check/TeacherDormitoryStartingCheckViewController.h"
#include "dorm/check/DormPickerPanel.h"

#include "dorm/check/DormDateWheel.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/TeacherDormitoryScreenTheSignRangeDetailViewController.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

#include <QMouseEvent>

namespace {
const QString kPubDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kPubMinuteFormat = QStringLiteral("HH:mm");
// Shown after the chooser came back with no class; the untouched row of a new check carries a
// different text.
const QString kPubNoRange = QStringLiteral("请选择范围");
} // namespace

TeacherDormitoryPubStartSignTableViewCell::TeacherDormitoryPubStartSignTableViewCell(UITableViewCellStyle style,
                                                                                     const QString& reuseIdentifier,
                                                                                     QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // layoutSubviews makes m_inner one pixel shorter than the content view, which leaves this
    // separator colour to show as the line between rows.
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_inner = ViewUtil::panel(contentView(), Palette::panel());
    m_titleL = new UILabel(m_inner);
    m_titleL->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_titleL->setTextColor(Palette::textDark());
    m_titleTextL = new UILabel(m_inner);
    m_titleTextL->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
    m_titleTextL->setTextColor(Palette::textLight());
    m_titleTextL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cellImgV = new UIImageView(UIImage::imageNamed(QStringLiteral("gay_jiantou")), m_inner);
}

void TeacherDormitoryPubStartSignTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height() - 1;
    m_inner->setGeometry(0, 0, w, h);
    m_titleL->setGeometry(Palette::kMargin, 0, 90, h);
    // The value ends 35 pixels before the right edge to leave room for the arrow. At w = 375 it
    // spans 105 to 340, and the arrow 347 to 361.
    m_titleTextL->setGeometry(105, 0, w - 105 - 35, h);
    m_cellImgV->setGeometry(w - 28, (h - 14) / 2, 14, 14);
}

TeacherDormitoryStartingCheckViewController::TeacherDormitoryStartingCheckViewController(QObject* parent)
    : UIViewController(parent)
{
}

// The opener has to fill in the public fields before the view loads: title, starting values and
// range are taken from them once, here.
void TeacherDormitoryStartingCheckViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(isEdit() ? QStringLiteral("编辑签到") : QStringLiteral("发起签到"));
    QPointer<TeacherDormitoryStartingCheckViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("确定"), [self] {
        if (self) self->clickSend();
    }, this));

    // The picker panel's lists.
    const QDateTime now = AppClock::now();
    m_years = DormDateWheel::years(now.date());
    m_months = DormDateWheel::months();
    // The first entry is dropped because no month has a day 0. This long list stays until the
    // month wheel moves and pickerViewDidSelectRow replaces it.
    m_days = DormDateWheel::numbers(32).mid(1);
    m_hours = DormDateWheel::numbers(24);
    m_endHours = m_hours;
    m_minutes = DormDateWheel::numbers(60);
    m_endMinutes = m_minutes;

    // Initial values.
    const auto useNow = [&] {
        // Date and times come from the same reading of the clock, so they cannot fall on two sides
        // of midnight. Start and end begin equal, and clickSend refuses an end that is not later,
        // so one of the times has to be changed before such a check can go out.
        m_strBeginTimeNum = now.date().toString(kPubDateFormat);
        m_strBeginHourAndMinutes = m_strEndHourAndMinutes = now.time().toString(kPubMinuteFormat);
    };
    if (isEdit()) {
        const QDateTime begin = ServerTime::read(timeAgainBegin);
        const QDateTime end = ServerTime::read(timeAgainEnd);
        // Both ends have to read. With only one of them valid, the pair is dropped as a whole
        // rather than mixed with the current minute.
        if (begin.isValid() && end.isValid()) {
            // One date serves both times, so only the begin's date is kept and the end's is
            // dropped. A begin at 21:00 and an end at 22:30 leave that date, "21:00" and "22:30".
            m_strBeginTimeNum = begin.date().toString(kPubDateFormat);
            m_strBeginHourAndMinutes = begin.time().toString(kPubMinuteFormat);
            m_strEndHourAndMinutes = end.time().toString(kPubMinuteFormat);
        } else {
            // A window that does not read: start from now, as a new check does.
            useNow();
        }
        m_strXuanFanwei = strAgainFanwei;
        // m_arrBlockCell stays empty in an edit until classes are picked, which is why clickSend
        // also accepts the ids gathered here.
        for (const QString& id : strAgainClassId.split(QLatin1Char(','))) m_transArrayClassId.append(id);
    } else {
        useNow();
        m_strXuanFanwei = QStringLiteral("点击选择范围");
    }

    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_tableView->registerClass<TeacherDormitoryPubStartSignTableViewCell>(TeacherDormitoryPubStartSignTableViewCell::kIdentifier);
    // The table's delegate hears about rows only; taps on the empty area reach the screen through
    // this filter.
    m_tableView->installEventFilter(this);
    m_backView = new DormPickerPanel(view(), this, this, [this] { clickTheSureButton(); });
    // A layout pass before this point finds m_backView null and skips the panel, so the panel is
    // placed explicitly once it exists.
    viewWillLayoutSubviews();
}

void TeacherDormitoryStartingCheckViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (m_backView) m_backView->placeAtBottom();
}

// Watches without consuming: whatever happens here, the event goes on to the base class, so
// scrolling and row selection still work.
bool TeacherDormitoryStartingCheckViewController::eventFilter(QObject* watched, QEvent* event)
{
    // A tap on the table itself (not on a row) closes the panel without applying it. The cast
    // first: the filter also sees the table's last events while it is being destroyed, when it
    // is no longer a table.
    auto* table = qobject_cast<UITableView*>(watched);
    if (table && table == m_tableView) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Kept for the release, which needs the distance between the two points to tell a tap
            // from a drag.
            m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            // childAt gives the deepest widget under the point, perhaps a label inside a row, or
            // null where there is none. The loop below climbs the parents until it meets a cell or
            // the table itself.
            QWidget* hit = m_tableView->childAt(at);
            while (hit && hit != m_tableView && !qobject_cast<UITableViewCell*>(hit)) hit = hit->parentWidget();
            const bool onRow = hit && hit != m_tableView;
            // A finger that moved 3 across and 4 down has travelled 7 and still taps; 4 and 4 make
            // 8, which counts as a drag and leaves the panel open.
            if (!onRow && (at - m_pressAt).manhattanLength() < 8) hidePanel();
        }
    }
    return UIViewController::eventFilter(watched, event);
}

// Null until viewDidLoad has built the panel.
WheelPickerView* TeacherDormitoryStartingCheckViewController::pickerView() const
{
    return m_backView ? m_backView->picker() : nullptr;
}

bool TeacherDormitoryStartingCheckViewController::isPanelShown() const { return m_backView && m_backView->isShown(); }

void TeacherDormitoryStartingCheckViewController::hidePanel()
{
    if (m_backView) m_backView->hide();
}

void TeacherDormitoryStartingCheckViewController::openPicker(int kind)
{
    // A kind outside the enum is ignored, because listOf would otherwise treat it as the end time.
    if (!m_backView || kind < SignDate || kind > EndTime) return;
    // Set before the panel opens: the number of wheels, their lists and their units all depend on
    // it.
    m_currentPickerKind = kind;
    m_backView->open();
}

// The last branch of each line also takes any higher component, and the default takes EndTime. The
// reference points at a member, and pickerViewDidSelectRow replaces m_days, so do not hold it
// across a change of month.
const QStringList& TeacherDormitoryStartingCheckViewController::listOf(int component) const
{
    switch (m_currentPickerKind) {
    case SignDate: return component == 0 ? m_years : component == 1 ? m_months : m_days;
    case BeginTime: return component == 0 ? m_hours : m_minutes;
    default: return component == 0 ? m_endHours : m_endMinutes;
    }
}

QString TeacherDormitoryStartingCheckViewController::rowTitle(int row, int component) const
{
    static const QString dateUnits[3] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日")};
    static const QString timeUnits[2] = {QStringLiteral("时"), QStringLiteral("分")};
    // The bounds keep a stray component inside the unit arrays, which have three entries for the
    // date and two for the times.
    const QString unit = m_currentPickerKind == SignDate ? dateUnits[qBound(0, component, 2)] : timeUnits[qBound(0, component, 1)];
    // value() gives an empty text for a row outside the list, so a wheel asking for a stale row
    // gets the bare unit instead of a failed access.
    return listOf(component).value(row) + unit;
}

int TeacherDormitoryStartingCheckViewController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    return int(listOf(component).size());
}

QWidget* TeacherDormitoryStartingCheckViewController::pickerViewViewForRow(WheelPickerView*, int row, int component,
                                                                           QWidget* reusingView)
{
    return DormPickerPanel::rowLabel(reusingView, rowTitle(row, component));
}

void TeacherDormitoryStartingCheckViewController::pickerViewDidSelectRow(WheelPickerView* pickerView, int row,
                                                                         int component)
{
    // Only the month wheel changes another wheel's list. The other wheels need no work here, since
    // clickTheSureButton reads their rows when the panel is confirmed.
    if (m_currentPickerKind == SignDate && component == 1) {
        // Read before the reload, so that the teacher's day can be put back on the new list.
        const int day = pickerView->selectedRowInComponent(2);
        m_days = DormDateWheel::days(AppClock::now().date().year(), m_months.value(row));
        pickerView->reloadComponent(2);
        // The row is kept where the new month has it and otherwise moved to the last day. With the
        // 31st chosen (row 30) and a month of 30 days, the bound is row 29, the 30th.
        pickerView->selectRow(qBound(0, day, int(m_days.size()) - 1), 2, false);
    }
}

// Turns the wheels' rows into text for the value named by m_currentPickerKind and leaves the other
// values alone.
void TeacherDormitoryStartingCheckViewController::clickTheSureButton()
{
    hidePanel();
    const auto picked = [this](int component) {
        // A wheel that reports a negative row, meaning no selection, counts as standing on its
        // first row.
        return listOf(component).value(qMax(0, m_backView->picker()->selectedRowInComponent(component)));
    };
    // The pieces are joined in the layouts of kPubDateFormat and kPubMinuteFormat, because
    // clickSend parses the texts whether they come from a wheel or from the clock.
    switch (m_currentPickerKind) {
    case SignDate: m_strBeginTimeNum = QStringLiteral("%1-%2-%3").arg(picked(0), picked(1), picked(2)); break;
    case BeginTime: m_strBeginHourAndMinutes = picked(0) + QLatin1Char(':') + picked(1); break;
    default: m_strEndHourAndMinutes = picked(0) + QLatin1Char(':') + picked(1); break;
    }
    if (m_tableView) m_tableView->reloadData();
}

void TeacherDormitoryStartingCheckViewController::openRange()
{
    // Tested before the chooser is created, so that no controller is allocated with nowhere to
    // show it.
    if (!navigationController()) return;
    hidePanel();
    auto* range = new TeacherDormitoryScreenTheSignRangeDetailViewController;
    QPointer<TeacherDormitoryStartingCheckViewController> self(this);
    // The chooser holds this screen weakly; an answer that comes after the screen has gone is
    // dropped.
    range->blockArray = [self](const QList<ClassBO>& classes) {
        if (self) self->handBackClasses(classes);
    };
    range->setHidesBottomBarWhenPushed(true);
    showViewController(range, true);
}

// Replaces the former range instead of adding to it. An empty answer also clears the ids an edit
// started with, so clickSend then refuses until classes are chosen again.
void TeacherDormitoryStartingCheckViewController::handBackClasses(const QList<ClassBO>& classes)
{
    m_arrBlockCell = classes;
    m_transArrayClassId = QJsonArray();
    if (classes.isEmpty()) {
        m_strXuanFanwei = kPubNoRange;
    } else {
        QStringList names;
        for (const ClassBO& c : classes) {
            // Ids and names are gathered in one pass and keep the same order and count: classes A
            // and B give the text "A,B" and two ids. A class without an id still takes its place,
            // as 0.
            m_transArrayClassId.append(c.classId.value_or(0));
            names << c.className.value_or(QString());
        }
        m_strXuanFanwei = names.join(QLatin1Char(','));
    }
    if (m_tableView) m_tableView->reloadData();
}

void TeacherDormitoryStartingCheckViewController::clickSend()
{
    if (m_sending) return;
    // The ids and classes decide, not m_strXuanFanwei, because that text may be just a prompt.
    const bool hasRange = !m_arrBlockCell.isEmpty() || (isEdit() && !m_transArrayClassId.isEmpty());
    if (!hasRange) {
        AlertUtil::alert(QStringLiteral("请选择签到范围"), this);
        return;
    }
    const QString begin = transStrSignBegin() + QStringLiteral(":00");
    const QString end = transStrSignEnd() + QStringLiteral(":00");
    const QDateTime beginAt = ServerTime::read(begin);
    const QDateTime endAt = ServerTime::read(end);
    // Both times lie on the same date, so a window across midnight is refused: 22:00 to 01:00
    // compares as an end before the start. Equal times and texts that do not read get the same
    // alert.
    if (!beginAt.isValid() || !endAt.isValid() || endAt <= beginAt) {
        AlertUtil::alert(QStringLiteral("起始时间晚于结束时间请重新设置"), this);
        return;
    }
    // Set before the request goes out, so that a callback arriving at once finds it set and can
    // clear it.
    m_sending = true;
    const ScreenSave save(this);
    // Taken once for the request and its answer, so the message shown matches the call that was
    // made.
    const bool edit = isEdit();
    const auto done = [this, save, edit] {
        // The callback holds a plain pointer to the screen, so this question has to come before
        // any member is touched.
        if (!save.isLive()) return;
        m_sending = false;
        // Optional for the opener, hence the test. It runs before the success message and the
        // leave.
        if (blockRelaod) blockRelaod();
        save.succeed(edit ? QStringLiteral("查寝活动信息修改完毕") : QStringLiteral("签到发起成功"), save.leave());
    };
    // A failure leaves every value in place, so that the teacher can send again.
    const auto failed = [this, save, edit](qint64, const QString& message) {
        // The flag is cleared in the callback handed to failWithAlert, not right here, so further
        // sends stay blocked until that callback runs.
        save.failWithAlert(edit ? QStringLiteral("查寝活动信息修改失败") : message, [this] { m_sending = false; });
    };
    const qint64 userId = WholeUserInfoService::getInstance().curUserId();
    // Both calls carry the same values; the edit adds rptSignDorId to say which check is changed.
    if (edit) {
        DormitoryServiceTool::shareSeverManager().leaderUpdateSignDormitoryWithUserId(
            userId, rptSignDorId, begin, end, m_strXuanFanwei, m_transArrayClassId, m_strBeginTimeNum, done, failed);
    } else {
        DormitoryServiceTool::shareSeverManager().leaderPublishSignDormitoryWithUserId(
            userId, begin, end, m_strXuanFanwei, m_transArrayClassId, m_strBeginTimeNum, done, failed);
    }
}

UITableViewCell* TeacherDormitoryStartingCheckViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryPubStartSignTableViewCell>(
        TeacherDormitoryPubStartSignTableViewCell::kIdentifier, indexPath);
    static const QString titles[4] = {QStringLiteral("签到日期"), QStringLiteral("开始时间"), QStringLiteral("结束时间"),
                                      QStringLiteral("签到范围")};
    // The order has to match titles and, for the first three, PickerKind, because
    // didSelectRowAtIndexPath passes the row number on as the kind.
    const QString values[4] = {m_strBeginTimeNum, m_strBeginHourAndMinutes, m_strEndHourAndMinutes, m_strXuanFanwei};
    const int row = qBound(0, indexPath.row, 3);
    cell->titleL()->setText(titles[row]);
    cell->titleTextL()->setText(values[row]);
    return cell;
}

void TeacherDormitoryStartingCheckViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row == 3) openRange();
    else openPicker(indexPath.row);
}

#include "moc_TeacherDormitoryStartingCheckViewController.cpp"
