/*
 * Shows the students of one class in a check and lets a teacher change a student's state. One
 * request loads the list into m_students, and the tabs only filter it in memory. A tapped row
 * stores its entry id, the popup menu stores the new state, and the update sends both; on success
 * the list is loaded afresh. rptSignDorId and classId must be set before the view loads, because
 * loading sends them straight away.
 */
#include "dorm/check/TeacherDormitoryCheckDetailViewController.h"

#include "dorm/check/DormitoryServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPopupMenu.h"
#include "platform/ui/UITabStrip.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// Tab height and line height add up to 44 points, which is both the height of the strip and the
// top of the table.
constexpr int kDetailTabHeight = 42;
constexpr int kDetailLineHeight = 2;
const QString kDetailEmpty = QStringLiteral("没有获取到数据");
} // namespace

TeacherDormitoryCheckDetailTableViewCell::TeacherDormitoryCheckDetailTableViewCell(UITableViewCellStyle style,
                                                                                   const QString& reuseIdentifier,
                                                                                   QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    m_backVeiw = ViewUtil::panel(contentView(), Palette::panel());
    m_cellImgv = new UIImageView(UIImage::imageNamed(QStringLiteral("dormitory_sign_detail")), m_backVeiw);
    m_currentName = ViewUtil::label(m_backVeiw, Palette::kFontBody, Palette::textDark());
    m_className = ViewUtil::label(m_backVeiw, Palette::kFontDetail, Palette::textLight());
    m_signTimeL = ViewUtil::label(m_backVeiw, Palette::kFontDetail, Palette::textLight(), QStringLiteral("签到时间："));
    m_signTimeTextL = ViewUtil::label(m_backVeiw, Palette::kFontDetail, Palette::textLight());
}

// Both branches set text and colour, since a reused cell would otherwise keep the alarm colour of
// the student it showed before.
void TeacherDormitoryCheckDetailTableViewCell::setStudent(const TeacherSignDorStdDetail& student)
{
    m_currentName->setText(student.stdName.value_or(QString()));
    m_className->setText(student.className.value_or(QString()));
    // A missing time and an empty one are treated alike. The time text alone decides what is shown
    // here; signStatus is not consulted.
    const QString time = student.signDorTime.value_or(QString());
    if (time.isEmpty()) {
        m_signTimeTextL->setText(QStringLiteral("未签到"));
        m_signTimeTextL->setTextColor(Palette::alarm());
    } else {
        m_signTimeTextL->setText(time);
        m_signTimeTextL->setTextColor(Palette::textLight());
    }
}

void TeacherDormitoryCheckDetailTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The 6 points left free below the panel let the separator colour show as a gap between rows.
    m_backVeiw->setGeometry(0, 0, w, contentView()->height() - 6);
    m_cellImgv->setGeometry(Palette::kMargin, 15, 44, 44);
    // The text column begins 12 points after the 44-point picture. Its lines sit at 12, 36 and 54
    // with heights of 22, 16 and 16, which leaves 2 points between them.
    const int x = Palette::kMargin + 44 + 12;
    m_currentName->setGeometry(x, 12, w - x - Palette::kMargin, 22);
    m_className->setGeometry(x, 36, w - x - Palette::kMargin, 16);
    m_signTimeL->setGeometry(x, 54, 66, 16);
    // Starts right after the 66-point caption, and its width gives up the same 66 points to keep
    // the right margin.
    m_signTimeTextL->setGeometry(x + 66, 54, w - x - 66 - Palette::kMargin, 16);
}

