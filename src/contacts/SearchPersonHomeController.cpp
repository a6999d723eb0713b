#include "contacts/SearchPersonHomeController.h"
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/SearchQueries.h"
#include "foundation/model/LeadingInteger.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

namespace {
constexpr int kHomeTableHeight = 466;
constexpr int kHomeFooterHeight = 400;

// Codes of the province list are texts compared by their integer value.
std::optional<qint64> codeOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    const LeadingInteger code = LeadingInteger::read(trimmed);
    if (!code.whole(trimmed)) return std::nullopt;
    return code.value;
}
} // namespace

SearchPersonHomeController::SearchPersonHomeController(QObject* parent) : BaseViewController(parent) {}

SearchPersonByTypeController* SearchPersonHomeController::searchPersonByTpyeController() const
{
    return m_form;
}

void SearchPersonHomeController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QColor background = Palette::background();
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, background);
    view()->setPalette(pal);
    // Every opening starts from the user's own home, not from the form's.
    if (const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo()) m_homeId = me->userHome;

    QPointer<SearchPersonHomeController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->doneChooseHome();
    }));

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(background);
    auto* footer = new QWidget();
    footer->resize(view()->width(), kHomeFooterHeight);
    UITapGestureRecognizer::addTo(footer, [self](QWidget*) {
        if (self) self->tryDismissPick();
    });
    m_tableView->setTableFooterView(footer);
    m_tableView->show();

    m_pickerWithToolBar = new PickerWithBar(view());
    m_pickerWithToolBar->setParentView(view());
    m_pickerWithToolBar->setTopLineShown(true);
    m_pickerWithToolBar->pickerView()->setDataSource(this);
    m_pickerWithToolBar->pickerView()->setDelegate(this);
    m_pickerWithToolBar->doneButton()->addTarget(this, [self] {
        if (self) self->chooseHome();
    });
    m_pickerWithToolBar->show();
    viewWillLayoutSubviews();
}

void SearchPersonHomeController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    m_tableView->setGeometry(0, 0, view()->width(), kHomeTableHeight);
    if (QWidget* footer = m_tableView->tableFooterView()) footer->resize(view()->width(), kHomeFooterHeight);
    placeSheet();
}

void SearchPersonHomeController::placeSheet()
{
    if (!m_pickerWithToolBar || !m_pickerWithToolBar->isAnimFinished()) return;
    const int w = view()->width();
    const int h = view()->height();
    m_pickerWithToolBar->setGeometry(0, m_pickerWithToolBar->isPickerViewShow() ? h - PickerWithBar::kHeight : h, w,
                                     PickerWithBar::kHeight);
    m_pickerWithToolBar->raise();
}

WheelPickerView* SearchPersonHomeController::pickerView() const
{
    return m_pickerWithToolBar ? m_pickerWithToolBar->pickerView() : nullptr;
}

bool SearchPersonHomeController::isPickerViewShow() const
{
    return m_pickerWithToolBar && m_pickerWithToolBar->isPickerViewShow();
}

bool SearchPersonHomeController::isAnimFinished() const
{
    return !m_pickerWithToolBar || m_pickerWithToolBar->isAnimFinished();
}

QList<CityBO> SearchPersonHomeController::citiesOfSelectedProvince() const
{
    const int row = pickerView() ? pickerView()->selectedRowInComponent(0) : -1;
    if (row < 0 || row >= m_provinces.size()) return {};
    return m_provinces.at(row).cityList.value_or(QList<CityBO>());
}

UITableViewCell* SearchPersonHomeController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    auto* cell = new MyInfoTextCell();
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.row == 0) {
        cell->headLabel->setText(QStringLiteral("国家"));
        cell->contentLabel->setText(QStringLiteral("中国"));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    } else {
        cell->headLabel->setText(QStringLiteral("省市"));
        cell->contentLabel->setText(m_homeId ? ProvinceInfoService::getInstance().getHomeString(*m_homeId).value_or(QString())
                                             : QString());
    }
    cell->layoutSubviews();
    return cell;
}

bool SearchPersonHomeController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return indexPath.row == 1;
}

void SearchPersonHomeController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row != 1) return;
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!isAnimFinished()) return;   // a tap while the sheet slides is ignored
    if (isPickerViewShow()) {
        dismissPickerView();
    } else {
        showPickerView();
    }
}

void SearchPersonHomeController::showPickerView()
{
    m_provinces = ProvinceInfoService::getInstance().provinceArray().value_or(QList<ProvinceBO>());
    const qint64 home = m_homeId.value_or(0);
    int province = 0;
    for (int i = 0; i < m_provinces.size(); ++i) {
        if (codeOf(m_provinces.at(i).provCode) == SearchQueries::provinceOfHome(home)) {
            province = i;
            break;
        }
    }
    WheelPickerView* picker = pickerView();
    picker->reloadAllComponents();
    picker->selectRow(province, 0, false);
    picker->reloadComponent(1);
    const QList<CityBO> cities = citiesOfSelectedProvince();
    int city = 0;
    for (int i = 0; i < cities.size(); ++i) {
        if (codeOf(cities.at(i).cityCode) == SearchQueries::cityOfHome(home)) {
            city = i;
            break;
        }
    }
    picker->selectRow(city, 1, false);
    m_pickerWithToolBar->raise();
    m_pickerWithToolBar->showPickerView();
}

void SearchPersonHomeController::dismissPickerView()
{
    m_pickerWithToolBar->dismissPickerView();
}

void SearchPersonHomeController::tryDismissPick()
{
    if (isPickerViewShow() && isAnimFinished()) dismissPickerView();
}

void SearchPersonHomeController::chooseHome()
{
    // No province, or a province without cities: nothing to take; the sheet stays.
    const QList<CityBO> cities = citiesOfSelectedProvince();
    if (cities.isEmpty()) return;
    const int row = qBound(0, pickerView()->selectedRowInComponent(1), int(cities.size()) - 1);
    const std::optional<qint64> cityCode = codeOf(cities.at(row).cityCode);
    if (!cityCode) return;
    m_homeId = SearchQueries::homeOfCity(*cityCode);
    m_tableView->reloadData();
    if (isAnimFinished()) dismissPickerView();
}

void SearchPersonHomeController::doneChooseHome()
{
    if (m_form) {
        m_form->setHomeId(m_homeId);
        if (m_form->tableView()) m_form->tableView()->reloadData();
    }
    // The screen was presented in a navigation controller of its own: that one goes.
    UIViewController* presented = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    presented->dismissViewControllerAnimated(true);
}

int SearchPersonHomeController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    return component == 0 ? int(m_provinces.size()) : int(citiesOfSelectedProvince().size());
}

QString SearchPersonHomeController::pickerViewTitleForRow(WheelPickerView*, int row, int component)
{
    if (component == 0) return row >= 0 && row < m_provinces.size() ? m_provinces.at(row).provName : QString();
    const QList<CityBO> cities = citiesOfSelectedProvince();
    return row >= 0 && row < cities.size() ? cities.at(row).cityName : QString();
}

QWidget* SearchPersonHomeController::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                          QWidget* reusingView)
{
    return PickerWithBar::fittingRowLabel(pickerView, pickerViewTitleForRow(pickerView, row, component), reusingView);
}

void SearchPersonHomeController::pickerViewDidSelectRow(WheelPickerView* pickerView, int, int component)
{
    if (component == 0) pickerView->reloadComponent(1);
}

#include "moc_SearchPersonHomeController.cpp"
