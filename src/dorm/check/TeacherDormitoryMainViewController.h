#pragma once
// "寝室签到" for staff (menu code 29): pages through the dormitory checks the server gives the
// user, all of them ("全部") or only the user's own ("我的发起"), in time order on request
// ("时间排序"), narrowed by the filter; publishes ("发起") and, in the own mode, edits and revokes
// checks that have not ended; a row opens the check's results.
//
// The query sent whole as "queryPara": {userId} always, myType "1" in the own mode,
// timeSortType "1" while time order is on, and the filter's keys after a filter. Choosing a mode
// empties it to {userId[, myType]} and turns time order off; the time button adds or removes
// timeSortType only; the filter's hand-back replaces it.
//
// Page 1 loads under the overlay on every appearance, after a mode choice, a time-order tap, a
// filter, the publish screen's reload action and a revoke; an empty page 1 says "没有获取到数据".
// Pull-to-refresh replaces the rows quietly; load-more appends the next page and moves the page
// number only when that page arrives, so a failed page is asked again (the shared pager's rules:
// a load-more waits for page 1, a reply to a replaced request is dropped). Another query (mode,
// time order, filter) pages nothing until its page 1 has arrived. A plain screen (it observes
// nothing).
//
//   auto* s = new TeacherDormitoryMainViewController;
//   s->setUserId(userId);  s->setSchoolId(schoolId);  s->setTermId(termId);   // kept, not read
//   showViewController(s, true);
#include "dorm/check/DormitoryCheckRecords.h"
#include "dorm/check/TeacherDormitoryMainCells.h"
#include "foundation/ui/ListPager.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QJsonObject>
#include <QPointer>

class PagerControls;
class UIButton;

class TeacherDormitoryMainViewController : public UIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public TeacherDormitoryCellClickButtonDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 10;

    explicit TeacherDormitoryMainViewController(QObject* parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

    // What the screen holds now.
    const QJsonObject& queryParaTrans() const { return m_queryParaTrans; }
    qint64 pageNoTrans() const { return m_pager->pageNo(); }
    const QList<TeacherSignDorRowsDetail>& arrayData() const { return m_pager->rows(); }
    bool isMineMode() const { return m_mine; }
    bool isTimeOrderOn() const { return m_timeOrder; }
    bool isDropDownShown() const;
    qint64 rptSignDorIdDele() const { return m_rptSignDorIdDele; }
    UITableView* myTableView() const { return m_tableView; }
    UITableView* chooseTableView() const { return m_chooseTable; }
    UIButton* allButton() const { return m_allButton; }
    UIButton* timeButton() const { return m_timeButton; }
    UIButton* screenButton() const { return m_screenButton; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The bar and strip buttons.
    void clickAllButton();
    void clickTimeButtonInOrder();
    void clickScreenButton();
    void clickPublishButton();
    // Mode choice: 0 all, 1 mine (the drop-down's rows).
    void chooseMode(int row);
    // Page 1 under the overlay (also the publish screen's reload action).
    void loadFirstPage();
    // The filter's hand-back.
    void applyFilter(const QJsonObject& query);

    void choseTerm(UIButton* sender) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // The table's pull-down and load-more actions.
    void refreshFirstPage();
    void loadMore();

private:
    // The query changed: page 1 of the new one under the overlay.
    void loadNewQuery();
    void revoke(qint64 rptSignDorId);
    void openEditor(const TeacherSignDorRowsDetail& row);
    void setDropDownShown(bool shown);
    void updateStripButtons();
    QJsonObject baseQuery() const;

    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;
    QJsonObject m_queryParaTrans;
    ListPager<TeacherSignDorRowsDetail>* m_pager = nullptr;
    // The overlays (page 1 and load-more), the controls' ends, the reload and the empty alert.
    PagerControls* m_controls = nullptr;
    QStringList m_arrayChooseAllOrMine;
    bool m_mine = false;
    bool m_timeOrder = false;
    qint64 m_rptSignDorIdDele = 0;
    QWidget* m_strip = nullptr;
    UIButton* m_allButton = nullptr;
    UIButton* m_timeButton = nullptr;
    UIButton* m_screenButton = nullptr;
    QPointer<UITableView> m_tableView;
    QPointer<UITableView> m_chooseTable;
};
