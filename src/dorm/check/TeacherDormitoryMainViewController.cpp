/*
 * Runs a paged list of dormitory checks whose contents depend on one query object,
 * m_queryParaTrans. A change of mode, time order or filter writes that object first and then goes
 * through loadNewQuery(), which restarts the pager and asks for page 1; the pager's fetch function
 * reads the object when it runs, so that order matters. Two tables, the list and the mode
 * drop-down, share this controller as data source and delegate, and the table methods tell them
 * apart by pointer. Taps on a row's buttons arrive in choseTerm(), which finds the row again and
 * revokes or edits its check.
 */
#include "dorm/check/TeacherDormitoryMainViewController.h"

#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/TeacherDormitoryClassListViewController.h"
#include "dorm/check/TeacherDormitoryScreenDetailViewController.h"
#include "dorm/check/TeacherDormitoryStartingCheckViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// Both tables start one pixel below the strip, at y 41.
constexpr int kTchListStripHeight = 40;
const QString kTchListAll = QStringLiteral("全部");
const QString kTchListMine = QStringLiteral("我的发起");
const QString kTchListTime = QStringLiteral("时间排序");

QPixmap tchListArrow(bool up)
{
    return UIImage::imageNamed(up ? QStringLiteral("dormitory_up_jiantou") : QStringLiteral("dormitory_down_jiantou"));
}
} // namespace

TeacherDormitoryMainViewController::TeacherDormitoryMainViewController(QObject* parent) : UIViewController(parent)
{
    // The index is the mode: chooseMode() takes row 1 as the own checks, so the order here must
    // match it.
    m_arrayChooseAllOrMine = {kTchListAll, kTchListMine};
    // m_mine is still false here, so the first query holds userId alone.
    m_queryParaTrans = baseQuery();
    // The list never ends: past the last page a load-more brings no rows.
    m_pager = new ListPager<TeacherSignDorRowsDetail>(
        [this](int page, ListPager<TeacherSignDorRowsDetail>::Ok ok, PagerCore::Fail fail) {
            // The query is read from the member at each request, not captured, so later pages
            // carry whatever it holds by then. A reply without rows counts as an empty page.
            DormitoryServiceTool::shareSeverManager().leaderCkeackDormoryGetSignDormitoryListWithPageNo(
                page, kPageSize, m_queryParaTrans,
                [ok](const TeacherSignDorList& reply) { ok(reply.rows.value_or(QList<TeacherSignDorRowsDetail>())); },
                fail);
            return true;
        },
        PagerCore::Rules{int(kPageSize), 1, false}, {}, this);
    PagerControls::Look look;
    look.moreOverlay = true;
    look.moreFailure = PagerControls::Failure::Toast;
    look.emptyAlert = QStringLiteral("没有获取到数据");
    // The table is null for now; viewDidLoad() hands it over with setTable() once it is made.
    m_controls = new PagerControls(m_pager, this, nullptr, look);
}

// Reads m_mine, so the mode must be set before the call. The result carries neither the time order
// nor filter keys.
QJsonObject TeacherDormitoryMainViewController::baseQuery() const
{
    QJsonObject q{{"userId", WholeUserInfoService::getInstance().curUserId()}};
    if (m_mine) q.insert("myType", QStringLiteral("1"));
    return q;
}

void TeacherDormitoryMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("寝室签到"));
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(false);
    }
    // For callbacks held by other objects: once the controller is destroyed, self is null and they
    // do nothing.
    QPointer<TeacherDormitoryMainViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("发起"), [self] {
        if (self) self->clickPublishButton();
    }, this));

    m_tableView = ScreenTable::make(view(), UITableViewStyle::Plain, this, this);
    m_controls->setTable(m_tableView);
    // Both row types are registered up front, because a mode change switches between them on the
    // same table.
    m_tableView->registerClass<TeacherDormitoryMainTableViewCell>(TeacherDormitoryMainTableViewCell::kIdentifier);
    m_tableView->registerClass<TeacherDormitoryMinePageTableViewCell>(TeacherDormitoryMinePageTableViewCell::kIdentifier);
    m_tableView->setRefreshHeader([self] {
        if (self) self->refreshFirstPage();
    });
    m_tableView->setLoadMoreFooter([self] {
        if (self) self->loadMore();
    });

    // The strip: mode, time order, filter.
    m_strip = ViewUtil::panel(view(), Palette::panel());
    const auto stripButton = [this](const QString& title) {
        auto* b = new UIButton(title, m_strip);
        b->setTitleColor(Palette::textDark());
        b->setTitleFont(UIFont::systemFontOfSize(Palette::kFontBody));
        return b;
    };
    m_allButton = stripButton(kTchListAll);
    m_timeButton = stripButton(kTchListTime);
    m_screenButton = stripButton(QStringLiteral("筛选"));
    m_allButton->addTarget(this, [this] { clickAllButton(); });
    m_timeButton->addTarget(this, [this] { clickTimeButtonInOrder(); });
    m_screenButton->addTarget(this, [this] { clickScreenButton(); });

    m_chooseTable = new UITableView(UITableViewStyle::Plain, view());
    m_chooseTable->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_chooseTable->setScrollEnabled(false);
    m_chooseTable->registerClass<TeacherDormitoryMainAllOrMineTableViewCell>(
        TeacherDormitoryMainAllOrMineTableViewCell::kIdentifier);
    m_chooseTable->setDataSource(this);
    m_chooseTable->setDelegate(this);
    m_chooseTable->hide();
    updateStripButtons();
    // Places the widgets just made; a layout pass before this method would have returned at the
    // m_tableView check.
    viewWillLayoutSubviews();
}

void TeacherDormitoryMainViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    loadFirstPage();
}

void TeacherDormitoryMainViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, kTchListStripHeight);
    // The last button takes the remainder of the division: a width of 320 gives 106, 106 and 108.
    const int third = w / 3;
    m_allButton->setGeometry(0, 0, third, kTchListStripHeight);
    m_timeButton->setGeometry(third, 0, third, kTchListStripHeight);
    m_screenButton->setGeometry(2 * third, 0, w - 2 * third, kTchListStripHeight);
    m_tableView->setGeometry(0, kTchListStripHeight + 1, w, qMax(0, view()->height() - kTchListStripHeight - 1));
    // Lies over the left third of the list, under the mode button; two entries of 36 make it 72
    // high.
    m_chooseTable->setGeometry(0, kTchListStripHeight + 1, third,
                               int(m_arrayChooseAllOrMine.size() * TeacherDormitoryMainAllOrMineTableViewCell::kRowHeight));
    m_chooseTable->raise();
}

// Visibility itself is the record of the open state, with no separate flag. Before viewDidLoad()
// the pointer is null and the answer is false.
bool TeacherDormitoryMainViewController::isDropDownShown() const { return m_chooseTable && m_chooseTable->isVisible(); }

void TeacherDormitoryMainViewController::setDropDownShown(bool shown)
{
    if (!m_chooseTable) return;
    // Has to come before updateStripButtons(), which picks the mode button's arrow from the
    // table's visibility.
    m_chooseTable->setVisible(shown);
    if (shown) {
        m_chooseTable->raise();
        m_chooseTable->reloadData();
    }
    updateStripButtons();
}

void TeacherDormitoryMainViewController::updateStripButtons()
{
    // The strip's buttons are made together in viewDidLoad(), so testing one covers both that are
    // used here.
    if (!m_allButton) return;
    m_allButton->setTitle(m_mine ? kTchListMine : kTchListAll);
    m_allButton->setImage(tchListArrow(isDropDownShown()));
    m_timeButton->setImage(tchListArrow(m_timeOrder));
}

void TeacherDormitoryMainViewController::clickAllButton() { setDropDownShown(!isDropDownShown()); }

void TeacherDormitoryMainViewController::chooseMode(int row)
{
    // Row 1 means the own checks; any other value means all.
    m_mine = row == 1;
    // A new mode starts from a plain query: the filter and the time order go.
    m_timeOrder = false;
    // baseQuery() reads m_mine, so this must follow the assignment above.
    m_queryParaTrans = baseQuery();
    // Also redraws the strip's title and arrows, so m_mine and m_timeOrder need their new values
    // by now.
    setDropDownShown(false);
    loadNewQuery();
    // setDropDownShown() reloads the entries when opening, not when closing, so the highlighted
    // entry is renewed here.
    if (m_chooseTable) m_chooseTable->reloadData();
}

