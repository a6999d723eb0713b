#include "evaluation/StdEvaluateDetailViewController.h"
#include "evaluation/EvaluationResources.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailTableViewCell.h"
#include "evaluation/StdEvaluateHisDetailViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPainter>
#include <QPointer>

namespace {
const QString kDetailCell = QStringLiteral("Cell");
// The spread bars' frame and fill: the palette's grey of frames ("#c0bfc5").
const QColor kBarColor = Palette::pickerFrame();
constexpr int kHeaderHeight = 140;
constexpr int kBarWidth = 180;

class SpreadBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setPen(kBarColor);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

UIImageView* headerStar(const QString& name, QWidget* parent, int size)
{
    auto* v = new UIImageView(UIImage::imageNamed(name), parent);
    v->setContentMode(UIViewContentMode::ScaleAspectFit);
    v->resize(size, size);
    return v;
}

} // namespace

StdEvaluateDetailScreen::StdEvaluateDetailScreen(Twin twin, QObject* parent) : UIViewController(parent), m_twin(twin) {}

void StdEvaluateDetailScreen::viewDidLoad()
{
    UIViewController::viewDidLoad();
    EvaluationResources::ensureLoaded();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    m_evaluateSumListArray.clear();
    m_evaluateDetailListArray.clear();
    setTitle(QStringLiteral("评价详情"));
    // One load for both calls: one overlay, and each failure's text shows whatever became of it,
    // once the screen is on top.
    m_load.emplace(*this, "评价详情");
    askSummary();
    // The history twin does not wait for the summary.
    if (m_twin == Twin::History) askDetail();
}

void StdEvaluateDetailScreen::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The history's table follows the view; the current-term table keeps the frame it was built with.
    if (m_evaluateDetailTableView && m_twin == Twin::History) m_evaluateDetailTableView->setGeometry(view()->rect());
}

void StdEvaluateDetailScreen::askSummary()
{
    // The current term asks for the evaluations once the summary is in: a step between two calls
    // of the load, so the spinner stays up until the second reply.
    const ScreenLoad load = *m_load;
    const QPointer<StdEvaluateDetailScreen> self(this);
    const auto step = [self, load](const EvaluateSumList& reply) {
        if (self && load.isLive()) self->summaryArrived(reply);
    };
    const auto ok = m_twin == Twin::CurrentTerm
                        ? std::function<void(const EvaluateSumList&)>(step)
                        : std::function<void(const EvaluateSumList&)>(
                              m_load->done([this](const EvaluateSumList& reply) { summaryArrived(reply); }));
    if (m_twin == Twin::CurrentTerm) {
        EvluateTeachServiceTool::stdGetCourseEvaluateSumWithTchPlanId(m_tchPlanId, ok, failure());
    } else {
        EvluateTeachServiceTool::stdGetHisCourseEvaluateSumWithTchPlanId(m_tchPlanId, ok, failure());
    }
}

void StdEvaluateDetailScreen::askDetail()
{
    const auto ok = m_load->done([this](const EvaluateDetailList& reply) { detailArrived(reply); });
    if (m_twin == Twin::CurrentTerm) {
        EvluateTeachServiceTool::stdGetCourseEvaluateDetailWithTchPlanId(m_tchPlanId, ok, failure());
    } else {
        EvluateTeachServiceTool::stdGetHisCourseEvaluateDetailWithTchPlanId(m_tchPlanId, ok, failure());
    }
}

ScreenLoad::Failure StdEvaluateDetailScreen::failure() const
{
    // The current-term screen cannot do without either reply; the history stays (the overlay
    // must not spin on for a reply that never comes).
    return m_twin == Twin::CurrentTerm ? m_load->toastThenLeave() : m_load->toast();
}

void StdEvaluateDetailScreen::summaryArrived(const EvaluateSumList& reply)
{
    m_evaluateSumListArray = reply.evaluateSumList.value_or(QList<EvaluateSum>());
    if (m_twin == Twin::CurrentTerm) {
        // Shown nowhere: whatever it holds, the evaluations come next.
        askDetail();
        return;
    }
    if (m_evaluateDetailTableView) m_evaluateDetailTableView->reloadData();
    if (m_evaluateSumListArray.isEmpty()) AlertUtil::alert(QStringLiteral("未查询到评教信息"), this);
}

void StdEvaluateDetailScreen::detailArrived(const EvaluateDetailList& reply)
{
    if (m_topView) return;   // built once
    m_evaluateDetailListArray = reply.evaluateDetailList.value_or(QList<EvaluateDetail>());
    setTopView();
    m_evaluateDetailTableView->reloadData();
}

