#pragma once
// "教师详情": a teacher detail with ten sample rows (a portrait and as many stars as the row's
// index modulo 5); a tap opens a course list with nothing set. It loads nothing, and no
// screen of the app opens it. A plain screen (BaseViewController.h).
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class LeaderEvaluateSearchTeacherDetailViewController : public UIViewController,
                                                        public UITableViewDataSource,
                                                        public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 121;
    static constexpr int kRows = 10;

    explicit LeaderEvaluateSearchTeacherDetailViewController(QObject* parent = nullptr);
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView*, int) override { return kRows; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    UITableView* m_myTableView = nullptr;
};
