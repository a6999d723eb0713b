/*
 * Shows a paged list of notices in a table, with a label that takes the table's place when page 1
 * has no rows. The pager holds the rows and decides when to ask; its requests come back to the
 * virtual requestPage(), which is how MyNotificationView puts in its own server call. The first
 * show event runs build(), which makes the widgets and ends in reInit(), the one path that empties
 * the list, reads the session values again and loads page 1. Outcomes of page 1 reach
 * firstPageEnded(), which picks table or label.
 */
#include "campus/notices/AllNotificationView.h"

#include "campus/CampusResources.h"
#include "campus/net/OtherHttpTool.h"
#include "campus/notices/NotificationCell.h"
#include "campus/notices/NotificationDetailController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace NoticeList {
// Section header and footer: none visible.
constexpr double kNoBand = 0.001;
// A provisional height for rows not yet measured; the real one comes from automatic sizing.
constexpr double kEstimatedRowHeight = 60;
} // namespace NoticeList

AllNotificationView::AllNotificationView(QWidget* parent) : QWidget(parent)
{
    QPointer<AllNotificationView> self(this);
    // Made here and not in build(), because notificationArray(), hasMore() and the other getters
    // use it without a check even before the list is shown. The request function runs later, once
    // the object is complete, so its virtual call reaches a subclass's requestPage().
    m_pager = new ListPager<NotificationBO>(
        [self](int page, ListPager<NotificationBO>::Ok ok, PagerCore::Fail fail) {
            // False tells the pager that no request went out, as the view is gone.
            if (!self) return false;
            self->requestPage(
                page, kPageSize,
                [ok](const GetNoticePageResult& result) { ok(result.getNoticePage.rows.value_or(QList<NotificationBO>())); },
                fail);
            return true;
        },
        PagerCore::Rules{int(kPageSize), int(kFirstPage), true}, {}, this);
}

AllNotificationView::~AllNotificationView() = default;

void AllNotificationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event each time the view appears again, for example on a tab change; the
    // flag keeps the later ones from building or loading anew.
    if (!m_built) build();
}

void AllNotificationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can come before the first show, when neither child exists yet.
    if (m_tableView) m_tableView->setGeometry(rect());
    if (m_emptyLabel) m_emptyLabel->setGeometry(rect());
}

void AllNotificationView::build()
{
    // Set first, because reInit() at the end of this method returns at once while it is false.
    m_built = true;
    ViewUtil::setBackgroundColor(this, Palette::background());

    m_emptyLabel = new UILabel(this);
    m_emptyLabel->setFont(Palette::font(Palette::kFontBody));
    m_emptyLabel->setTextColor(Palette::textLight());
    m_emptyLabel->setTextAlignment(Qt::AlignCenter);
    m_emptyLabel->setBackgroundColor(Palette::background());
    m_emptyLabel->setText(emptyText());
    m_emptyLabel->setGeometry(rect());
    m_emptyLabel->hide();
    QPointer<AllNotificationView> self(this);
    CampusTap::attach(m_emptyLabel, [self] {
        if (self) self->reInit();
    });

    m_tableView = new UITableView(UITableViewStyle::Grouped, this);
    m_tableView->setGeometry(rect());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(NoticeList::kEstimatedRowHeight);
    m_tableView->setSectionHeaderHeight(NoticeList::kNoBand);
    m_tableView->setSectionFooterHeight(NoticeList::kNoBand);
    m_tableView->setSeparatorColor(Palette::separator());
    // Must come before the first row is asked for, as cellForRowAtIndexPath() dequeues by this
    // identifier.
    m_tableView->registerClass<NotificationCell>(NotificationCell::kReuseIdentifier);
    // A short list, or an empty one after a failed reset, can still be pulled.
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setRefreshHeader([self] {
        // Goes to refresh() and not reInit(): the rows are not cleared here and the session values
        // stay as they were at the last reset.
        if (self) self->m_pager->refresh();
    });
    // Page 1 under the overlay (a failure turns it into the toast); a pull and a load-more quietly.
    new PagerControls(m_pager, static_cast<QWidget*>(this), m_tableView, PagerControls::Look{},
                      [self](const PagerCore::Outcome& o) {
                          if (self) self->firstPageEnded(o);
                      });
    m_tableView->show();
    m_tableView->raise();

    // Comes last because it reloads the table, and because the controls above must be in place to
    // pass the outcome of page 1 to firstPageEnded().
    reInit();

    // For as long as the view lives; the centre forgets the owner when it is destroyed.
    NotificationCenter::defaultCenter().addObserver(this, kRefreshNotificationTable, [self](const Notification&) {
        if (!self) return;
        // Directly when posted on the GUI thread, else queued to it.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) self->reInit();
            },
            Qt::AutoConnection);
    });
}

