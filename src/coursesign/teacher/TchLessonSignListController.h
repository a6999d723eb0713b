#pragma once
// The students of one lesson grouped by sign state, and the batch change of their states: the
// lesson sign list of today (TchTodayClassDetailController) and of a past lesson
// (TchSectionDetailController) are this one screen with another load and record type.
//
// Five group rows always in this order, each with its size: "未签到：%ld" (red), "已签到：%ld"
// (green), "迟到：%ld", "早退：%ld", "请假：%ld" (grey), in one section that exists only when
// the lesson has at least one record; a missing state counts as not signed, a state outside
// 0-4 joins no group. The students are the groups' sub-rows. The list loads when the view
// loads and after each successful change, never on reappearance; every load closes every group.
//
// Edit mode ("编辑"/"完成"): the tool bar slides up with "签到" 1, "迟到" 2, "早退" 3, "未签到" 0;
// students tick (never group rows), in tick order; closing a group unticks its students, so that
// a button only changes students the teacher sees ticked. A button with nothing ticked does
// nothing; otherwise one batch change with the acting user's own id: success reloads (every
// group closed, nothing ticked, still editing); failure shows the toast and keeps the ticks.
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIExpandableTableView.h"

#include <QPointer>
#include <array>
#include <optional>

class SignStateToolBar;
class UIBarButtonItem;

// What a student row shows and a change sends, from either record type.
struct TchLessonSignRow {
    std::optional<qint64> stdPlanId;
    std::optional<qint64> signStatus;
    std::optional<QString> stdName;
    std::optional<QString> signStatusName;
    std::optional<QString> classroomName;
    std::optional<QString> beginTime;
    std::optional<QString> endTime;
    std::optional<QString> firstSignTime;
    std::optional<QString> lastSignTime;

    template <class Record> static TchLessonSignRow from(const Record& r)
    {
        return {r.stdPlanId, r.signStatus, r.stdName, r.signStatusName, r.classroomName,
                r.beginTime, r.endTime, r.firstSignTime, r.lastSignTime};
    }
};

class TchLessonSignListController : public BaseViewController, public UIExpandableTableViewDelegate {
    Q_OBJECT
public:
    explicit TchLessonSignListController(QObject* parent = nullptr);

    // The five groups in their order (0 未签到, 1 已签到, 2 迟到, 3 早退, 4 请假), and the group a
    // state falls in (std::nullopt: none, hidden).
    static constexpr int kGroupCount = 5;
    static std::optional<int> groupOf(const std::optional<qint64>& signStatus);
    static QString groupTitle(int group, qsizetype size);
    static QColor groupColour(int group);

    qint64 curUserId() const { return m_curUserId; }
    const std::array<QList<TchLessonSignRow>, kGroupCount>& groups() const { return m_groups; }
    // The ticked students, in tick order.
    QList<TchLessonSignRow> selectedStatisticArray() const;
    bool isEditing() const;
    UIExpandableTableView* tableView() const { return m_tableView; }
    SignStateToolBar* toolView() const { return m_toolView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // "编辑"/"完成".
    void showToolBar();
    // A state button.
    void batchChange(qint64 signStatus);

    int numberOfSectionsInTableView(UIExpandableTableView* tableView) override;
    int numberOfRowsInSection(UIExpandableTableView*, int) override { return kGroupCount; }
    int numberOfSubRowsAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                              int subRow) override;
    double heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return 42; }
    double heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int) override { return 116; }
    double heightForHeaderInSection(UIExpandableTableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UIExpandableTableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;

protected:
    // Sends the load: its reply ends with received(rows), its failure with the load's toast (the
    // rows shown stay).
    virtual void loadRecords(const ScreenLoad& load) = 0;
    void received(const QList<TchLessonSignRow>& rows);
    // The load's success for a reply whose `list` holds the records: they are kept in `store`
    // and shown by state.
    template <class Reply, class Record>
    auto receiveInto(const ScreenLoad& load, QList<Record>& store, std::optional<QList<Record>> Reply::*list)
    {
        return load.done([this, &store, list](const Reply& reply) {
            store = (reply.*list).value_or(QList<Record>());
            QList<TchLessonSignRow> rows;
            for (const Record& r : std::as_const(store)) rows << TchLessonSignRow::from(r);
            received(rows);
        });
    }

private:
    void initViews();
    void sortStatistic(const QList<TchLessonSignRow>& rows);

    qint64 m_curUserId = 0;
    bool m_hasRecords = false;
    std::array<QList<TchLessonSignRow>, kGroupCount> m_groups;
    UIExpandableTableView* m_tableView = nullptr;
    SignStateToolBar* m_toolView = nullptr;
    UIBarButtonItem* m_editItem = nullptr;
};
