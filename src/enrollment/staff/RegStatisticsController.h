#pragma once
// The statistics of one enrollment step by school and academy: the range's totals in a header
// block that scrolls with the rows ("管辖范围内统计"), then one row per academy ("学院统计详情").
// One implementation for the three steps (NewStdInfoTableController "新生档案",
// LeaderRegisterNewsStuInfoViewController "报到统计", LeaderDormitoryRegisterNewsStuInfoViewController
// "铺位统计"); a member gives its title, captions, step, academy panel and search screen.
//
//   - The totals and the academy list are asked for together when the view loads, each under its
//     own overlay; either may fail alone with its own toast while the other fills in. Counts are
//     shown as the server sends them; the count labels stay empty until the totals arrive. The
//     figures load once per visit.
//   - The search field never takes the focus: a tap pushes the member's search screen.
//   - An academy tap slides a new panel in from the right edge to x 48 over a dimming mask; a tap
//     on the mask, or a drag that ends beyond half the panel's width, slides it out. A panel
//     that has slid out is removed once it is off-screen, or at the latest when the next one
//     opens.
#include "enrollment/staff/RegStatisticsStep.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <QRect>
#include <functional>

class AcademyStatisticsPanel;
class QPropertyAnimation;
class RegStatisticsHeader;
class UILabel;

// What a drag of the academy panel does; pure, so that the rule can be read and tested alone.
namespace AcademyPanelDrag {
// Where the panel goes when the finger moves by dx: it follows only while its left edge is not
// left of the open place (once a move has taken it further left it stays until the release).
double follow(double x, double dx, double openX);
enum class Release { SlideOut, SnapBack };
// On release: beyond half the open width the panel slides out; short of it (or left of the open
// place) it jumps back to the open place.
Release release(double x, double openX, double openWidth);
} // namespace AcademyPanelDrag

class RegStatisticsController : public BaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate,
                                public UISearchBarDelegate {
    Q_OBJECT
public:
    struct Member {
        QString title;
        QString doneCaption;      // the header's captions of the done and not-done counts
        QString notDoneCaption;
        RegStatisticsStep step;
        std::function<AcademyStatisticsPanel*(QWidget* parent)> makePanel;
        std::function<UIViewController*()> makeSearch;
    };

    static constexpr int kHeaderHeight = 218;
    static constexpr int kRowHeight = 70;
    static constexpr int kPanelInset = 48;
    static constexpr int kSlideMs = 250;

    ~RegStatisticsController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Loads the totals and the academies.
    void getDataFromSever();
    // Slides the given panel in over the mask.
    void showAcademyStatisticView(AcademyStatisticsPanel* panel);
    // The mask's tap: hides the mask at once and slides the current panel out.
    void dismissAcademyStatisticView();

    UISearchBar* searchBar() const { return m_searchBar; }
    UILabel* newsNumLabel() const;
    UILabel* writedNumLabel() const;
    UILabel* restNumLabel() const;
    UITableView* tableView() const { return m_tableView; }
    QWidget* maskView() const { return m_maskView; }
    const QList<RegStdAcademySum>& arrayData() const { return m_arrayData; }
    // The panel opened last, while it is on the screen.
    AcademyStatisticsPanel* academyPanel() const;
    QRect academyDorOrigin() const { return m_academyDorOrigin; }
    const Member& member() const { return m_member; }

    // UITableViewDataSource / UITableViewDelegate
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // UISearchBarDelegate: opens the search screen and answers no.
    bool searchBarShouldBeginEditing(UISearchBar* searchBar) override;

signals:
    // A request's reply was applied (true) or failed (false).
    void totalsLoaded(bool ok);
    void academiesLoaded(bool ok);

protected:
    explicit RegStatisticsController(Member member, QObject* parent = nullptr);

private:
    enum class PanelState { Closed, Open, Closing };
    QRect openFrame();
    QRect closedFrame();
    void openAcademy(const RegStdAcademySum& academy);
    void slidePanel(const QRect& to, std::function<void()> done);
    void stopSlide();
    void slideOutAndRemove(bool hideMaskFirst);
    void panGestureMoveTheView(double dx);
    void panGestureEnded();

    Member m_member;
    QList<RegStdAcademySum> m_arrayData;
    UITableView* m_tableView = nullptr;
    RegStatisticsHeader* m_header = nullptr;
    UISearchBar* m_searchBar = nullptr;
    QWidget* m_maskView = nullptr;
    QPointer<AcademyStatisticsPanel> m_panel;
    QPointer<QPropertyAnimation> m_slide;
    PanelState m_panelState = PanelState::Closed;
    QRect m_academyDorOrigin;
};
