/*
 * Shows one re-sign request as a table and, in the pending form, sends the refuse or agree
 * decision. Each appearance runs load(), and its reply redraws the cells and then sends a decision
 * that was pressed too early. Both buttons meet in theChuLiWithTheErqstaus, which drops, holds or
 * sends the decision. m_closing is shared by both paths: once it is set, neither a load nor a
 * decision starts. The page state has to be set before the view loads, because the footer is built
 * only in viewDidLoad while the row count reads the state anew.
 */
#include "sign/resign/AgainSignDetailPageViewController.h"

#include "foundation/net/AFNHttpTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <utility>

namespace {
constexpr int kAsdApplicantHeight = 130;
constexpr int kAsdHandlingHeight = 110;
constexpr double kAsdEstimated = 150;
constexpr int kAsdButtonHeight = 33;
constexpr int kAsdButtonTop = 10;
constexpr double kAsdButtonFont = 15;
const QString kAsdPerson = QStringLiteral("AgainSignApplicationPersonTableViewCell");
const QString kAsdHandling = QStringLiteral("AgainSignApplicationReSignStateTableViewCell");
} // namespace

AgainSignDetailPageViewController::AgainSignDetailPageViewController(QObject* parent) : BaseViewController(parent)
{
}

// Registration and dequeuing both build the identifier here, so reuseSuffix() must give the same
// answer for the page's whole life.
QString AgainSignDetailPageViewController::personId() const { return kAsdPerson + reuseSuffix(); }
QString AgainSignDetailPageViewController::handlingId() const { return kAsdHandling + reuseSuffix(); }

void AgainSignDetailPageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The back item's closure checks this pointer, so a tap that arrives after the page is
    // destroyed does nothing.
    QPointer<AgainSignDetailPageViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->backButtonAboutSelfBar();
    }));
    setTitle(QStringLiteral("补签详情"));

    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    m_myTableView = new UITableView(UITableViewStyle::Plain, view());
    m_myTableView->registerClass<AgainSignApplicationPersonTableViewCell>(personId());
    m_myTableView->registerClass<AgainSignApplicationReSignStateTableViewCell>(handlingId());
    registerKindCells(m_myTableView);
    m_myTableView->setDataSource(this);
    m_myTableView->setDelegate(this);
    m_myTableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_myTableView->setBackgroundColor(Palette::panelSeparator());
    m_myTableView->setEstimatedRowHeight(kAsdEstimated);
    m_myTableView->setAllowsSelection(false);
    // The handled form gets no footer, so m_footer and both button pointers stay null there. The
    // table must exist by now, because buildFooter() hands the footer to it.
    if (isPendingForm()) buildFooter();
    // Layout passes that came before the table was made returned early, so this one places the
    // table and the buttons.
    viewWillLayoutSubviews();
}

void AgainSignDetailPageViewController::buildFooter()
{
    m_footer = new QWidget;
    m_footer->setFixedHeight(kFooterHeight);
    m_refuseBtn = new UIButton(QStringLiteral("拒绝"), m_footer);
    m_agreeBtn = new UIButton(QStringLiteral("同意"), m_footer);
    for (UIButton* b : {m_refuseBtn, m_agreeBtn}) {
        b->setCornerRadius(Palette::kButtonRadius);
        b->setTitleColor(Qt::white);
        b->setTitleFont(Palette::font(kAsdButtonFont));
    }
    m_refuseBtn->setBackgroundColor(Palette::alarm());
    m_agreeBtn->setBackgroundColor(Palette::theme());
    m_refuseBtn->addTarget(this, [this] { clickedJuJueBtnAction(); });
    m_agreeBtn->addTarget(this, [this] { clickedSureBtnAction(); });
    m_myTableView->setTableFooterView(m_footer);
}

void AgainSignDetailPageViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_myTableView) return;
    const int w = view()->width();
    m_myTableView->setGeometry(0, 0, w, view()->height());
    if (m_footer) {
        // The 30 points are three gaps of 10: left, middle and right. At w = 375 each button is
        // 172 wide, "拒绝" starts at 10 and "同意" at 192; the integer division leaves the odd point
        // at the right edge.
        const int bw = (w - 30) / 2;
        m_refuseBtn->setGeometry(10, kAsdButtonTop, bw, kAsdButtonHeight);
        m_agreeBtn->setGeometry(10 + bw + 10, kAsdButtonTop, bw, kAsdButtonHeight);
    }
}

void AgainSignDetailPageViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    load();
}

