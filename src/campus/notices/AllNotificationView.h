#pragma once
// The list of every notice of the school, page by page; MyNotificationView lists the notices
// the user published. The two differ only in their server call, the user id they send and their
// empty text.
//
// A list builds itself, and asks for its first page, only when it is first shown: a tab never
// chosen asks nothing. A reset (first display, a tap on the empty text, the notification
// "refresh_notification_table") empties the list at once and asks for page 1 under the
// overlay; a pull on the table refreshes page 1 silently; a drag that ends at the end of the
// table asks for the next page while the last page was full. The paging is the one pager's: a
// load-more waits for page 1; a failed page is asked for again, while a page with fewer rows than
// a full one (none at all too) ends the paging until the next page 1; and the reply of a request
// that a newer one replaced changes nothing.
#include "campus/net/CampusModels.h"
#include "foundation/ui/ListPager.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <QWidget>

class UILabel;
class UIViewController;

inline const QString kRefreshNotificationTable = QStringLiteral("refresh_notification_table");

class AllNotificationView : public QWidget, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kFirstPage = 1;
    static constexpr qint64 kPageSize = 20;

    explicit AllNotificationView(QWidget* parent = nullptr);
    ~AllNotificationView() override;

    // The screen whose navigation stack the detail screen is pushed onto.
    void setViewController(UIViewController* viewController) { m_viewController = viewController; }
    UIViewController* viewController() const { return m_viewController; }

    // Reset and reload from page 1 under the overlay.
    void reInit();

    // What the list holds and where it stands.
    bool isBuilt() const { return m_built; }
    const QList<NotificationBO>& notificationArray() const { return m_pager->rows(); }
    // The page a load-more asks for.
    qint64 nextPageNo() const { return m_pager->pageNo() + 1; }
    bool hasMore() const { return m_pager->hasMore(); }
    bool isLoading() const { return m_pager->firstPageOnItsWay() || m_pager->loadMoreOnItsWay(); }
    UITableView* tableView() const { return m_tableView; }
    UILabel* emptyLabel() const { return m_emptyLabel; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

protected:
    using PageSuccess = std::function<void(const GetNoticePageResult&)>;
    using PageFailure = std::function<void(qint64 code, const QString& message)>;
    // The session values a reset takes again.
    virtual void readSessionValues();
    // Asks for one page of this list.
    virtual void requestPage(qint64 pageNo, qint64 pageSize, PageSuccess success, PageFailure failure);
    virtual QString emptyText() const;

    qint64 m_schoolId = 0;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    // Shows the table, or the empty text when a first page brought no rows.
    void firstPageEnded(const PagerCore::Outcome& o);

    QPointer<UIViewController> m_viewController;
    UITableView* m_tableView = nullptr;
    UILabel* m_emptyLabel = nullptr;
    ListPager<NotificationBO>* m_pager = nullptr;
    bool m_built = false;
};

// The notices the session's user published.
class MyNotificationView : public AllNotificationView {
    Q_OBJECT
public:
    explicit MyNotificationView(QWidget* parent = nullptr) : AllNotificationView(parent) {}
    qint64 userId() const { return m_userId; }

protected:
    void readSessionValues() override;
    void requestPage(qint64 pageNo, qint64 pageSize, PageSuccess success, PageFailure failure) override;
    QString emptyText() const override;

private:
    qint64 m_userId = 0;
};
