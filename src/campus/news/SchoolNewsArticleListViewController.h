#pragma once
// The articles of one news column, one page of the tab screen: the first page under the
// overlay, a pull-down refresh of page 1 and a load-more of the following pages, through the one
// pager (a load-more waits for page 1; the page number moves only with a page shown, so a failed
// load-more asks for the same page again; a reply that a newer request replaced is dropped).
// Each page is asked for on the next turn of the main queue. A failed refresh or load-more shows
// nothing and keeps the rows; a failed first page shows its toast. A refresh that shows or fails
// ends the overlay of the first page it replaced.
#include "campus/net/SchoolNewsModels.h"
#include "foundation/ui/ListPager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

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
    // The last page shown (1 before the first).
    qint64 pageNum() const;
    qint64 pageSize() const { return kPageSize; }
    const QList<SchoolNewsArticleListDetail>& arrayData() const;
    UITableView* myTableView() const { return m_myTableView; }

    // "yyyy-MM-dd HH:mm:ss" as "yyyy年MM月dd日"; empty when it does not read.
    static QString getTheWantTimeWith(const std::optional<QString>& time);

    void getTheArticleListData();
    void getDownPage();
    void getUPThePage();

    void viewDidLoad() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    std::optional<qint64> m_columnsId;
    ListPager<SchoolNewsArticleListDetail>* m_pager = nullptr;
    UITableView* m_myTableView = nullptr;
};