void TeacherDormitoryMainViewController::clickTimeButtonInOrder()
{
    m_timeOrder = !m_timeOrder;
    // Edits this one key in place, so the mode and filter keys stay. In the own mode {userId,
    // myType} becomes {userId, myType, timeSortType}, and the next tap takes the key out again.
    if (m_timeOrder) m_queryParaTrans.insert("timeSortType", QStringLiteral("1"));
    else m_queryParaTrans.remove("timeSortType");
    updateStripButtons();
    loadNewQuery();
}

void TeacherDormitoryMainViewController::clickScreenButton()
{
    if (!navigationController()) return;
    // Closed before leaving, so that it does not stand open on return.
    setDropDownShown(false);
    auto* filter = new TeacherDormitoryScreenDetailViewController;
    filter->setQueryParaDict(m_queryParaTrans);
    QPointer<TeacherDormitoryMainViewController> self(this);
    filter->blockDict = [self](const QJsonObject& query) {
        if (self) self->applyFilter(query);
    };
    filter->setHidesBottomBarWhenPushed(true);
    showViewController(filter, true);
}

void TeacherDormitoryMainViewController::applyFilter(const QJsonObject& query)
{
    // Nothing is merged: a key missing from the handed-back query is no longer sent.
    m_queryParaTrans = query;
    loadNewQuery();
}

void TeacherDormitoryMainViewController::clickPublishButton()
{
    if (!navigationController()) return;
    setDropDownShown(false);
    auto* publish = new TeacherDormitoryStartingCheckViewController;
    publish->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kPublish;
    QPointer<TeacherDormitoryMainViewController> self(this);
    // The query has not changed, so a plain page 1 load is enough, without the restart that
    // loadNewQuery() does.
    publish->blockRelaod = [self] {
        if (self) self->loadFirstPage();
    };
    publish->setHidesBottomBarWhenPushed(true);
    showViewController(publish, true);
}

// Opens the same screen as publishing, but in its edit state and filled in from the row. A value
// the record lacks goes over as 0 or an empty string.
void TeacherDormitoryMainViewController::openEditor(const TeacherSignDorRowsDetail& row)
{
    if (!navigationController()) return;
    auto* edit = new TeacherDormitoryStartingCheckViewController;
    edit->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kEdit;
    edit->rptSignDorId = row.rptSignDorId.value_or(0);
    edit->timeAgainBegin = row.beginTime.value_or(QString());
    edit->timeAgainEnd = row.endTime.value_or(QString());
    edit->strAgainFanwei = row.classRangeName.value_or(QString());
    edit->strAgainClassId = row.classRangId.value_or(QString());
    QPointer<TeacherDormitoryMainViewController> self(this);
    edit->blockRelaod = [self] {
        if (self) self->loadFirstPage();
    };
    edit->setHidesBottomBarWhenPushed(true);
    showViewController(edit, true);
}

// Callers change m_queryParaTrans first, since the page 1 request made here reads it.
void TeacherDormitoryMainViewController::loadNewQuery()
{
    // The rows of the old query stay in view until the new page 1, but are no longer paged on.
    m_pager->restart();
    loadFirstPage();
}

void TeacherDormitoryMainViewController::loadFirstPage()
{
    // Without a loaded view nothing is requested; a query set by then is kept and goes out with
    // the load in viewWillAppear().
    if (!isViewLoaded()) return;
    m_pager->firstLoad();
}

void TeacherDormitoryMainViewController::refreshFirstPage()
{
    m_pager->refresh();
}

void TeacherDormitoryMainViewController::loadMore()
{
    m_pager->loadMore();
}

// Turns a tapped button back into its check: climbs the parent widgets to the enclosing cell, then
// asks the table for that cell's index. Cells are reused for other rows, so the position is looked
// up at the moment of the tap and not stored in the button.
void TeacherDormitoryMainViewController::choseTerm(UIButton* sender)
{
    if (!m_tableView || !sender) return;
    QWidget* w = sender;
    while (w && !qobject_cast<UITableViewCell*>(w)) w = w->parentWidget();
    const auto ip = m_tableView->indexPathForCell(qobject_cast<UITableViewCell*>(w));
    // No index, or one outside the rows now held, ends the tap here without a request.
    if (!ip || ip->row < 0 || ip->row >= arrayData().size()) return;
    // A copy, not a reference into the pager's list, whose rows a reload replaces.
    const TeacherSignDorRowsDetail row = arrayData().at(ip->row);
    m_rptSignDorIdDele = row.rptSignDorId.value_or(0);
    // A button without this property gives 0, which matches neither tag.
    const int tag = sender->property("tag").toInt();
    if (tag == TeacherDormitoryMinePageTableViewCell::kRevokeTag) revoke(m_rptSignDorIdDele);
    else if (tag == TeacherDormitoryMinePageTableViewCell::kEditTag) openEditor(row);
}

