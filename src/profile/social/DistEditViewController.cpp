#include "profile/social/DistEditViewController.h"

#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "profile/social/SocialInfoController.h"

#include <QMouseEvent>
#include <QPalette>

namespace {
constexpr int kTableHeight = 466;
constexpr int kFooterHeight = 400;

// The transparent area under the rows: a tap there hides the sheet.
class DistFooterView : public QWidget {
public:
    explicit DistFooterView(std::function<void()> tapped) : m_tapped(std::move(tapped))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()) && m_tapped) m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

qint64 codeOf(const QString& text, bool* ok = nullptr)
{
    return text.trimmed().toLongLong(ok);
}
} // namespace

DistEditViewController::DistEditViewController(QObject* parent) : BaseViewController(parent) {}

QPair<int, int> DistEditViewController::preselection(const QList<ProvinceBO>& provinces, qint64 homeCode)
{
    int province = 0;
    for (int i = 0; i < provinces.size(); ++i) {
        if (codeOf(provinces.at(i).provCode) == homeCode / 10000) {
            province = i;
            break;
        }
    }
    int city = 0;
    if (!provinces.isEmpty()) {
        const QList<CityBO> cities = provinces.at(province).cityList.value_or(QList<CityBO>());
        for (int i = 0; i < cities.size(); ++i) {
            if (codeOf(cities.at(i).cityCode) == homeCode / 100) {
                city = i;
                break;
            }
        }
    }
    return {province, city};
}

void DistEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    m_curUserInfo = WholeUserInfoService::getInstance().curUserInfo();
    const QColor background = Palette::background();
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, background);
    view()->setPalette(pal);

    QPointer<DistEditViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->cancelAction();
    }));

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(background);
    m_tableView->setTableFooterView(new DistFooterView([self] {
        if (self) self->tryDismissPick();
    }));
    m_tableView->tableFooterView()->resize(view()->width(), kFooterHeight);
    m_tableView->show();

    m_pickerWithToolBar = new PickerWithBar(view());
    m_pickerWithToolBar->setParentView(view());
    m_pickerWithToolBar->setTopLineShown(true);
    m_pickerWithToolBar->pickerView()->setDataSource(this);
    m_pickerWithToolBar->pickerView()->setDelegate(this);
    m_pickerWithToolBar->doneButton()->addTarget(this, [self] {
        if (self) self->changeHome();
    });
    m_pickerWithToolBar->show();
    placeSheet();
}

void DistEditViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    m_tableView->setGeometry(0, 0, view()->width(), kTableHeight);
    if (QWidget* footer = m_tableView->tableFooterView()) footer->resize(view()->width(), kFooterHeight);
    placeSheet();
}

void DistEditViewController::placeSheet()
{
    // A sheet at rest lies on the view's bottom when shown, right below it when hidden.
    if (!m_pickerWithToolBar || !m_pickerWithToolBar->isAnimFinished()) return;
    const int w = view()->width();
    const int h = view()->height();
    const int top = m_pickerWithToolBar->isPickerViewShow() ? h - PickerWithBar::kHeight : h;
    m_pickerWithToolBar->setGeometry(0, top, w, PickerWithBar::kHeight);
    m_pickerWithToolBar->raise();
}

WheelPickerView* DistEditViewController::pickerView() const
{
    return m_pickerWithToolBar ? m_pickerWithToolBar->pickerView() : nullptr;
}

bool DistEditViewController::isPickerViewShow() const
{
    return m_pickerWithToolBar && m_pickerWithToolBar->isPickerViewShow();
}

bool DistEditViewController::isAnimFinished() const
{
    return !m_pickerWithToolBar || m_pickerWithToolBar->isAnimFinished();
}

QList<CityBO> DistEditViewController::citiesOfSelectedProvince() const
{
    const int row = pickerView() ? pickerView()->selectedRowInComponent(0) : -1;
    if (row < 0 || row >= m_provinces.size()) return {};
    return m_provinces.at(row).cityList.value_or(QList<CityBO>());
}

