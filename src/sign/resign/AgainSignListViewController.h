#pragma once
// The staff's lists of re-sign requests (a teacher's course requests, a counselor's dormitory
// requests; pending or handled), built once: each screen derives from AgainSignList<Row> and
// hands over what differs (its look, its request, its row cell, its quick agree and its detail).
//
// - The sort bar: "时间最早"/"时间最晚" opens a chooser of two 36-pt rows; choosing one (the order in
//   force too) closes it, sets the title and loads page 1.
// - Page 1 (pages of 10) on every appearance and after a sort choice, under the overlay where the
//   look says so; pull-down reloads page 1 quietly; scrolling to the end appends the next page.
//   The page number moves only when a page arrives, so a failed load-more asks the same page
//   again; `total` is never read, so load-more never ends. A reply to a list request that a
//   newer one replaced is dropped; a reply after the screen has gone is dropped.
// - "您当前无数据可供查看" shows, and the sort bar hides, exactly when the list is empty.
// - Quick agree (a row's agree button): sent at once under the overlay; success removes the
//   agreed request (found by its id in the list as it is then; nothing when a reload dropped it),
//   reloads and says "已同意,处理成功"; failure shows the toast and the row stays.
// - A row opens the kind's detail; "历史记录" (where the screen has it) the handled list; both
//   pushed with the tab bar hidden, and coming back reloads page 1.
// - A row without its request's id opens nothing and agrees to nothing: "返回数据格式错误".
//
//   class MyList : public AgainSignList<MyRow> {
//       MyList() : AgainSignList<MyRow>(look()) {}
//       void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, ServiceCall::Failure fail) override;
//       UIViewController* detailFor(qint64 reqId) override;
//       ...
//   };
#include "foundation/net/ServiceCall.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ListPager.h"
#include "foundation/ui/PagerControls.h"
#include "platform/ui/UITableView.h"
#include "sign/resign/AgainSignCells.h"

#include <QJsonValue>
#include <QPointer>
#include <functional>

class UIButton;
class UILabel;
class ProgressHUD;

