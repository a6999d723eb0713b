/*
 * Shows a fixed menu and opens the screen behind the tapped row. The row count and the cells read
 * one table, rows(), while the selection handler goes by row index, so the table and its switch
 * must keep the same order. A cell computes its height from the same margins and label sizes that
 * its layout uses. The constructor registers the icon resources before a cell asks for them.
 */
#include "enrollment/staff/StaffWelcomNewsMainController.h"

#include "enrollment/staff/EnrollStatisticSelectAcademyController.h"
#include "enrollment/staff/LeaderRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/NewStdInfoTableController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QtGlobal>
#include <algorithm>

// The menu's icons are pictures of this library's own resource file.
static void initStaffMenuIcons()
{
    // Qt requires this macro outside any namespace, so the function stands before the anonymous
    // one. Resources in a static library are not registered reliably without it.
    Q_INIT_RESOURCE(enrollstaff);
}

namespace {
constexpr int kMenuSide = 18;
constexpr int kMenuIcon = 36;

// Icon on the left, the title and under it the description.
class StaffMenuCell : public UITableViewCell {
public:
    explicit StaffMenuCell(const StaffWelcomNewsMainController::Row& row)
        : UITableViewCell(UITableViewCellStyle::Default, QString())
    {
        setBackgroundColor(Palette::panel());
        m_icon = new UIImageView(UIImage::imageNamed(row.icon, QSize(kMenuIcon, kMenuIcon)), contentView());
        m_icon->setContentMode(UIViewContentMode::ScaleAspectFit);
        m_title = new UILabel(row.title, contentView());
        m_title->setFont(Palette::font(Palette::kFontBody));
        m_title->setTextColor(Palette::textDark());
        m_subtitle = new UILabel(row.subtitle, contentView());
        m_subtitle->setFont(Palette::font(Palette::kFontDetail));
        m_subtitle->setTextColor(Palette::textLight());
        for (QWidget* w : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_subtitle)})
            w->show();
    }

    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        // The subtitle is the last of the three views to be created, so once it is set the icon
        // and title exist too.
        if (!m_subtitle) return;   // not built yet
        const int h = contentView()->height();
        // Centres the icon but never above the top margin: a height of 96 gives (96 - 36) / 2 =
        // 30, a height of 60 gives 12, which is raised to 18.
        m_icon->setGeometry(kMenuSide, std::max(kMenuSide, (h - kMenuIcon) / 2), kMenuIcon, kMenuIcon);
        const int left = kMenuSide + kMenuIcon + kMenuSide;
        // With a content width of 375 the texts start at 72 and get 375 - 72 - 18 = 285; the lower
        // bound of 1 keeps the width positive in a very narrow cell.
        const int w = std::max(1, contentView()->width() - left - kMenuSide);
        const int titleHeight = m_title->sizeThatFits(0).height();
        m_title->setGeometry(left, kMenuSide, w, titleHeight);
        m_subtitle->setGeometry(left, kMenuSide + titleHeight + 8, w, m_subtitle->sizeThatFits(0).height());
    }

    int heightForWidth(int) const override
    {
        // Mirrors the vertical steps of layoutSubviews, so the gap of 8 and the margins must
        // change in both. Text heights of 20 and 16 give 18 + 20 + 8 + 16 + 18 = 80; the icon sets
        // the minimum, 18 + 36 + 18 = 72.
        const int texts = kMenuSide + m_title->sizeThatFits(0).height() + 8 + m_subtitle->sizeThatFits(0).height() + kMenuSide;
        return std::max(texts, kMenuSide + kMenuIcon + kMenuSide);
    }

private:
    UIImageView* m_icon = nullptr;
    UILabel* m_title = nullptr;
    UILabel* m_subtitle = nullptr;
};
} // namespace

const QList<StaffWelcomNewsMainController::Row>& StaffWelcomNewsMainController::rows()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<Row> table = {
        {QStringLiteral("NewsInfo"), QStringLiteral("新生档案"), QStringLiteral("新生入学信息查询")},
        {QStringLiteral("AppointStatistic"), QStringLiteral("预约统计"), QStringLiteral("预约接站信息和预约报到信息统计")},
        {QStringLiteral("DormInfo"), QStringLiteral("床位信息"), QStringLiteral("床位分配信息查询")},
        {QStringLiteral("EnrollStatistic"), QStringLiteral("报到统计"), QStringLiteral("实时报到统计")},
    };
    return table;
}

StaffWelcomNewsMainController::StaffWelcomNewsMainController(QObject* parent)
    : BaseTableViewController(parent)
{
    // The comma expression runs the registration and yields true; as a static local it runs once,
    // however many menus are created.
    static const bool loaded = (initStaffMenuIcons(), true);
    Q_UNUSED(loaded);
}

void StaffWelcomNewsMainController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    setTitle(QStringLiteral("迎新板块"));
    tableView()->setBackgroundColor(Palette::background());
    tableView()->setEstimatedRowHeight(48);
    tableView()->setRowHeight(UITableViewAutomaticDimension);
}

int StaffWelcomNewsMainController::numberOfRowsInSection(UITableView*, int)
{
    return int(rows().size());
}

// QList::value returns an empty Row for an index outside the table instead of reading past its
// end.
UITableViewCell* StaffWelcomNewsMainController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Built anew every time; the rows are few and never reused.
    return new StaffMenuCell(rows().value(indexPath.row));
}

void StaffWelcomNewsMainController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    UIViewController* next = nullptr;
    // The case numbers are positions in rows(); moving a row there without moving its case would
    // open the wrong screen.
    switch (indexPath.row) {
    case 0: next = new NewStdInfoTableController; break;
    case 1: next = new EnrollStatisticSelectAcademyController; break;
    // The chooser is a screen of the dormitory feature; the router makes it.
    case 2: next = ScreenRouter::current().make(ScreenRouter::Screen::BedQueryMenu); break;
    case 3: next = new LeaderRegisterNewsStuInfoViewController; break;
    default: break;
    }
    // Reached with null for an index without a case, or if the router returns no screen; the menu
    // then simply stays.
    if (!next) return;
    setHidesBottomBarWhenPushed(true);
    showViewController(next, true);
}

#include "moc_StaffWelcomNewsMainController.cpp"
