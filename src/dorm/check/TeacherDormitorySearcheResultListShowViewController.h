#pragma once
// "搜索结果": every class of the school tree (academy, grade, major order), narrowed as the
// teacher types by a case-insensitive "contains" on the name (an empty text lists all). The
// search key loads the tree again, then narrows; "取消" goes back; a class opens its students
// in the check. The shared search screen with a three-point strip over the bar, under the
// navigation bar with its title and back item.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/SearchBarScreen.h"

#include <functional>

class TeacherDormitorySearcheResultListShowViewController : public SearchBarScreen {
    Q_OBJECT
public:
    explicit TeacherDormitorySearcheResultListShowViewController(QObject* parent = nullptr);

    qint64 rptSignDorId = 0;

    const QList<ClassBO>& showArray() const { return m_showArray; }
    const QList<ClassBO>& arraySourceData() const { return m_arraySourceData; }
    UITableView* myTableView() const { return tableView(); }

    void viewDidLoad() override;

    void searchBarTextDidBeginEditing(UISearchBar* searchBar) override;
    void searchBarTextDidChange(UISearchBar* searchBar, const QString& searchText) override;

    int numberOfRowsInSection(UITableView*, int) override { return int(m_arraySourceData.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    QString placeholder() const override;
    // The search key: the tree again, then the typed text narrows it.
    void search(const QString& typed) override;

private:
    void loadTree(std::function<void()> then);
    void filter(const QString& text);

    QList<ClassBO> m_showArray;
    QList<ClassBO> m_showLocationArr;
    QList<ClassBO> m_arraySourceData;
};
