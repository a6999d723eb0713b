/*
 * Builds a fixed two-row chooser under a caption that is remade when the screen width changes.
 * Each row is a private cell class that wraps its subtitle and works out its own height, which the
 * table uses through automatic row heights. Taps are left to subclasses.
 */
#include "dorm/allocation/DormQueryMenuController.h"

#include "dorm/allocation/DormAllocationViews.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <algorithm>

const QString DormQueryMenuController::kByBuilding = QStringLiteral("宿舍统计");
const QString DormQueryMenuController::kByBuildingSubtitle = QStringLiteral("按楼统计，分别统计每栋楼床位分配情况");
const QString DormQueryMenuController::kBySchool = QStringLiteral("学校统计");
const QString DormQueryMenuController::kBySchoolSubtitle = QStringLiteral("按学校统计，分别统计学院专业位分配情况");

namespace {
constexpr int kQueryRowSide = 18;

// A chooser row: the title 18 from the left and the top, the subtitle 10 below it and 18 above
// the row's bottom.
class QueryRowCell : public UITableViewCell {
public:
    // The labels are children of the content view, which owns them, so the plain pointers need no
    // deletion here.
    QueryRowCell(const QString& title, const QString& subtitle)
        : UITableViewCell(UITableViewCellStyle::Default, QString())
    {
        m_title = new UILabel(title, contentView());
        m_title->setFont(Palette::font(Palette::kFontBody));
        m_title->setTextColor(Palette::textDark());
        m_subtitle = new UILabel(subtitle, contentView());
        m_subtitle->setFont(Palette::font(Palette::kFontDetail));
        m_subtitle->setTextColor(Palette::textLight());
        m_subtitle->setNumberOfLines(0);
        setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    }
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        if (!m_subtitle) return;   // not built yet
        // Never below 1, so the labels are still measured with a positive width while the row is
        // very narrow or has no size yet.
        const int w = std::max(1, contentView()->width() - 2 * kQueryRowSide);
        const int titleHeight = m_title->sizeThatFits(w).height();
        m_title->setGeometry(kQueryRowSide, kQueryRowSide, w, titleHeight);
        // The subtitle's top depends on the measured title, so the title has to be placed first.
        m_subtitle->setGeometry(kQueryRowSide, kQueryRowSide + titleHeight + 10, w, m_subtitle->sizeThatFits(w).height());
    }
    // Must add up the same margins and gap as layoutSubviews(), or the subtitle would be cut off
    // or leave a gap. For a width of 375 the texts are measured at 375 - 33 - 36 = 306; a title 21
    // high and a subtitle 17 high then give 18 + 21 + 10 + 17 + 18 = 84.
    int heightForWidth(int width) const override
    {
        // The content view loses the disclosure indicator's width.
        const int w = std::max(1, width - 33 - 2 * kQueryRowSide);
        return kQueryRowSide + m_title->sizeThatFits(w).height() + 10 + m_subtitle->sizeThatFits(w).height() + kQueryRowSide;
    }

private:
    UILabel* m_title = nullptr;
    UILabel* m_subtitle = nullptr;
};
} // namespace

DormQueryMenuController::DormQueryMenuController(QObject* parent)
    : BaseTableViewController(parent)
{
    DormAllocationViews::ensureLoaded();
}

void DormQueryMenuController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UITableView* tv = tableView();
    tv->setBackgroundColor(Palette::background());
    tv->setEstimatedRowHeight(64);
    tv->setRowHeight(UITableViewAutomaticDimension);
    // Creates the caption straight away if the view already has a width.
    viewWillLayoutSubviews();
}

void DormQueryMenuController::viewWillLayoutSubviews()
{
    BaseTableViewController::viewWillLayoutSubviews();
    // The caption is as wide as the screen.
    if (!tableView() || view()->width() == m_headerWidth) return;
    // m_headerWidth starts at 0, so the first real width builds the caption and later passes at
    // the same width skip it. It is stored before the header is set, so a layout pass caused by
    // setting the header would stop at the check above.
    m_headerWidth = view()->width();
    tableView()->setTableHeaderView(DormAllocationViews::captionHeader(
        QStringLiteral("您可以选择按以下方式查询铺位分配情况"), Palette::textMedium(), m_headerWidth, 48));
}

// Row 0 is the building chooser and any other row the school one; the table has just these two.
// The cells have an empty reuse identifier and are not dequeued.
UITableViewCell* DormQueryMenuController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    if (indexPath.row == 0) return new QueryRowCell(kByBuilding, kByBuildingSubtitle);
    return new QueryRowCell(kBySchool, kBySchoolSubtitle);
}

#include "moc_DormQueryMenuController.cpp"
