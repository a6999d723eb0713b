#pragma once
// The student's re-sign requests, titled "申请补签" (menu code 48): under a green header with
// today's date and weekday, the lessons the server offers for a course re-sign request and then
// the dormitory check signs it offers for a dormitory re-sign request, each with a re-sign
// button that opens the reason editor; the header's "补签记录" opens the history.
//
// Every appearance loads again: the lessons with the student's record id under the overlay,
// then, only after they came, the checks with the user's id; the rows change only when both
// came (a failure shows its toast and keeps the rows shown). Nothing is filtered: every item
// gets its button. A row is a lesson when its index is below the number of lessons shown.
// Without a student record nothing is asked and the list reads empty.
#include "sign/resign/CourseReSignRecords.h"
#include "coursesign/resign/StuAgainSignNowTableViewCell.h"
#include "sign/resign/DormitoryReSignRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

class ScreenLoad;
class UIButton;
class UILabel;

class StuAgainSignNowViewController : public BaseViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public ButtonJumpAgainSignDelegate {
    Q_OBJECT
public:
    static inline const QString kEmptyText = QStringLiteral("您今天无补签的课程");

    explicit StuAgainSignNowViewController(QObject* parent = nullptr);

    QWidget* topView() const { return m_topView; }
    UILabel* weekLabel() const { return m_weekLabel; }
    UIButton* hisButton() const { return m_hisButton; }
    UILabel* timeDayLabel() const { return m_timeDayLabel; }
    UITableView* myTableView() const { return m_myTableView; }
    QWidget* shuLineView() const { return m_shuLineView; }
    UILabel* warnLabel() const { return m_warnLabel; }
    // The rows shown: the lessons, then the checks.
    const QList<StdCourseReSignDetail>& shownCourseItems() const { return m_shownCourse; }
    const QList<StdDorSignReDetail>& shownDormitoryItems() const { return m_shownDor; }
    int rowCount() const { return int(m_shownCourse.size() + m_shownDor.size()); }
    // The last loads.
    const QList<StdCourseReSignDetail>& arrayShangKeData() const { return m_arrayShangKeData; }
    const QList<StdDorSignReDetail>& arrayDorData() const { return m_arrayDorData; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Loads the lessons, then (getTheDorData) the checks.
    void getTheDataFromHttp();
    void clickedBtnGetHistoryRec(UIButton* sender);
    void backButtonAboutSelfBar();
    void choseCellJumb(UIButton* button) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    void getTheDorData(const ScreenLoad& courses);
    void showRows();
    void layoutViews();

    QWidget* m_topView = nullptr;
    UILabel* m_weekLabel = nullptr;
    UIButton* m_hisButton = nullptr;
    UILabel* m_timeDayLabel = nullptr;
    UITableView* m_myTableView = nullptr;
    QWidget* m_shuLineView = nullptr;
    UILabel* m_warnLabel = nullptr;
    QList<StdCourseReSignDetail> m_arrayShangKeData;
    QList<StdDorSignReDetail> m_arrayDorData;
    QList<StdCourseReSignDetail> m_shownCourse;
    QList<StdDorSignReDetail> m_shownDor;
};