void AllNotificationView::readSessionValues()
{
    // Read on a reset and then kept, so a pull and the following pages ask for the same school as
    // the page 1 before them, even if the session changes meanwhile.
    m_schoolId = AppSessionValues::getInstance().schoolId();
}

void AllNotificationView::requestPage(qint64 pageNo, qint64 pageSize, PageSuccess success, PageFailure failure)
{
    OtherHttpTool::getNotification(m_schoolId, pageNo, pageSize, std::move(success), std::move(failure));
}

QString AllNotificationView::emptyText() const
{
    return QStringLiteral("未发布任何通知");
}

void AllNotificationView::reInit()
{
    if (!m_built) return;   // a list that was never shown asks nothing
    // Emptied at once, so that no scroll or tap reaches a row the list no longer holds; what was
    // on its way (a pull, an older reset) ends now.
    m_pager->restart();
    // Rows go before reloadData(), since the table takes its row count from the pager.
    m_pager->clear();
    m_tableView->reloadData();
    // Must precede firstLoad(), whose request sends these values.
    readSessionValues();
    m_pager->firstLoad();
}

void AllNotificationView::firstPageEnded(const PagerCore::Outcome& o)
{
    // A load-more or a page 1 that was not shown leaves the visible widget alone. After a failed
    // retry from the empty text, the label therefore stays and can be tapped again.
    if (o.load == PagerCore::Load::More || o.end != PagerCore::End::Shown) return;
    // A first page without rows shows the empty text in place of the table.
    m_tableView->setVisible(o.brought > 0);
    // The opposite of the table's test: 0 rows show the label and hide the table, 3 rows do the
    // reverse.
    m_emptyLabel->setVisible(o.brought == 0);
}

void AllNotificationView::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != m_tableView) return;
    if (PagerCore::dragShowsEnd(scrollView->contentOffset().y(), scrollView->height(), scrollView->contentSize().height())) {
        m_pager->loadMore();
    }
}

int AllNotificationView::numberOfRowsInSection(UITableView*, int)
{
    return int(notificationArray().size());
}

UITableViewCell* AllNotificationView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<NotificationCell>(NotificationCell::kReuseIdentifier, indexPath);
    cell->setNotification(notificationArray().at(indexPath.row));
    return cell;
}

double AllNotificationView::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

double AllNotificationView::heightForHeaderInSection(UITableView*, int)
{
    // Same value as build() sets on the table, so both sources agree; the footer does likewise.
    return NoticeList::kNoBand;
}

double AllNotificationView::heightForFooterInSection(UITableView*, int)
{
    return NoticeList::kNoBand;
}

void AllNotificationView::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // The row is checked against the current rows, as a reset may have emptied the list since it
    // was drawn.
    if (indexPath.row < 0 || indexPath.row >= notificationArray().size()) return;
    // Null when no screen was set or it has been destroyed; the tap then only clears the
    // selection.
    if (!m_viewController) return;
    auto* detail = new NotificationDetailController();
    detail->setNotification(notificationArray().at(indexPath.row));
    m_viewController->showViewController(detail, true);
}

void MyNotificationView::readSessionValues()
{
    // The base call refreshes m_schoolId, which this list's request sends along with the user id.
    AllNotificationView::readSessionValues();
    m_userId = AppSessionValues::getInstance().curUserId();
}

void MyNotificationView::requestPage(qint64 pageNo, qint64 pageSize, PageSuccess success, PageFailure failure)
{
    OtherHttpTool::getMyNotification(m_schoolId, m_userId, pageNo, pageSize, std::move(success), std::move(failure));
}

QString MyNotificationView::emptyText() const
{
    return QStringLiteral("您未发布任何通知");
}

#include "moc_AllNotificationView.cpp"
