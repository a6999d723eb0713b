#include "campus/notices/AllNotificationView.h"

#include "campus/CampusResources.h"
#include "campus/net/OtherHttpTool.h"
#include "campus/notices/NotificationCell.h"
#include "campus/notices/NotificationDetailController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/Palette.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace NoticeList {
// Section header and footer: none visible.
constexpr double kNoBand = 0.001;
constexpr double kEstimatedRowHeight = 60;
} // namespace NoticeList

AllNotificationView::AllNotificationView(QWidget* parent) : QWidget(parent) {}

AllNotificationView::~AllNotificationView() = default;

void AllNotificationView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_built) build();
}

void AllNotificationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_tableView) m_tableView->setGeometry(rect());
    if (m_emptyLabel) m_emptyLabel->setGeometry(rect());
}

void AllNotificationView::build()
{
    m_built = true;
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Palette::background());
    setPalette(pal);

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
    m_tableView->registerClass<NotificationCell>(NotificationCell::kReuseIdentifier);
    // A short list, or an empty one after a failed reset, can still be pulled.
    m_tableView->setAlwaysBounceVertical(true);
    m_tableView->setRefreshHeader([self] {
        if (self) self->refresh();
    });
    m_tableView->show();
    m_tableView->raise();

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

QList<NotificationBO> AllNotificationView::rowsOf(const GetNoticePageResult& result)
{
    return result.getNoticePage.rows.value_or(QList<NotificationBO>());
}

void AllNotificationView::readSessionValues()
{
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
    const quint64 generation = ++m_generation;
    m_curPageNo = kFirstPage;
    m_eachPageSize = kPageSize;
    m_hasMore = true;
    m_isLoading = false;
    // Emptied at once, so that no scroll or tap reaches a row the list no longer holds.
    m_notificationArray.clear();
    m_tableView->reloadData();
    m_tableView->endRefreshing();
    readSessionValues();

    if (m_hud) m_hud->hideAnimated(false);
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(this, true);
    m_hud = hud;
    m_isLoading = true;
    QPointer<AllNotificationView> self(this);
    QPointer<ProgressHUD> guard(hud);
    requestPage(
        m_curPageNo, m_eachPageSize,
        [self, generation, guard](const GetNoticePageResult& result) {
            if (guard) guard->hideAnimated(true);
            if (!self || generation != self->m_generation) return;
            self->takeFirstPage(rowsOf(result));
            self->m_isLoading = false;
        },
        [self, generation, guard](qint64, const QString& message) {
            if (!self || generation != self->m_generation) {
                if (guard) guard->hideAnimated(true);
                return;
            }
            if (guard) guard->showFailure(message);
            self->m_isLoading = false;
        });
}

void AllNotificationView::takeFirstPage(const QList<NotificationBO>& rows)
{
    if (rows.isEmpty()) {
        m_notificationArray.clear();
        m_tableView->reloadData();
        m_tableView->hide();
        m_emptyLabel->show();
        return;
    }
    m_tableView->show();
    m_emptyLabel->hide();
    ++m_curPageNo;
    m_hasMore = rows.size() == m_eachPageSize;
    m_notificationArray = rows;
    m_tableView->reloadData();
}

void AllNotificationView::refresh()
{
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    QPointer<AllNotificationView> self(this);
    // The page number changes only with a reply: a failed refresh keeps the list and its page.
    requestPage(
        kFirstPage, m_eachPageSize,
        [self, generation](const GetNoticePageResult& result) {
            if (!self || generation != self->m_generation) return;
            self->m_curPageNo = kFirstPage;
            self->takeFirstPage(rowsOf(result));
            self->m_isLoading = false;
            self->m_tableView->endRefreshing();
        },
        [self, generation](qint64, const QString&) {
            if (!self || generation != self->m_generation) return;
            self->m_isLoading = false;
            self->m_tableView->endRefreshing();
        });
}

void AllNotificationView::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != m_tableView) return;
    const bool atEnd = scrollView->contentOffset().y() + scrollView->height() >= scrollView->contentSize().height();
    if (atEnd && m_hasMore && !m_isLoading) loadMore();
}

void AllNotificationView::loadMore()
{
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    QPointer<AllNotificationView> self(this);
    requestPage(
        m_curPageNo, m_eachPageSize,
        [self, generation](const GetNoticePageResult& result) {
            if (!self || generation != self->m_generation) return;
            const QList<NotificationBO> rows = rowsOf(result);
            // A page without rows changes nothing: the next drag asks for the same page.
            if (!rows.isEmpty()) {
                ++self->m_curPageNo;
                self->m_hasMore = rows.size() == self->m_eachPageSize;
                self->m_notificationArray.append(rows);
                self->m_tableView->reloadData();
            }
            self->m_isLoading = false;
        },
        [self, generation](qint64, const QString&) {
            if (!self || generation != self->m_generation) return;
            self->m_isLoading = false;
        });
}

int AllNotificationView::numberOfRowsInSection(UITableView*, int)
{
    return int(m_notificationArray.size());
}

UITableViewCell* AllNotificationView::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<NotificationCell>(NotificationCell::kReuseIdentifier, indexPath);
    cell->setNotification(m_notificationArray.at(indexPath.row));
    return cell;
}

double AllNotificationView::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

double AllNotificationView::heightForHeaderInSection(UITableView*, int)
{
    return NoticeList::kNoBand;
}

double AllNotificationView::heightForFooterInSection(UITableView*, int)
{
    return NoticeList::kNoBand;
}

void AllNotificationView::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_notificationArray.size()) return;
    if (!m_viewController) return;
    auto* detail = new NotificationDetailController();
    detail->setNotification(m_notificationArray.at(indexPath.row));
    m_viewController->showViewController(detail, true);
}

void MyNotificationView::readSessionValues()
{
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
