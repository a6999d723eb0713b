#include "evaluation/LeaderEvaluateTeachMainViewController.h"
#include "evaluation/EvaluationRules.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateSearchListViewController.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailViewController.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QEasingCurve>
#include <QPropertyAnimation>

namespace {
constexpr int kRankTabHeight = 44;
constexpr int kRankStripHeight = 3;
constexpr int kRankLineHeight = 2;
constexpr int kRankSlideMs = 200;
} // namespace

LeaderEvaluateTeachMainViewController::LeaderEvaluateTeachMainViewController(QObject* parent) : UIViewController(parent) {}

void LeaderEvaluateTeachMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    if (UINavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    EvaluationScreens::setTheTitleView(this, QStringLiteral("评教中心"));
    QPointer<LeaderEvaluateTeachMainViewController> self(this);
    auto* search = new UIBarButtonItem(QStringLiteral("搜索"), [self] {
        if (self) self->openSearch();
    });
    search->setTintColor(Qt::white);
    navigationItem()->setRightBarButtonItem(search);

    m_btnBackView = ViewUtil::panel(view(), Palette::panel());
    m_leftButton = new UIButton(QStringLiteral("好评前十"), m_btnBackView);
    m_rightButton = new UIButton(QStringLiteral("差评前十"), m_btnBackView);
    for (UIButton* b : {m_leftButton, m_rightButton}) b->setTitleFont(Palette::font(Palette::kFontBody));
    m_leftButton->addTarget(this, [self] {
        if (self) self->clickLeftButtonAction();
    });
    m_rightButton->addTarget(this, [self] {
        if (self) self->clickRightButtonAction();
    });
    m_lineBackView = ViewUtil::panel(view(), Palette::panelSeparator());
    m_lineOnT = ViewUtil::panel(m_lineBackView, Palette::theme());
    m_btnBackView->show();
    m_lineBackView->show();
    m_lineOnT->show();

    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);

    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderCheckEvaluateTeachMainTableViewCell>(
        LeaderCheckEvaluateTeachMainTableViewCell::kIdentifier);
    viewWillLayoutSubviews();
    selectTab(true);
    loadRankings();
}

void LeaderEvaluateTeachMainViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    if (!m_btnBackView) return;
    const int width = view()->width();
    m_btnBackView->setGeometry(0, 0, width, kRankTabHeight);
    m_leftButton->setGeometry(0, 0, width / 2, kRankTabHeight);
    m_rightButton->setGeometry(width / 2, 0, width - width / 2, kRankTabHeight);
    m_lineBackView->setGeometry(0, kRankTabHeight, width, kRankStripHeight);
    m_lineOnT->resize(width / 2, kRankLineHeight);
    m_lineOnT->move(int(width * m_lineFraction) - m_lineOnT->width() / 2, kRankStripHeight - kRankLineHeight);
    const int top = kRankTabHeight + kRankStripHeight;
    m_myTableView->setGeometry(0, top, width, qMax(0, view()->height() - top));
}

void LeaderEvaluateTeachMainViewController::selectTab(bool left)
{
    (left ? m_leftButton : m_rightButton)->setTitleColor(Palette::theme());
    (left ? m_rightButton : m_leftButton)->setTitleColor(Palette::textDark());
    m_lineFraction = left ? 0.25 : 0.75;
    placeLine();
}

void LeaderEvaluateTeachMainViewController::placeLine()
{
    const QPoint to(int(m_lineBackView->width() * m_lineFraction) - m_lineOnT->width() / 2, m_lineOnT->y());
    const int ms = UIAnimation::duration(kRankSlideMs);
    if (ms <= 0) {
        m_lineOnT->move(to);
        return;
    }
    auto* slide = new QPropertyAnimation(m_lineOnT, "pos", m_lineOnT);
    slide->setDuration(ms);
    slide->setStartValue(m_lineOnT->pos());
    slide->setEndValue(to);
    slide->setEasingCurve(QEasingCurve::InOutQuad);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void LeaderEvaluateTeachMainViewController::clickLeftButtonAction()
{
    selectTab(true);
    m_arrayData = QList<LeaderRankOrderDetail>(m_arrayLeftData.begin(), m_arrayLeftData.end());
    m_myTableView->reloadData();
}

void LeaderEvaluateTeachMainViewController::clickRightButtonAction()
{
    selectTab(false);
    m_arrayData = QList<LeaderRankOrderDetail>(m_arrayRightData.begin(), m_arrayRightData.end());
    m_myTableView->reloadData();
}

void LeaderEvaluateTeachMainViewController::loadRankings()
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<LeaderEvaluateTeachMainViewController> self(this);
    EvluateTeachServiceTool::leaderGetEvaRankFromServiceWith(
        EvaluationScreens::sessionUserId(),
        [self, hud](const LeaderEvaRankList& reply) {
            if (!self) return;
            self->m_arrayLeftData = reply.top10.value_or(QList<LeaderRankOrderDetail>());
            self->m_arrayRightData = reply.bottom10.value_or(QList<LeaderRankOrderDetail>());
            // The left tab was selected at load, but a tap may have switched tabs meanwhile.
            self->m_arrayData = self->m_lineFraction < 0.5 ? self->m_arrayLeftData : self->m_arrayRightData;
            if (hud) hud->hideAnimated(true);
            self->m_myTableView->reloadData();
            if (self->m_arrayLeftData.isEmpty()) AlertUtil::alert(QStringLiteral("没有获取到数据"), self);
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            if (hud) {
                hud->showFailure(message);
            } else {
                ProgressHUD::showHUDAddedTo(self->view(), false)->showFailure(message);
            }
        });
}

int LeaderEvaluateTeachMainViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* LeaderEvaluateTeachMainViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderCheckEvaluateTeachMainTableViewCell>(
        LeaderCheckEvaluateTeachMainTableViewCell::kIdentifier, indexPath);
    const LeaderRankOrderDetail& row = m_arrayData.at(indexPath.row);
    cell->currentNameL()->setText(row.courseName.value_or(QString()));
    cell->scoreNumTextL()->setText(EvaluationRules::scoreText(row.evaluateLevel));
    cell->setNum_evaluate(row.evaluateLevel);
    cell->personNameTextL()->setText(row.staffName.value_or(QString()));
    cell->keChengNumTextL()->setText(row.courseCd.value_or(QString()));
    cell->keTimeTextL()->setText(EvaluationRules::lessonTimeText(row.beginTime, row.endTime, false));
    cell->setCellDelegate(this);
    return cell;
}

void LeaderEvaluateTeachMainViewController::choseTheButton(UIButton* button)
{
    const std::optional<int> row = EvaluationScreens::rowOfButton(m_myTableView, button);
    if (!row || *row >= m_arrayData.size() || !navigationController()) return;
    const LeaderRankOrderDetail& lesson = m_arrayData.at(*row);
    auto* detail = new LeaderEvaluateTeachInfoDetailViewController;
    detail->setCourseId(lesson.courseId.value_or(0));
    detail->setStaffId(lesson.staffId.value_or(0));
    detail->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(detail, true);
}

void LeaderEvaluateTeachMainViewController::openSearch()
{
    if (!navigationController()) return;
    auto* search = new LeaderEvaluateSearchListViewController;
    search->setTermId(m_termId);
    setHidesBottomBarWhenPushed(true);
    showViewController(search, true);
}

#include "moc_LeaderEvaluateTeachMainViewController.cpp"
