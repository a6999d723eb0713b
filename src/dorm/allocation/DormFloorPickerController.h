#pragma once
// One implementation of the floor and room list of a building, for the student's and the
// leaders' member: the rooms of one floor in a grouped list, and a floor picker that drops from
// under the navigation bar when the floor title ("%@楼" with the arrow "Triangle") in the bar is
// tapped. The members say which floors there are, how a floor's rooms are asked for and kept,
// how a room row looks and what a room tap opens, and how a failed load is told.
//
// Every appearance puts a new title area in the bar and reloads the rooms of the floor shown
// (so counts changed in a berth screen show on return); leaving removes the title area. A floor
// tap asks for that floor's rooms and switches only when they arrive. A building without floors
// shows an empty list and a blank title and asks for nothing. Floor values go back to the
// server exactly as they came. A reply for a screen that is gone, or for a request that a newer
// one replaced, changes nothing.
#include "dorm/allocation/BedAllocationRecords.h"
#include "dorm/allocation/DormAllocationViews.h"
#include "foundation/ui/BarTitleArrow.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"

#include <functional>

class ProgressHUD;

class DormFloorPickerController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kPickerWidth = 240;
    static constexpr int kPickerOpenHeight = 288;   // 8 floors at once; more scroll
    static constexpr int kFloorRowHeight = 36;
    static constexpr int kPickerAnimationMs = 150;

    explicit DormFloorPickerController(QObject* parent = nullptr);

    int floorSelectedIndex() const { return m_floorSelectedIndex; }
    bool isFloorTableViewShowing() const { return m_isFloorTableViewShowing; }
    UITableView* tableView() const { return m_tableView; }
    UITableView* floorTableView() const { return m_floorTableView; }
    // The title area while the screen is in view (null otherwise), its floor title and arrow.
    BarTitleArrow* selectFloorView() const { return m_selectFloorView; }
    UIButton* titleButton() const { return m_selectFloorView ? m_selectFloorView->titleButton() : nullptr; }
    TriangleArrowView* arrowImageView() const { return m_selectFloorView ? m_selectFloorView->arrow() : nullptr; }

    void toggleShowFloorTableView();
    void showFloorTableView(bool show);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    using Keep = std::function<void()>;
    // Sends the room request of `floor`. On success the member calls `loaded` with a function
    // that keeps the rooms of the reply (run only when the reply still counts); on failure
    // `failed` with the reported text. The member captures nothing of itself unguarded.
    virtual void requestRooms(const DormFloorValue& floor, std::function<void(Keep)> loaded,
                              std::function<void(const QString&)> failed) = 0;
    virtual QList<DormFloorValue> floorList() const = 0;
    virtual void registerRoomCell(UITableView* tableView) = 0;
    virtual int roomCount() const = 0;
    virtual UITableViewCell* roomCell(UITableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual double roomRowHeight() const { return UITableViewAutomaticDimension; }
    virtual void didSelectRoom(int row) = 0;
    // How `load`, of the rooms of the floor shown as the screen appears, ends when it fails.
    // Default: the failure toast, and the screen stays.
    virtual ScreenLoad::Failure roomsFailureEnding(const ScreenLoad& load) const;
    // Whether a failed floor tap closes the picker once its toast has gone (else it stays open).
    virtual bool closesPickerAfterFailedFloor() const { return true; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTitleArea();
    void setFloorTitle();
    void loadShownFloor();
    void chooseFloor(int row);
    void placePicker(int height);

    QPointer<UITableView> m_tableView;
    QPointer<UITableView> m_floorTableView;
    QPointer<QWidget> m_pickerBorder;
    QPointer<BarTitleArrow> m_selectFloorView;
    int m_floorSelectedIndex = 0;
    bool m_isFloorTableViewShowing = false;
};
