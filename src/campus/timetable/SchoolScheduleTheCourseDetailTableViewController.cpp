/*
 * Shows one lesson as a table of five detail rows and a second section with a single placeholder
 * row. The lesson carries only the id of its place, so viewDidLoad builds the table first and then
 * looks the name up among the school's places; the answer stores the name and reloads the rows.
 * setCourseBO neither reloads the table nor repeats the lookup, so the lesson has to be set before
 * the view loads. The row texts come from the static helpers, which give an empty text when a
 * value is missing or unreadable.
 */
#include "campus/timetable/SchoolScheduleTheCourseDetailTableViewController.h"

#include "campus/CampusResources.h"
#include "campus/timetable/SchoolScheduleTheCourseDetailTableViewCell.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QDateTime>
#include <memory>

namespace CourseDetailMetrics {
constexpr double kRowHeight = 43;
constexpr double kHeaderHeight = 43;
constexpr double kNoBand = 0.00001;
// These fit inside the header's 43: the label ends at 8 + 21 = 29, and the line, 1 high, lies at
// 35. A change to one has to respect the others.
constexpr int kHeaderSide = 15;
constexpr int kHeaderLabelTop = 8;
constexpr int kHeaderLabelHeight = 21;
constexpr int kHeaderLineTop = 35;
} // namespace CourseDetailMetrics

namespace {
struct CourseDetailRow {
    const char* title;
    const char* icon;
};
// The order is tied to the switch in cellForRowAtIndexPath: a row moved here shows another row's
// value unless its case moves too. The row count is taken from this table, so a row added without
// a case appears with an empty value.
const CourseDetailRow kCourseDetailRows[] = {
    {"课程名称", "keBiao_keCheng"}, {"授课教师", "keBiao_per"}, {"上课时间", "keBiao_time"},
    {"上课地点", "keBiao_address"}, {"上课节点", "keBiao_num"},
};
} // namespace

SchoolScheduleTheCourseDetailTableViewController::SchoolScheduleTheCourseDetailTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

SchoolScheduleTheCourseDetailTableViewController::~SchoolScheduleTheCourseDetailTableViewController() = default;

QString SchoolScheduleTheCourseDetailTableViewController::getTheWeekNameWithId(std::optional<qint64> weekId)
{
    static const QStringList names{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                   QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                   QStringLiteral("星期日")};
    // The range is checked before the lookup because QList::at needs a valid index. Id 7 reads
    // index 6; 0, 8 or a missing id give the empty text.
    if (!weekId || *weekId < 1 || *weekId > names.size()) return QString();
    return names.at(*weekId - 1);
}

QString SchoolScheduleTheCourseDetailTableViewController::getTheWantTimeWithTimeBegin(
    const std::optional<QString>& begin, const std::optional<QString>& end)
{
    const QDateTime from = ServerTime::read(begin);
    const QDateTime to = ServerTime::read(end);
    if (!from.isValid() || !to.isValid()) return QString();
    // The date is taken from the begin alone. A lesson from 08:00 to 09:40 shows its date followed
    // by "08:00-09:40"; an end on another day would show only its clock time.
    return QStringLiteral("%1 %2-%3").arg(from.toString(QStringLiteral("yyyy年MM月dd日")),
                                          from.toString(QStringLiteral("HH:mm")), to.toString(QStringLiteral("HH:mm")));
}

QString SchoolScheduleTheCourseDetailTableViewController::placeText(const CourseBO& course, const QString& addressName)
{
    const QString classroom = course.classroomName.value_or(QString());
    // Without a place id the name passed in is ignored. With an id whose name is still unknown,
    // the name is empty and the row shows the classroom alone until the reload.
    if (!course.addressId) return classroom;
    return addressName + classroom;
}

void SchoolScheduleTheCourseDetailTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    CampusResources::ensureLoaded();
    // The table has to exist before the lookup below, since a cached answer runs the callback, and
    // its reloadData, while viewDidLoad is still running.
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setGeometry(view()->rect());
    m_tableView->setBackgroundColor(Palette::panelSeparator());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->registerClass<SchoolScheduleTheCourseDetailTableViewCell>(
        SchoolScheduleTheCourseDetailTableViewCell::kReuseIdentifier);
    m_tableView->show();
    // Called only after the table is created, as it also sets the table's separator style.
    setTheBackButThePage();

    const ScreenLoad load(*this, "上课地点");
    const auto user = WholeUserInfoService::getInstance().curUserInfo();
    // Without a user, or a user without a school, the lookup is still made, with school id 0.
    const qint64 schoolId = user ? user->userSchoolId.value_or(0) : 0;
    // A cached list answers before this returns, so the table is right at its first drawing.
    CommonCacheService::getInstance().getSchoolPosition(
        schoolId,
        load.done([this](const GetSchoolPositionsResult& result) {
            // An answer without a list counts as an empty one: no name is found, and the place row
            // keeps the classroom alone.
            const QList<Location> places = result.addressList.value_or(QList<Location>());
            // Two empty optionals compare equal, so a lesson without an id is kept away from the
            // comparison below. Among places with the same id the first one gives the name, even
            // if that name is empty.
            if (m_courseBO.addressId) {
                for (const Location& place : places) {
                    if (place.addressId == m_courseBO.addressId) {
                        m_addressName = place.addressName.value_or(QString());
                        break;
                    }
                }
            }
            m_tableView->reloadData();
        }),
        load.toastThenLeave());
}

void SchoolScheduleTheCourseDetailTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The check lets a layout pass that comes before viewDidLoad has made the table go by without
    // effect.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void SchoolScheduleTheCourseDetailTableViewController::setTheBackButThePage()
{
    // The button's action may outlive this screen; the QPointer turns null when the screen is
    // destroyed, and a late tap then does nothing.
    QPointer<SchoolScheduleTheCourseDetailTableViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->backButtonAboutSelfBar();
    }));
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
}

void SchoolScheduleTheCourseDetailTableViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

int SchoolScheduleTheCourseDetailTableViewController::numberOfSectionsInTableView(UITableView*)
{
    return 2;
}

int SchoolScheduleTheCourseDetailTableViewController::numberOfRowsInSection(UITableView*, int section)
{
    return section == 0 ? int(std::size(kCourseDetailRows)) : 1;
}

UITableViewCell* SchoolScheduleTheCourseDetailTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                         const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SchoolScheduleTheCourseDetailTableViewCell>(
        SchoolScheduleTheCourseDetailTableViewCell::kReuseIdentifier, indexPath);
    // The second section has no data behind it. The empty icon name hides the icon, so the title
    // moves to the card's left margin.
    if (indexPath.section != 0) {
        cell->setRow(QString(), QStringLiteral("暂无"), QString());
        return cell;
    }
    // The bound protects only the table of titles and icons. The switch uses the row as given, so
    // a row past the last would show the last title and icon with an empty value.
    const CourseDetailRow& row = kCourseDetailRows[qBound(0, indexPath.row, int(std::size(kCourseDetailRows)) - 1)];
    QString value;
    switch (indexPath.row) {
    case 0: value = m_courseBO.courseName.value_or(QString()); break;
    case 1: value = m_courseBO.tchName.value_or(QString()); break;
    case 2: value = getTheWantTimeWithTimeBegin(m_courseBO.beginTime, m_courseBO.endTime); break;
    // The name is empty until the lookup has answered; the reload then brings this line round
    // again with the name filled in.
    case 3: value = placeText(m_courseBO, m_addressName); break;
    case 4: value = getTheWeekNameWithId(m_courseBO.weekId); break;
    default: break;
    }
    cell->setRow(QString::fromLatin1(row.icon), QString::fromUtf8(row.title), value);
    return cell;
}

double SchoolScheduleTheCourseDetailTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return CourseDetailMetrics::kRowHeight;
}

double SchoolScheduleTheCourseDetailTableViewController::heightForHeaderInSection(UITableView*, int)
{
    return CourseDetailMetrics::kHeaderHeight;
}

double SchoolScheduleTheCourseDetailTableViewController::heightForFooterInSection(UITableView*, int)
{
    return CourseDetailMetrics::kNoBand;
}

QWidget* SchoolScheduleTheCourseDetailTableViewController::viewForHeaderInSection(UITableView* tableView, int section)
{
    using namespace CourseDetailMetrics;
    const int width = view()->width();
    // A new header is built without a parent on every call and handed to the table. Its label and
    // line get fixed widths from the view's width at that moment: 360 gives 360 - 2 * 15 = 330.
    // Nothing in this class adjusts them when the view is resized later.
    QWidget* header = ViewUtil::panel(nullptr, Palette::panel());
    header->resize(width, int(kHeaderHeight));
    auto* label = new UILabel(header);
    label->setFont(Palette::font(Palette::kFontBody));
    label->setTextColor(Palette::textDark());
    label->setText(section == 0 ? QStringLiteral("课程详情") : QStringLiteral("课程介绍"));
    label->setGeometry(kHeaderSide, kHeaderLabelTop, width - 2 * kHeaderSide, kHeaderLabelHeight);
    QWidget* line = ViewUtil::panel(header, Palette::panelSeparator());
    line->setGeometry(kHeaderSide, kHeaderLineTop, width - 2 * kHeaderSide, 1);
    Q_UNUSED(tableView);
    return header;
}

bool SchoolScheduleTheCourseDetailTableViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return false;
}

#include "moc_SchoolScheduleTheCourseDetailTableViewController.cpp"