void AgainSignDetailPageViewController::load()
{
    if (!isViewLoaded() || m_closing) return;
    const ScreenLoad load(*this, "补签详情");
    requestDetail(load.done([this] {
                      if (m_myTableView) m_myTableView->reloadData();
                      // The held decision is taken out and cleared before it is sent, so the load
                      // of a later appearance cannot send it again. By now requestDetail has
                      // stored the model, so the call below goes on to sending.
                      if (const std::optional<Decision> waiting = std::exchange(m_waitingDecision, std::nullopt)) {
                          theChuLiWithTheErqstaus(waiting->code, waiting->text);
                      }
                  }),
                  // "确定" closes the screen; from the alert on, nothing loads or decides again.
                  load.alertThenLeave([this] {
                      m_waitingDecision.reset();
                      m_closing = true;
                  }));
}

void AgainSignDetailPageViewController::clickedJuJueBtnAction()
{
    theChuLiWithTheErqstaus(3, QStringLiteral("处理成功,已经拒绝"));
}

void AgainSignDetailPageViewController::clickedSureBtnAction()
{
    theChuLiWithTheErqstaus(2, QStringLiteral("处理成功,已经同意"));
}

void AgainSignDetailPageViewController::theChuLiWithTheErqstaus(qint64 code, const QString& text)
{
    // The handled form has no decision to make, and a closing page takes no more of them.
    if (!isPendingForm() || m_closing) return;
    if (!hasModelData()) {
        // The request has not come yet (it loads under its overlay): the decision goes with it.
        m_waitingDecision = Decision{code, text};
        return;
    }
    // The reply below keeps its own copy of this object, since it runs after this method has
    // returned.
    const ScreenSave save(this);
    const bool sent = sendDecision(
        code,
        [this, save, text] {
            // The closure holds a bare `this`, so this check has to come before any member is
            // touched.
            if (!save.isLive()) return;
            save.succeed(text, [this] {
                // m_closing is set before the pop, so no further load or decision starts while the
                // page leaves, and a page already closing is not popped twice.
                if (m_closing) return;
                m_closing = true;
                popIfOnTop();
            });
            if (m_myTableView) m_myTableView->reloadData();
        },
        save.failed());
    // The loaded request lacks what the decision needs: nothing went, and the page says so.
    if (!sent) save.fail(HttpTexts::kFormatError);
}

void AgainSignDetailPageViewController::backButtonAboutSelfBar()
{
    popIfOnTop();
}

int AgainSignDetailPageViewController::numberOfRowsInSection(UITableView*, int)
{
    // The count does not wait for the model, so rows can be asked for before the first reply;
    // applicant(), handling() and the kind's cells must cope with that. The fourth row is the
    // handling row.
    return isPendingForm() ? 3 : 4;
}

UITableViewCell* AgainSignDetailPageViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0: {
        auto* cell = tableView->dequeueReusableCell<AgainSignApplicationPersonTableViewCell>(personId(), indexPath);
        const AgainSignApplicant a = applicant();
        ViewUtil::setImageWithAddress(cell->perImgv(), a.photoUrl, UIImage::imageNamed(QStringLiteral("PlaceHolder")));
        cell->personNameL()->setText(a.stdName);
        cell->classNameL()->setText(a.className);
        cell->phoneNumTextL()->setText(a.tel.isEmpty() ? QStringLiteral("无") : a.tel);
        cell->stuNumTextL()->setText(a.stuNum);
        return cell;
    }
    case 1:
        return contentCell(tableView, indexPath);
    case 2:
        return stateCell(tableView, indexPath, isPendingForm());
    // Row 3, which exists only in the handled form.
    default: {
        auto* cell = tableView->dequeueReusableCell<AgainSignApplicationReSignStateTableViewCell>(handlingId(), indexPath);
        const AgainSignHandling h = handling();
        cell->chuStateTextL()->setText(h.dealStatusName);
        cell->getTheTimeOnCellWithDealTime(h.dealTime);
        return cell;
    }
    }
}

double AgainSignDetailPageViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0: return kAsdApplicantHeight;
    // The content row is measured from its cell; kAsdEstimated stands in until then.
    case 1: return UITableViewAutomaticDimension;
    // Takes the same flag as stateCell(), so the height and the cell always belong to the same
    // form.
    case 2: return stateRowHeight(isPendingForm());
    default: return kAsdHandlingHeight;
    }
}

#include "moc_AgainSignDetailPageViewController.cpp"
