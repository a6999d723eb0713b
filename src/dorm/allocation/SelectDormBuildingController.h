#pragma once
// "选择宿舍楼", the first screen of a new student's berth choice (menu code 40): every time it
// comes into view it asks whether the student may choose a berth at all ("isAllowDormBed" with
// the student id, no overlay; a refusal shows its text and "确定" goes back), then, under the
// overlay, lists the buildings open to the student (the student id goes as "userId"). Each row
// shows the name, "服务端未返回" and "%@房间可选"; a tap opens the building's floors and rooms.
// After a successful list the header "您可以选择以下宿舍楼" and the bar button "我的" show; "我的"
// opens the room of the student's own berth (the user id goes as "userId"), or tells
// "您暂未选择任何铺位". A failed list shows the failure toast and keeps the rows shown. The
// answers to an earlier appearance are dropped once a newer appearance has asked again.
//
// A session without a student record (staff reaching the screen) sends nothing: the alert
// "该功能仅对新生开放" shows and "确定" goes back.
#include "dorm/allocation/BedAllocationRecords.h"
#include "foundation/ui/BaseTableViewController.h"

class ScreenLoad;

class SelectDormBuildingController : public BaseTableViewController {
    Q_OBJECT
public:
    static const QString kNoBerth;        // "您暂未选择任何铺位"
    static const QString kNewStudentsOnly; // "该功能仅对新生开放"

    explicit SelectDormBuildingController(QObject* parent = nullptr);

    std::optional<qint64> stdId() const { return m_stdId; }
    std::optional<qint64> curUserId() const { return m_curUserId; }
    const std::optional<QList<Dormitory>>& dormArray() const { return m_dormArray; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return UITableViewAutomaticDimension; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // What "我的" does.
    void gotoMine();

private:
    // The list the entry check `check` opens: dropped with it.
    void loadBuildings(const ScreenLoad& check);
    void buildFixedParts();
    void openMine(const MyDormitoryRoom& mine);

    std::optional<qint64> m_stdId;
    std::optional<qint64> m_curUserId;
    std::optional<QList<Dormitory>> m_dormArray;
};
