#pragma once
// The student's own re-sign requests, titled "补签记录", in two tabs: course requests of the
// current term (first) and dormitory requests. A tab loads when it is chosen (a tap on the
// chosen tab loads it again, and a tab can be chosen while the other loads): the list empties at
// once and fills when the reply comes; the
// screen does not load again when it comes back into view. Only the newest tab's load counts:
// a reply for a tab that is no longer chosen is dropped. A failed load shows
// its message in an alert whose "确定" closes the screen; from the alert on the tabs refuse a tap and
// stay as they are. Rows only read: a tap does nothing.
#include "sign/resign/CourseReSignRecords.h"
#include "sign/resign/DormitoryReSignRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UITableView.h"

class UIButton;
class UITabStrip;

class StuAgainSignHistoryViewController : public BaseViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    Q_OBJECT
public:
    explicit StuAgainSignHistoryViewController(QObject* parent = nullptr);

    // The strip's choice: the course tab (left) or the dormitory tab.
    bool isCourseTab() const;
    UIButton* courseSignBtn() const;
    UIButton* dormitorySignBtn() const;
    UITableView* myTableView() const { return m_myTableView; }
    QWidget* lineOnT() const;
    const QList<StdHisCourseSignReDetail>& courseRows() const { return m_courseRows; }
    const QList<StdDorHisSignReDetail>& dormitoryRows() const { return m_dorRows; }
    int rowCount() const { return int(isCourseTab() ? m_courseRows.size() : m_dorRows.size()); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void showCourseSignClicked(UIButton* sender);
    void showDormitorySignClicked(UIButton* sender);
    void backButtonAboutSelfBar();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.01; }
    double heightForFooterInSection(UITableView*, int) override { return 0.01; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    void chooseTab(bool course);
    void loadCourseTab();
    void loadDormitoryTab();
    // A tab's load: over the list, the newest alone counts.
    ScreenLoad tabLoad();
    ScreenLoad::Failure tabFailureEnding(const ScreenLoad& load);
    void layoutViews();

    UITabStrip* m_strip = nullptr;   // course left, dormitory right
    UITableView* m_myTableView = nullptr;
    QList<StdHisCourseSignReDetail> m_courseRows;
    QList<StdDorHisSignReDetail> m_dorRows;
    bool m_closing = false;
};