// No row is removed locally: on success the reloaded page 1 brings the list up to date, and on
// failure the rows stay and the message is shown. Both callbacks check self, as the reply may come
// after the screen is gone.
void TeacherDormitoryMainViewController::revoke(qint64 rptSignDorId)
{
    QPointer<TeacherDormitoryMainViewController> self(this);
    DormitoryServiceTool::shareSeverManager().leaderDeleteSignDormitoryWithUserId(
        WholeUserInfoService::getInstance().curUserId(), rptSignDorId,
        [self] {
            if (!self) return;
            self->loadFirstPage();
            AlertUtil::alert(QStringLiteral("寝室签到撤销成功"), self);
        },
        [self](qint64, const QString& message) {
            if (self) AlertUtil::alert(message, self);
        });
}

int TeacherDormitoryMainViewController::numberOfRowsInSection(UITableView* tableView, int)
{
    if (tableView == m_chooseTable) return int(m_arrayChooseAllOrMine.size());
    return int(arrayData().size());
}

UITableViewCell* TeacherDormitoryMainViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    if (tableView == m_chooseTable) {
        auto* cell = tableView->dequeueReusableCell<TeacherDormitoryMainAllOrMineTableViewCell>(
            TeacherDormitoryMainAllOrMineTableViewCell::kIdentifier, indexPath);
        cell->titleTextLabel()->setText(m_arrayChooseAllOrMine.value(indexPath.row));
        // True for the entry of the current mode. With m_mine false, row 0 gives false == false
        // and gets the theme colour, while row 1 gives true == false and stays dark.
        cell->titleTextLabel()->setTextColor((indexPath.row == 1) == m_mine ? Palette::theme() : Palette::textDark());
        return cell;
    }
    // value() gives a default record for an index past the end, so a cell asked for too late is
    // drawn from that instead of reading out of range.
    const TeacherSignDorRowsDetail row = arrayData().value(indexPath.row);
    if (!m_mine) {
        auto* cell = tableView->dequeueReusableCell<TeacherDormitoryMainTableViewCell>(
            TeacherDormitoryMainTableViewCell::kIdentifier, indexPath);
        cell->setCheck(row);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<TeacherDormitoryMinePageTableViewCell>(
        TeacherDormitoryMinePageTableViewCell::kIdentifier, indexPath);
    cell->setCheck(row);
    // A missing status compares unequal, so such a row counts as not ended and its buttons keep
    // their delegate.
    const bool ended = row.dorStatus == DormCheckState::kEnded;
    cell->setEnded(ended);
    // Set on every pass, to null as well, since a reused cell still carries the delegate of the
    // row it showed before.
    cell->delegate = ended ? nullptr : this;
    return cell;
}

// Must follow the same m_mine choice as cellForRowAtIndexPath(): the own row's 219 is the plain
// row's 171 plus the 48 of its button strip.
double TeacherDormitoryMainViewController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&)
{
    if (tableView == m_chooseTable) return TeacherDormitoryMainAllOrMineTableViewCell::kRowHeight;
    return m_mine ? TeacherDormitoryMinePageTableViewCell::kRowHeight : TeacherDormitoryMainTableViewCell::kRowHeight;
}

void TeacherDormitoryMainViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (tableView == m_chooseTable) {
        // The drop-down's row number is the mode; the return keeps it from being taken for an
        // index into the checks.
        chooseMode(indexPath.row);
        return;
    }
    if (indexPath.row < 0 || indexPath.row >= arrayData().size() || !navigationController()) return;
    setDropDownShown(false);
    auto* results = new TeacherDormitoryClassListViewController;
    results->rptSignDorId = arrayData().at(indexPath.row).rptSignDorId.value_or(0);
    results->setHidesBottomBarWhenPushed(true);
    showViewController(results, true);
}

#include "moc_TeacherDormitoryMainViewController.cpp"
