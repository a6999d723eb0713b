#pragma once
// The articles of one news column, one page of the tab screen: the first page under the
// overlay, a pull-down refresh of page 1 and a load-more of the following pages. Each load sets
// its page numbers and starts its request on the next turn of the main queue. A failed refresh
// or load-more shows nothing and keeps the rows; a failed load-more keeps its page number, so
// the next one asks for the same page. A reply that a newer first page or refresh replaced is
// dropped.
#include "campus/net/SchoolNewsModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class ProgressHUD;

class SchoolNewsArticleListViewController : public UIViewController,
                                            public UITableViewDataSource,
                                            public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 10;

    explicit SchoolNewsArticleListViewController(QObject* parent = nullptr);
    ~SchoolNewsArticleListViewController() override;

    std::optional<qint64> columnsId() const { return m_columnsId; }
    void setColumnsId(std::optional<qint64> columnsId) { m_columnsId = columnsId; }
    qint64 pageNum() const { return m_pageNum; }
    qint64 pageSize() const { return m_pageSize; }
    const QList<SchoolNewsArticleListDetail>& arrayData() const { return m_arrayData; }
    const QList<SchoolNewsArticleListDetail>& arrayPerData() const { return m_arrayPerData; }
    UITableView* myTableView() const { return m_myTableView; }

    // "yyyy-MM-dd HH:mm:ss" as "yyyy年MM月dd日"; empty when it does not read.
    static QString getTheWantTimeWith(const std::optional<QString>& time);

    void getTheArticleListData();
    void getDownPage();
    void getUPThePage();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    std::optional<qint64> m_columnsId;
    qint64 m_pageNum = 1;
    qint64 m_pageSize = kPageSize;
    QList<SchoolNewsArticleListDetail> m_arrayData;
    QList<SchoolNewsArticleListDetail> m_arrayPerData;
    UITableView* m_myTableView = nullptr;
    // Raised by every first page and refresh: older replies of the list are dropped.
    quint64 m_generation = 0;
};