class AgainSignListViewController : public BaseViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate,
                                    public ButtonAgreeSignDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 10;
    static constexpr int kSortBarHeight = 40;

    // What a failed first page does.
    enum class FirstPageFailure { Toast, AlertThenPop, Silent };
    struct Look {
        QString title;
        int rowHeight = 110;
        bool historyItem = false;              // the right item "历史记录"
        bool firstPageOverlay = true;
        FirstPageFailure firstPageFailure = FirstPageFailure::Toast;
        QString loadMoreOverlayText;           // empty: the overlay without text
        bool loadMoreFailureToast = true;      // false: a failure only hides the overlay
    };

    explicit AgainSignListViewController(const Look& look, QObject* parent = nullptr);

    const Look& look() const { return m_look; }
    bool isEarly() const { return m_isEarly; }
    bool isClickeBtn() const { return m_isClickeBtn; }
    // The last page shown (1 before the first).
    qint64 pageNum() const { return qMax(1, pager().pageNo()); }
    qint64 pageSize() const { return kPageSize; }
    qint64 orderType() const { return m_isEarly ? 1 : 2; }
    UIButton* chooseBtn() const { return m_chooseBtn; }
    UITableView* chooseTabView() const { return m_chooseTabView; }
    UITableView* myTableView() const { return m_myTableView; }
    QWidget* btnBackView() const { return m_btnBackView; }
    UILabel* warnLabel() const { return m_warnLabel; }
    // List replies handled so far (applied, dropped or failed): what a test waits on.
    int listReplies() const { return m_listReplies; }
    virtual int rowCount() const = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The sort button; a chooser row (0 earliest, 1 latest).
    void clickeChoosePaiXueWithTime();
    void chooseOrderRow(int row);
    // "历史记录"; the back item.
    void clickRightButSetBegin();
    void backButtonAboutSelfBar();
    // Page 1 by the look's first-page road; the pull-down; the load-more.
    void loadFirstPage();
    void makeTheTabDown();
    void makeTheTabUp();
    // A row's agree button.
    void chooseAgreeCell(UIButton* button) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.01; }
    double heightForFooterInSection(UITableView*, int) override { return 0.01; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    using Failure = ServiceCall::Failure;

    // Kept by AgainSignList<Row>: the pager of the rows, which asks for its pages by fetchRows.
    // The total is never read: the list pages on until a page brings nothing.
    static constexpr PagerCore::Rules kRules{int(kPageSize), 1, false};
    virtual PagerCore& pager() const = 0;
    void noteListReply() { ++m_listReplies; }
    virtual std::optional<qint64> reqIdAt(int row) const = 0;
    virtual void removeRowAt(int row) = 0;
    virtual void sendQuickAgree(int row, std::function<void()> done, Failure failed) = 0;
    virtual UITableViewCell* requestCell(UITableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual UIViewController* detailForRow(int row) = 0;
    // The kind's.
    virtual void registerRowCells(UITableView* tableView) = 0;
    virtual UIViewController* makeHistoryScreen() { return nullptr; }

private:
    enum class Road { First, Refresh, More };
    void load(Road road);
    // What the look asks of the pager's controls; what they leave to the screen.
    PagerControls::Look pagerLook() const;
    void pageEnded(const PagerCore::Outcome& outcome);
    void updateEmptyState();
    void setChooserOpen(bool open);
    void push(UIViewController* screen);

    Look m_look;
    bool m_isEarly = true;
    bool m_isClickeBtn = false;
    int m_listReplies = 0;
    QWidget* m_btnBackView = nullptr;
    UIButton* m_chooseBtn = nullptr;
    UITableView* m_chooseTabView = nullptr;
    UITableView* m_myTableView = nullptr;
    UILabel* m_warnLabel = nullptr;
};

// The rows of one kind: held here, in the server's order.
template <class Row>
class AgainSignList : public AgainSignListViewController {
public:
    using Rows = QList<Row>;
    using RowsSuccess = std::function<void(const Rows& rows)>;
    using JsonSuccess = std::function<void(const QJsonValue&)>;

    explicit AgainSignList(const Look& look, QObject* parent = nullptr) : AgainSignListViewController(look, parent)
    {
        QPointer<AgainSignListViewController> self(this);
        m_pager = new ListPager<Row>(
            [self](int page, typename ListPager<Row>::Ok ok, PagerCore::Fail fail) {
                auto* list = static_cast<AgainSignList<Row>*>(self.data());
                if (!list) return false;
                list->fetchRows(
                    page, list->isEarly(),
                    [self, ok](const Rows& rows) {
                        if (self) static_cast<AgainSignList<Row>*>(self.data())->noteListReply();
                        ok(rows);
                    },
                    [self, fail](qint64 code, const QString& message) {
                        if (self) static_cast<AgainSignList<Row>*>(self.data())->noteListReply();
                        fail(code, message);
                    });
                return true;
            },
            kRules, {}, this);
        // Back from a request's detail, the list shows that request again.
        m_pager->setRowKey([](const Row& row) { return row.reqId ? QVariant(*row.reqId) : QVariant(); });
    }

    const Rows& arrayData() const { return m_pager->rows(); }
    int rowCount() const override { return int(arrayData().size()); }

protected:
    // The kind's request of one page; `earliest` is the order in force.
    virtual void fetchRows(qint64 pageNo, bool earliest, RowsSuccess ok, Failure failed) = 0;
    // The kind's quick agree of the request `reqId` (the row's own); the lists without one never
    // show the button.
    virtual void agreeRow(const Row&, qint64 reqId, JsonSuccess ok, Failure failed) { failed(-1, QString()); }
    virtual UITableViewCell* cellForRow(UITableView* tableView, const NSIndexPath& indexPath, const Row& row) = 0;
    // The kind's detail of the request `reqId` (the row's own).
    virtual UIViewController* detailFor(qint64 reqId) = 0;

    PagerCore& pager() const override { return *m_pager; }
    std::optional<qint64> reqIdAt(int row) const override
    {
        return row >= 0 && row < rowCount() ? arrayData().at(row).reqId : std::nullopt;
    }
    void removeRowAt(int row) override { m_pager->removeAt(row); }
    void sendQuickAgree(int row, std::function<void()> done, Failure failed) override
    {
        const std::optional<qint64> reqId = reqIdAt(row);
        if (!reqId) return;
        agreeRow(arrayData().at(row), *reqId, [done](const QJsonValue&) { done(); }, std::move(failed));
    }
    UITableViewCell* requestCell(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        return cellForRow(tableView, indexPath, arrayData().at(indexPath.row));
    }
    UIViewController* detailForRow(int row) override
    {
        // A row without its request's id has no detail: none is made for an id 0.
        const std::optional<qint64> reqId = reqIdAt(row);
        return reqId ? detailFor(*reqId) : nullptr;
    }

private:
    ListPager<Row>* m_pager = nullptr;
};
