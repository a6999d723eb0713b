#pragma once
// The panel that slides in over a statistics screen with one academy's majors; a major expands
// to its classes and a class opens the step's class list. One implementation for the three
// steps (NewAcademyStdInfoView, NewAcademyRegisterNewStuInfoView, NewAcademyDormitoryRegisterNewView):
// a member gives the step's texts and the class list it opens.
//
//   - getTheDataWithUserId() (once the screen that shows the panel is set) loads the majors
//     under the panel's overlay, by the screen's load rule (ScreenLoad); a failure shows the
//     failure toast and leaves the panel empty.
//   - A major tap: the table flips the row first; a collapse only forgets the row, an expansion
//     asks for the major's classes every time (the previous classes show until the reply
//     replaces them, followed by a full refresh); a failed request keeps the row open with the
//     sub-rows it had. Several majors may be open.
//   - A class tap pushes the class list (majorId of the class's own major, classId, titleText =
//     the class name) on the owning screen's stack without the tab bar.
//   - Replies that come after the panel has gone are dropped.
//
// The panel reads the finger itself (press, move, release of a mouse or a touch anywhere on it)
// and reports the horizontal movement to the screen that slides it (dragMoved/dragEnded); a
// cancelled touch counts as a release.
#include "enrollment/staff/RegStatisticsStep.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/UIExpandableTableView.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class UIViewController;
class ProgressHUD;

class AcademyStatisticsPanel : public QWidget, public UIExpandableTableViewDelegate {
    Q_OBJECT
public:
    struct Member {
        RegStatisticsStep step;
        // The step's class list, made plainly with the fields the opener sets.
        std::function<UIViewController*(qint64 majorId, qint64 classId, const QString& className)> makeClassList;
    };

    static constexpr int kRowHeight = 65;
    static constexpr int kSubRowIndentation = 2;

    ~AcademyStatisticsPanel() override;

    // Stores both ids and loads the academy's majors.
    void getTheDataWithUserId(qint64 userId, qint64 academyId);
    // The screen on whose stack the class lists are pushed.
    void setViewController(UIViewController* viewController);
    UIViewController* viewController() const;

    qint64 userId() const { return m_userId; }
    qint64 academyId() const { return m_academyId; }
    UIExpandableTableView* tableView() const { return m_tableView; }
    const QList<RegStdMajorSum>& fatherArrayData() const { return m_fatherArrayData; }
    const QList<QList<RegStdClassSum>>& arraySecondArray() const { return m_arraySecondArray; }
    QList<int> arrayRows() const { return m_arrayRows; }
    const RegStatisticsStep& step() const { return m_member.step; }

    // UIExpandableTableViewDelegate
    int numberOfSectionsInTableView(UIExpandableTableView* tableView) override;
    int numberOfRowsInSection(UIExpandableTableView* tableView, int section) override;
    int numberOfSubRowsAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                              int subRow) override;
    double heightForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    double heightForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) override;
    double heightForHeaderInSection(UIExpandableTableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UIExpandableTableView*, int) override { return 0.0001; }
    std::optional<bool> isRowExpanded(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    int indentationLevelForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                             int subRow) override;
    void didSelectRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) override;

signals:
    // The finger on the panel: horizontal movement since the last report, then its release.
    void dragStarted();
    void dragMoved(double dx);
    void dragEnded();

protected:
    AcademyStatisticsPanel(Member member, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The load named `name` (the majors, one major's classes), over the panel, for the screen
    // that shows it; none while no screen is set.
    std::optional<ScreenLoad> panelLoad(const LoadName& name);
    bool onPanel(QObject* watched) const;

    Member m_member;
    QPointer<UIViewController> m_viewController;
    qint64 m_userId = 0;
    qint64 m_academyId = 0;
    UIExpandableTableView* m_tableView = nullptr;
    QList<RegStdMajorSum> m_fatherArrayData;
    QList<RegStdClassSum> m_childSecondData;
    QList<int> m_arrayRows;
    QList<QList<RegStdClassSum>> m_arraySecondArray;
    bool m_dragging = false;
    double m_lastX = 0;
};