QWidget* StdEvaluateDetailScreen::buildHeader(int width)
{
    const EvaluationRules::Spread spread = EvaluationRules::spreadOf(m_evaluateDetailListArray);
    auto* top = ViewUtil::panel(nullptr, Palette::panel());
    top->resize(width, kHeaderHeight);

    // The average with five stars and the count.
    UILabel* average = ViewUtil::label(top, Palette::kFontDetail, Qt::black,
                                       QStringLiteral("平均评价"), {.sizedToFit = true});
    average->move(18, 15);
    const int centreY = average->geometry().center().y();
    m_starKong.clear();
    m_starShi.clear();
    int x = average->geometry().right() + 1 + 5;
    for (int i = 0; i < 5; ++i) {
        UIImageView* kong = headerStar(EvaluationResources::kEmptyStar, top, 18);
        UIImageView* shi = headerStar(EvaluationResources::kFilledStar, top, 18);
        kong->move(x, centreY - 9);
        shi->move(x, centreY - 9);
        shi->setVisible(i < spread.average);
        m_starKong << kong;
        m_starShi << shi;
        x += 18 + 5;
    }
    m_countLabel = ViewUtil::label(top, Palette::kFontDetail, Qt::black,
                                   QStringLiteral("%1分（%2人评论)").arg(spread.average).arg(spread.count),
                                   {.sizedToFit = true});
    m_countLabel->move(x - 5 + 10, centreY - m_countLabel->height() / 2);

    // The spread: five lines for the levels 5 down to 1.
    m_barFills.clear();
    const int linesTop = average->geometry().bottom() + 1 + 8;
    for (int k = 0; k < 5; ++k) {
        const int y = linesTop + 15 * k;
        for (int i = 0; i < 5; ++i) {
            UIImageView* small =
                headerStar(i < 5 - k ? EvaluationResources::kFilledStar : EvaluationResources::kEmptyStar, top, 10);
            small->move(18 + 15 * i, y);
        }
        auto* bar = new SpreadBar(top);
        bar->setGeometry(95, y + 5 - 4, kBarWidth, 8);
        QWidget* fill = ViewUtil::panel(bar, kBarColor);
        fill->setGeometry(0, 0, int(kBarWidth * spread.shares[k] + 0.5), 8);
        fill->setVisible(fill->width() > 0);
        m_barFills << fill;
    }

    // The caption of the list along the bottom.
    QWidget* strip = ViewUtil::panel(top, Palette::background());
    strip->setGeometry(0, kHeaderHeight - 22, width, 22);
    UILabel* caption = ViewUtil::label(strip, 11, Qt::black, QStringLiteral("评价列表"), {.sizedToFit = true});
    caption->move(10, (22 - caption->height()) / 2);
    return top;
}

void StdEvaluateDetailScreen::setTopView()
{
    m_topView = buildHeader(view()->width());
    auto* table = new UITableView(m_twin == Twin::History ? UITableViewStyle::Grouped : UITableViewStyle::Plain,
                                  view());
    m_evaluateDetailTableView = table;
    table->setBackgroundColor(Palette::background());
    table->setDataSource(this);
    table->setDelegate(this);
    table->setTableHeaderView(m_topView);
    table->setEstimatedRowHeight(60);
    table->setRowHeight(UITableViewAutomaticDimension);
    table->registerClass<LeaderEvaluateTeachInfoDetailTableViewCell>(kDetailCell);
    if (m_twin == Twin::History) {
        table->setGeometry(view()->rect());
    } else {
        table->setGeometry(0, 0, view()->width(), view()->height() - 64);
    }
    table->show();
    // Above everything already there but a message still on its way out (a failure's text,
    // which stays readable above it); the load's spinner went with the reply.
    table->raise();
    for (ProgressHUD* hud : view()->findChildren<ProgressHUD*>(Qt::FindDirectChildrenOnly))
        if (hud->isShowing()) hud->raise();
}

int StdEvaluateDetailScreen::numberOfRowsInSection(UITableView*, int)
{
    return int(m_evaluateDetailListArray.size());
}

UITableViewCell* StdEvaluateDetailScreen::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateTeachInfoDetailTableViewCell>(kDetailCell, indexPath);
    const EvaluateDetail& row = m_evaluateDetailListArray.at(indexPath.row);
    cell->personL()->setText(QStringLiteral("匿名评价"));
    cell->strEvaluateTextL()->setText(row.evaluateTagNames.value_or(QString()));
    cell->setNumEvaluate(row.evaluateLevel);
    return cell;
}

#include "moc_StdEvaluateDetailViewController.cpp"
