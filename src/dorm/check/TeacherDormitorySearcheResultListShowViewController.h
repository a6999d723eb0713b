#pragma once
// "搜索结果": every class of the school tree (academy, grade, major order), narrowed as the
// teacher types by a case-insensitive "contains" on the name (an empty text lists all). The
// search key loads the tree again, then narrows; "取消" goes back; a class opens its students
// in the check.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <functional>

class TeacherDormitorySearcheResultListShowViewController : public BaseViewController,
                                                            public UITableViewDataSource,
                                                            public UITableViewDelegate,
                                                            public UISearchBarDelegate {
    Q_OBJECT
public:
    explicit TeacherDormitorySearcheResultListShowViewController(QObject* parent = nullptr);

    qint64 rptSignDorId = 0;

    const QList<ClassBO>& showArray() const { return m_showArray; }
    const QList<ClassBO>& arraySourceData() const { return m_arraySourceData; }
    UISearchBar* searchBar() const { return m_searchBar; }
    UITableView* myTableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void searchBarTextDidBeginEditing(UISearchBar* searchBar) override;
    void searchBarTextDidChange(UISearchBar* searchBar, const QString& searchText) override;
    void searchBarSearchButtonClicked(UISearchBar* searchBar) override;
    void searchBarCancelButtonClicked(UISearchBar* searchBar) override;

    int numberOfRowsInSection(UITableView*, int) override { return int(m_arraySourceData.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 44; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void loadTree(std::function<void()> then);
    void filter(const QString& text);

    QList<ClassBO> m_showArray;
    QList<ClassBO> m_showLocationArr;
    QList<ClassBO> m_arraySourceData;
    QWidget* m_strip = nullptr;
    QPointer<UISearchBar> m_searchBar;
    QPointer<UITableView> m_tableView;
};