TeacherDormitoryCheckDetailViewController::TeacherDormitoryCheckDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void TeacherDormitoryCheckDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    m_strip = new UITabStrip({QStringLiteral("应签到"), QStringLiteral("已签到"), QStringLiteral("未签到"), QStringLiteral("请假")},
                             ViewUtil::tabStripWithRowAndLine(kDetailTabHeight, kDetailLineHeight), view());
    connect(m_strip, &UITabStrip::tabTapped, this, &TeacherDormitoryCheckDetailViewController::clickTab);
    m_tableView = ScreenTable::make(view(), UITableViewStyle::Plain, this, this);
    // The cell class has to be registered before the table asks for its first row, because
    // cellForRowAtIndexPath dequeues by this identifier.
    m_tableView->registerClass<TeacherDormitoryCheckDetailTableViewCell>(TeacherDormitoryCheckDetailTableViewCell::kIdentifier);
    // Called by hand so that strip and table have their sizes before the first tab is selected.
    viewWillLayoutSubviews();
    // Needs both views: chooseLine uses the strip without a null test. There is no animation, as
    // the mark has no earlier tab to come from.
    chooseLine(Total, false);

    QPointer<TeacherDormitoryCheckDetailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("签到详情"));
    // Set before the request below, which sends it immediately. All states are fetched so that
    // every tab can be filled from this one reply.
    m_signStatus = DormSignState::kAll;
    getTheDataFromDormitorySeverWith([self] {
        if (self && self->m_tableView) self->m_tableView->reloadData();
    });
}

void TeacherDormitoryCheckDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // Layout can run before viewDidLoad has built the views. The strip is created before the
    // table, so this one test covers both.
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, kDetailTabHeight + kDetailLineHeight);
    // A view lower than the strip would give a negative height: 40 - 42 - 2 = -4 becomes 0.
    m_tableView->setGeometry(0, kDetailTabHeight + kDetailLineHeight, w,
                             qMax(0, view()->height() - kDetailTabHeight - kDetailLineHeight));
}

UIButton* TeacherDormitoryCheckDetailViewController::tabButton(int tab) const
{
    // Gives null until the view has loaded, so callers have to test the result.
    return m_strip ? m_strip->button(tab) : nullptr;
}

QWidget* TeacherDormitoryCheckDetailViewController::lineOnT() const { return m_strip ? m_strip->mark() : nullptr; }

int TeacherDormitoryCheckDetailViewController::clickType() const { return m_strip ? m_strip->selectedIndex() : Total; }

// Replaces the whole list with the reply and redraws, then runs the optional callback, and only
// after that tests for an empty tab. The callback may select a tab, so the test has to see the
// final choice.
void TeacherDormitoryCheckDetailViewController::getTheDataFromDormitorySeverWith(std::function<void()> then)
{
    const ScreenLoad load(*this, "签到详情");
    DormitoryServiceTool::shareSeverManager().leaderGetSignDormitoryStdListWithUserId(
        WholeUserInfoService::getInstance().curUserId(), rptSignDorId, classId, m_signStatus,
        load.done([this, then](const TeacherSignDorStdList& list) {
            // A reply without a list counts as an empty one, so students from an earlier load do
            // not linger.
            m_students = list.signDorStdList.value_or(QList<TeacherSignDorStdDetail>());
            // The rows are those of the tab chosen now, which a tap may have changed while the
            // reply was on its way.
            if (m_tableView) m_tableView->reloadData();
            if (then) then();
            // After a change its success alert may be up: this one waits for it.
            if (arrayDataSource().isEmpty()) AlertUtil::alert(kDetailEmpty, this);
        }),
        load.alertThenLeave());
}

// Returns a new list in the order of the reply. The row index of a filtered tab is therefore valid
// only for that tab's list, not for m_students.
QList<TeacherSignDorStdDetail> TeacherDormitoryCheckDetailViewController::studentsOf(int tab) const
{
    if (tab == Total) return m_students;
    // A state outside 0-2 shows only under "应签到".
    const qint64 state = tab == Sign ? DormSignState::kSigned : tab == UnSign ? DormSignState::kNotSigned : DormSignState::kLeave;
    // A student without a state is compared as -1, which matches none of the three states, and so
    // appears under the first tab only.
    QList<TeacherSignDorStdDetail> students;
    for (const TeacherSignDorStdDetail& s : m_students)
        if (s.signStatus.value_or(-1) == state) students << s;
    return students;
}

void TeacherDormitoryCheckDetailViewController::chooseLine(int tab, bool animated)
{
    // The selection comes first because the rows depend on the selected tab; reloading earlier
    // would draw the rows of the old one.
    m_strip->setSelectedIndex(tab, animated);
    if (m_tableView) m_tableView->reloadDataFromTop();
}

void TeacherDormitoryCheckDetailViewController::clickTab(int tab)
{
    // Indexes outside the four tabs are ignored before they can reach the strip.
    if (tab < Total || tab > Leave) return;
    chooseLine(tab, true);
    // No request is made on a tap, so an empty tab can be reported at once from the list already
    // held.
    if (arrayDataSource().isEmpty()) AlertUtil::alert(kDetailEmpty, this);
}

void TeacherDormitoryCheckDetailViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Done before the range test, so the highlight goes away even when the row is then rejected.
    tableView->deselectRowAtIndexPath(indexPath, false);
    const QList<TeacherSignDorStdDetail> rows = arrayDataSource();
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return;
    // Keeps the entry's id instead of the row number: the list may be reloaded while the menu is
    // open, and the same row could then belong to another student.
    m_tappedSignDorId = rows.at(indexPath.row).signDorId.value_or(0);
    // The menu goes over the navigation controller's view when there is one, so its position has
    // to be converted to that view below.
    QWidget* over = navigationController() ? navigationController()->view() : view();
    // Points at the row's right part, just under its top: 140 by 60 points.
    const QRectF content = tableView->rectForRowAtIndexPath(indexPath);
    // The scroll offset turns a content position into a visible one. With a right edge of 375, a
    // row top of 200 and an offset of 150, the point in the table is (375, 50); the 44-point strip
    // makes it (375, 94) in the view, and the menu's rectangle then starts at (235, 154).
    const QPoint rowTop = tableView->mapTo(view(), QPoint(int(content.right()), int(content.top() - tableView->contentOffset().y())));
    const QPoint at = view()->mapTo(over, QPoint(rowTop.x() - 140, rowTop.y() + 60));
    QPointer<TeacherDormitoryCheckDetailViewController> self(this);
    // Builds one handler per menu entry, each with its own copy of the state code. The guarded
    // pointer covers a menu that is still open when the screen is gone.
    const auto choose = [self](qint64 code) {
        return [self, code] {
            if (self) self->chooseState(code);
        };
    };
    UIPopupMenu::showMenuInView(over, QRect(at, QSize(140, 60)),
                                {{UIImage::imageNamed(QStringLiteral("dormitory_sign_qingJia")), QStringLiteral("请假"),
                                  Palette::textLight(), choose(DormSignState::kLeave)},
                                 {UIImage::imageNamed(QStringLiteral("dormitory_sign_unSign")), QStringLiteral("未签到"),
                                  Palette::alarm(), choose(DormSignState::kNotSigned)},
                                 {UIImage::imageNamed(QStringLiteral("dormitory_sign_sign")), QStringLiteral("已签到"),
                                  Palette::theme(), choose(DormSignState::kSigned)}},
                                Qt::white);
}

void TeacherDormitoryCheckDetailViewController::chooseState(qint64 signStatus)
{
    // Must be stored before the update is sent, which reads the state from this field and not from
    // a parameter.
    m_signDorChooseStatus = signStatus;
    updateTheDorSignState();
}

void TeacherDormitoryCheckDetailViewController::updateTheDorSignState()
{
    // The reply may arrive after the screen has been closed, so both callbacks test this pointer
    // before they touch it.
    QPointer<TeacherDormitoryCheckDetailViewController> self(this);
    DormitoryServiceTool::shareSeverManager().leaderUpdateStdSignDormitoryWithUserId(
        WholeUserInfoService::getInstance().curUserId(), m_tappedSignDorId, m_signDorChooseStatus,
        [self] {
            if (!self) return;
            AlertUtil::alert(QStringLiteral("签到状态修改成功"), self);
            // The list is fetched again because the student may now belong under another tab. The
            // tab is read only when the reply is in, so a switch made in the meantime is kept.
            self->getTheDataFromDormitorySeverWith([self] {
                if (self) self->chooseLine(self->clickType(), false);
            });
        },
        [self](qint64, const QString& message) {
            // On failure m_students is left alone, and the rows still show the state from the last
            // load.
            if (self) AlertUtil::alert(message, self);
        });
}

UITableViewCell* TeacherDormitoryCheckDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                 const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryCheckDetailTableViewCell>(
        TeacherDormitoryCheckDetailTableViewCell::kIdentifier, indexPath);
    // The tab's list is filtered anew for each row. value() gives an empty student for an index
    // past the end, which draws blank names and "未签到" where at() would fail.
    cell->setStudent(arrayDataSource().value(indexPath.row));
    return cell;
}

#include "moc_TeacherDormitoryCheckDetailViewController.cpp"