UITableViewCell* DistEditViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    auto* cell = new MyInfoTextCell();
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.row == 0) {
        cell->headLabel->setText(QStringLiteral("国家"));
        cell->contentLabel->setText(QStringLiteral("中国"));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    } else {
        cell->headLabel->setText(QStringLiteral("省市"));
        const auto home = m_curUserInfo ? m_curUserInfo->userHome : std::nullopt;
        cell->contentLabel->setText(home ? ProvinceInfoService::getInstance().getHomeString(*home).value_or(QString())
                                         : QString());
    }
    cell->layoutSubviews();
    return cell;
}

bool DistEditViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return indexPath.row == 1;
}

void DistEditViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row != 1) return;
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A tap while the sheet slides is ignored.
    if (!isAnimFinished()) return;
    if (isPickerViewShow()) {
        dismissPickerView();
    } else {
        showPickerView();
    }
}

void DistEditViewController::showPickerView()
{
    // Every showing starts again from the stored home.
    m_provinces = ProvinceInfoService::getInstance().provinceArray().value_or(QList<ProvinceBO>());
    const qint64 home = m_curUserInfo ? m_curUserInfo->userHome.value_or(0) : 0;
    const auto [province, city] = preselection(m_provinces, home);
    WheelPickerView* picker = pickerView();
    picker->reloadAllComponents();
    picker->selectRow(province, 0, false);
    picker->reloadComponent(1);
    picker->selectRow(city, 1, true);
    m_pickerWithToolBar->raise();
    m_pickerWithToolBar->showPickerView();
}

void DistEditViewController::dismissPickerView()
{
    m_pickerWithToolBar->dismissPickerView();
}

void DistEditViewController::tryDismissPick()
{
    if (isPickerViewShow()) dismissPickerView();
}

void DistEditViewController::cancelAction()
{
    if (navigationController()) navigationController()->popViewControllerAnimated(true);
}

void DistEditViewController::changeHome()
{
    // One save at a time: "确定" takes no second tap until the save has answered.
    if (m_saving) return;
    const QList<CityBO> cities = citiesOfSelectedProvince();
    if (cities.isEmpty()) return;   // no province, or a province without cities: nothing to save
    const int row = qBound(0, pickerView()->selectedRowInComponent(1), int(cities.size()) - 1);
    bool ok = false;
    const qint64 cityCode = codeOf(cities.at(row).cityCode, &ok);
    if (!ok) return;
    const qint64 code = cityCode * 100;
    const QString name = ProvinceInfoService::getInstance().getHomeString(code).value_or(QString());
    m_saving = true;
    m_pickerWithToolBar->doneButton()->setEnabled(false);
    QPointer<DistEditViewController> self(this);
    WholeUserInfoService::getInstance().updateMyHome(
        code, name,
        [self] {
            if (!self) return;
            self->m_saving = false;
            self->m_pickerWithToolBar->doneButton()->setEnabled(true);
            self->dismissPickerView();
            self->m_tableView->reloadData();
            if (self->m_socialController && self->m_socialController->tableView()) {
                self->m_socialController->tableView()->reloadData();
            }
            emit self->saveFinished(true);
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            self->m_saving = false;
            self->m_pickerWithToolBar->doneButton()->setEnabled(true);
            AlertUtil::alert(message, self);
            emit self->saveFinished(false);
        });
}

int DistEditViewController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    return component == 0 ? int(m_provinces.size()) : int(citiesOfSelectedProvince().size());
}

QString DistEditViewController::pickerViewTitleForRow(WheelPickerView*, int row, int component)
{
    if (component == 0) {
        return row >= 0 && row < m_provinces.size() ? m_provinces.at(row).provName : QString();
    }
    const QList<CityBO> cities = citiesOfSelectedProvince();
    return row >= 0 && row < cities.size() ? cities.at(row).cityName : QString();
}

QWidget* DistEditViewController::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                      QWidget* reusingView)
{
    return PickerWithBar::fittingRowLabel(pickerView, pickerViewTitleForRow(pickerView, row, component), reusingView);
}

void DistEditViewController::pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component)
{
    if (component == 0) pickerView->reloadComponent(1);
}

#include "moc_DistEditViewController.cpp"
