#pragma once
// The list of every notice of the school, page by page; MyNotificationView lists the notices
// the user published. The two differ only in their server call, the user id they send and their
// empty text.
//
// A list builds itself, and asks for its first page, only when it is first shown: a tab never
// chosen asks nothing. A reset (first display, a tap on the empty text, the notification
// "refresh_notification_table") empties the list at once and asks for page 1 under the
// overlay; a pull on the table refreshes page 1 silently; a drag that ends at the end of the
// table asks for the next page while the last page was full. Every request carries a
// generation: the reply of a request that a newer one replaced changes nothing.
#include "campus/net/CampusModels.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <QWidget>

class UILabel;
class UIViewController;
class ProgressHUD;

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
    const QList<NotificationBO>& notificationArray() const { return m_notificationArray; }
    qint64 curPageNo() const { return m_curPageNo; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_isLoading; }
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
    void refresh();
    void loadMore();
    // Shows the table with `rows` as its first page, or the empty text when there are none.
    void takeFirstPage(const QList<NotificationBO>& rows);
    static QList<NotificationBO> rowsOf(const GetNoticePageResult& result);

    QPointer<UIViewController> m_viewController;
    UITableView* m_tableView = nullptr;
    UILabel* m_emptyLabel = nullptr;
    QPointer<ProgressHUD> m_hud;
    QList<NotificationBO> m_notificationArray;
    qint64 m_curPageNo = kFirstPage;
    qint64 m_eachPageSize = kPageSize;
    bool m_hasMore = true;
    bool m_isLoading = false;
    bool m_built = false;
    quint64 m_generation = 0;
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
