#pragma once
// What the group and friend notice lists share: a table screen over the messaging kit's store
// of one private conversation with a system account, newest notice first, one 78-point row
// each. What the list showed counts as read once it leaves the screen, whichever way (the left
// item "返回", a screen opened from a row and the way on from there, another tab): the
// conversation's unread count is cleared then, and only there. A drag that ends
// past the last row asks the kit for 10 older notices (after the oldest row, or from id 0 when
// the list is empty) until an answer of 9 or fewer ends paging for good (an empty answer
// changes nothing); a "custom_message" of the same conversation is taken in while the list is
// open (the base screen delivers it on the GUI thread, where the rows are touched only); the
// table is reloaded each time the screen is about to show, so that a request answered on the
// request screen shows its new state.
#include "foundation/ui/BaseTableViewController.h"
#include "platform/im/IMMessage.h"

class ProgressHUD;

class NotificationTableController : public BaseTableViewController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr double kRowHeight = 78;

    explicit NotificationTableController(QObject* parent = nullptr);

    // The system account whose conversation is listed, and the kit's conversation type (the
    // openers give 1, private).
    qint64 targetId() const { return m_targetId; }
    void setTargetId(qint64 value) { m_targetId = value; }
    uint conversationType() const { return m_conversationType; }
    void setConversationType(uint value) { m_conversationType = value; }
    // The notices shown, newest first; whether a drag past the end may fetch older ones.
    const QList<IMMessage>& messageArray() const { return m_messageArray; }
    bool hasMore() const { return m_hasMore; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    QStringList notificationNameArray() const override;
    void recvNotification(const Notification& notification) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override { return int(m_messageArray.size()); }
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return rowHeight(); }
    // Every row's height: 78 points, or what a list's rows need to hold their lines.
    virtual double rowHeight() const { return kRowHeight; }
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0.00001; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

    // The "返回" item's action: goes back (leaving marks the notices read, as every way out does).
    void goBack();
    // Asks for the page older than the last row (what a drag past the end does).
    void loadOlderPage();

protected:
    // How many notices the first load takes.
    virtual int firstPageSize() const { return kPageSize; }
    // The notices of a loaded page (first load or older page) to show, in their order.
    virtual QList<IMMessage> preprocessMessageArray(const QList<IMMessage>& page) { return page; }
    // A notice of this conversation arrived while the list is open: the list takes it in and
    // shows the top.
    virtual void receivedNotice(const IMMessage& message) = 0;
    QList<IMMessage>& rows() { return m_messageArray; }
    // The row's notice; none past the end (a row that went while its button was pressed).
    const IMMessage* messageAt(int row) const;
    QString targetText() const { return QString::number(m_targetId); }

private:
    qint64 m_targetId = 0;
    uint m_conversationType = 1;
    QList<IMMessage> m_messageArray;
    bool m_hasMore = true;
};
