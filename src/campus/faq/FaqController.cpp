/*
 * Builds a table with a floating button over it, then requests the questions and fills the table
 * when they arrive. The table draws its rows from one array, which only a successful load
 * replaces, so it has no rows until then. Positions are computed in one place, used both at first
 * load and at each later layout. Taps on a row or on the button lead to another screen, but only
 * when there is a navigation controller to show it.
 */
#include "campus/faq/FaqController.h"

#include "campus/CampusResources.h"
#include "campus/faq/FaqCell.h"
#include "campus/faq/FaqDetailController.h"
#include "campus/net/OtherHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace FaqListMetrics {
constexpr double kEstimatedRowHeight = 96;
// Tiny but not zero, because a grouped table in UIKit takes a height of 0 as a request for its
// default band.
constexpr double kNoBand = 0.0001;
constexpr int kIconSide = 48;
constexpr int kIconBottom = 30;
constexpr int kIconRight = 18;
constexpr int kIconGap = 8;   // between the list's lower edge and the icon
} // namespace FaqListMetrics

FaqController::FaqController(QObject* parent) : BaseViewController(parent)
{
    // Set in the constructor because the flag has to be there before the controller is pushed.
    setHidesBottomBarWhenPushed(true);
}

void FaqController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    CampusResources::ensureLoaded();
    setTitle(QStringLiteral("常见问题"));
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_questionTableView = new UITableView(UITableViewStyle::Grouped, view());
    m_questionTableView->setBackgroundColor(Palette::background());
    m_questionTableView->setDataSource(this);
    m_questionTableView->setDelegate(this);
    m_questionTableView->setRowHeight(UITableViewAutomaticDimension);
    m_questionTableView->setEstimatedRowHeight(FaqListMetrics::kEstimatedRowHeight);
    m_questionTableView->setSeparatorColor(Palette::separator());
    // Must use the same identifier as the dequeue in cellForRowAtIndexPath, which relies on this
    // registration to get a FaqCell.
    m_questionTableView->registerClass<FaqCell>(FaqCell::kReuseIdentifier);
    m_questionTableView->show();

    m_contactCustomServiceImageView = new UIButton(view());
    m_contactCustomServiceImageView->setImage(
        UIImage::imageNamed(CampusResources::kCustomerServiceIcon, QSize(FaqListMetrics::kIconSide, FaqListMetrics::kIconSide)));
    m_contactCustomServiceImageView->setImageSize(QSize(FaqListMetrics::kIconSide, FaqListMetrics::kIconSide));
    m_contactCustomServiceImageView->setAccessibleName(QStringLiteral("客服"));
    // The guarded pointer becomes null when the controller is destroyed, so a late tap does
    // nothing.
    QPointer<FaqController> self(this);
    m_contactCustomServiceImageView->addTarget(this, [self] {
        if (self) self->startCustomService();
    });
    m_contactCustomServiceImageView->raise();
    // The views get their frames before the request starts, so the button is in position and
    // usable while the questions are still loading.
    place();
    load();
}

void FaqController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    place();
}

void FaqController::place()
{
    // A layout pass can come before viewDidLoad has created the views; without this check both the
    // table and the button would be used while null.
    if (!m_questionTableView) return;
    // The list fills the view and the icon floats over its lower right corner: at rest every
    // question that fits shows, and the list's end leaves room below its last row, so that a
    // row the icon covers scrolls clear of it.
    const int clearOfIcon = FaqListMetrics::kIconBottom + FaqListMetrics::kIconSide + FaqListMetrics::kIconGap;
    m_questionTableView->setGeometry(view()->rect());
    UIEdgeInsets inset = m_questionTableView->contentInset();
    // The inset is 30 + 48 + 8 = 86. Only the bottom is replaced; the other three sides keep what
    // the table already had.
    inset.bottom = clearOfIcon;
    m_questionTableView->setContentInset(inset);
    // Measured from the lower right corner: in a view of 390 by 700 the icon's top left corner is
    // at x = 390 - 18 - 48 = 324 and y = 700 - 30 - 48 = 622.
    m_contactCustomServiceImageView->setGeometry(view()->width() - FaqListMetrics::kIconRight - FaqListMetrics::kIconSide,
                                                 view()->height() - FaqListMetrics::kIconBottom - FaqListMetrics::kIconSide, FaqListMetrics::kIconSide, FaqListMetrics::kIconSide);
    m_contactCustomServiceImageView->raise();
}

void FaqController::load()
{
    const ScreenLoad screenLoad(*this, "常见问题");
    OtherHttpTool::getFaq(
        screenLoad.done([this](const GetFaqResult& result) {
            // An answer without a list counts as an empty one. The array has to be replaced before
            // the reload, since the table reads its row count and texts from it.
            m_faqArray = result.faqList.value_or(QList<FaqBO>());
            m_questionTableView->reloadData();
        }),
        screenLoad.toast());
}

void FaqController::startCustomService()
{
    // Checked before the router is asked, so that no conversation screen is created that could not
    // be shown.
    UINavigationController* nav = navigationController();
    if (!nav) return;
    // The conversation belongs to the chat feature; the router makes it titled "客服小妹", of the
    // customer-service type and addressed to the customer-service account.
    if (UIViewController* chat = ScreenRouter::current().make(ScreenRouter::Screen::CustomerService)) {
        showViewController(chat, true);
    }
}

int FaqController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_faqArray.size());
}

UITableViewCell* FaqController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<FaqCell>(FaqCell::kReuseIdentifier, indexPath);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    // Rows count from 0 and the numbers from 1, so row 0 shows "1." and row 9 shows "10.".
    cell->numLabel()->setText(QStringLiteral("%1.").arg(indexPath.row + 1));
    cell->titleLabel()->setText(m_faqArray.at(indexPath.row).faqTitle);
    // Comes after both texts are set, because the label frames depend on them; a reused cell would
    // otherwise keep the frames of its previous question.
    cell->layoutSubviews();
    return cell;
}

void FaqController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Done before the checks, so the row does not stay highlighted when one of them returns early.
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_faqArray.size()) return;
    UINavigationController* nav = navigationController();
    if (!nav) return;
    auto* detail = new FaqDetailController();
    // The question is handed over before the screen is shown, so it is there when the detail view
    // loads.
    detail->setFaq(m_faqArray.at(indexPath.row));
    showViewController(detail, true);
}

double FaqController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // Leaves the height to be measured row by row, since a question may take one line or several;
    // the 96 set in viewDidLoad is only an estimate.
    return UITableViewAutomaticDimension;
}

double FaqController::heightForHeaderInSection(UITableView*, int)
{
    return FaqListMetrics::kNoBand;
}

double FaqController::heightForFooterInSection(UITableView*, int)
{
    return FaqListMetrics::kNoBand;
}

#include "moc_FaqController.cpp"
