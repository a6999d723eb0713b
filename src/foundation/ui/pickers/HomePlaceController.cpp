/*
 * Lets the user choose a home city: a table shows the present home, and a sheet with two wheels
 * offers provinces and their cities. Tapping the second row loads the provinces, preselects the
 * shown home and slides the sheet in. The city wheel takes its rows from the province selected in
 * the first wheel, so it has to be reloaded whenever that selection changes. The done button leads
 * to chooseCity(), which passes the city's code to cityChosen().
 */
#include "foundation/ui/pickers/HomePlaceController.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITapGestureRecognizer.h"

#include <QPalette>
#include <QPointer>

namespace {
constexpr int kTableHeight = 466;
constexpr int kFooterHeight = 400;

// Codes of the province list are texts of a whole number.
std::optional<qint64> codeOf(const QString& text)
{
    // toLongLong() gives 0 for a text that is no number, so ok is what tells such a text from a
    // real code 0.
    bool ok = false;
    const qint64 code = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(code) : std::nullopt;
}

// Finds the row whose code, read through the member pointer, equals the wanted number. A code that
// is no number yields nullopt, which equals no number. Without a match the result is 0, so the
// wheel starts on its first row; callers must check for an empty list themselves.
template <typename Row, typename Code>
int indexOf(const QList<Row>& rows, Code code, qint64 wanted)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (codeOf(rows.at(i).*code) == wanted) return i;
    }
    return 0;
}
} // namespace

HomePlaceController::HomePlaceController(QObject* parent) : BaseViewController(parent) {}

// Codes are compared by their leading digits: for a home of 330106, 330106 / 10000 = 33 is looked
// up among the provinces and 330106 / 100 = 3301 among the cities of the province found. If no
// province matches, the cities of the first one are searched.
QPair<int, int> HomePlaceController::preselection(const QList<ProvinceBO>& provinces, qint64 homeCode)
{
    const int province = indexOf(provinces, &ProvinceBO::provCode, homeCode / 10000);
    int city = 0;
    // indexOf() returns 0 for an empty list too, and at(0) would then be out of range.
    if (!provinces.isEmpty()) {
        city = indexOf(provinces.at(province).cityList.value_or(QList<CityBO>()), &CityBO::cityCode, homeCode / 100);
    }
    return {province, city};
}

void HomePlaceController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    const QColor background = Palette::background();
    ViewUtil::setBackgroundColor(view(), background);

    QPointer<HomePlaceController> self(this);
    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setBackgroundColor(background);
    // The footer fills the space below the rows, so that a tap beside them can close the sheet.
    auto* footer = new QWidget();
    footer->resize(view()->width(), kFooterHeight);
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
        if (self) self->chooseCity();
    });
    m_pickerWithToolBar->show();
    // Runs the layout once by hand, after both the table and the sheet exist, so that the sheet
    // gets its resting place before its first showing.
    viewWillLayoutSubviews();
}

void HomePlaceController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // Before viewDidLoad() has made the table there is nothing to lay out.
    if (!m_tableView) return;
    m_tableView->setGeometry(0, 0, view()->width(), kTableHeight);
    if (QWidget* footer = m_tableView->tableFooterView()) footer->resize(view()->width(), kFooterHeight);
    placeSheet();
}

void HomePlaceController::placeSheet()
{
    // A sheet at rest lies on the view's bottom when shown, right below it when hidden.
    if (!m_pickerWithToolBar || !m_pickerWithToolBar->isAnimFinished()) return;
    // Not reached while the sheet slides, so a layout pass in between does not make it jump.
    const int w = view()->width();
    const int h = view()->height();
    const int top = m_pickerWithToolBar->isPickerViewShow() ? h - PickerWithBar::kHeight : h;
    m_pickerWithToolBar->setGeometry(0, top, w, PickerWithBar::kHeight);
    m_pickerWithToolBar->raise();
}

WheelPickerView* HomePlaceController::pickerView() const
{
    return m_pickerWithToolBar ? m_pickerWithToolBar->pickerView() : nullptr;
}

bool HomePlaceController::isPickerViewShow() const
{
    return m_pickerWithToolBar && m_pickerWithToolBar->isPickerViewShow();
}

bool HomePlaceController::isAnimFinished() const
{
    // Without a sheet nothing is moving, hence true.
    return !m_pickerWithToolBar || m_pickerWithToolBar->isAnimFinished();
}

QList<CityBO> HomePlaceController::citiesOfSelectedProvince() const
{
    const int row = pickerView() ? pickerView()->selectedRowInComponent(0) : -1;
    // Covers a missing picker (-1) as well as a selection left over from a longer list;
    // m_provinces stays empty until the sheet is first shown.
    if (row < 0 || row >= m_provinces.size()) return {};
    return m_provinces.at(row).cityList.value_or(QList<CityBO>());
}

UITableViewCell* HomePlaceController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    auto* cell = new MyInfoTextCell();
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.row == 0) {
        cell->headLabel->setText(QStringLiteral("国家"));
        cell->contentLabel->setText(QStringLiteral("中国"));
        cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    } else {
        cell->headLabel->setText(QStringLiteral("省市"));
        const std::optional<qint64> home = shownHome();
        // A home that is not set and a code without a name both leave the text empty.
        cell->contentLabel->setText(home ? ProvinceInfoService::getInstance().getHomeString(*home).value_or(QString())
                                         : QString());
    }
    cell->layoutSubviews();
    return cell;
}

bool HomePlaceController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    return indexPath.row == 1;
}

void HomePlaceController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Row 0, the country, is fixed; row 1 opens or closes the sheet.
    if (indexPath.row != 1) return;
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (!isAnimFinished()) return;   // a tap while the sheet slides is ignored
    if (isPickerViewShow()) {
        dismissPickerView();
    } else {
        showPickerView();
    }
}

void HomePlaceController::showPickerView()
{
    // Every showing starts again from the home shown.
    m_provinces = ProvinceInfoService::getInstance().provinceArray().value_or(QList<ProvinceBO>());
    // Without a home the code 0 is looked up, which ends on the first rows unless a code is itself
    // 0.
    const auto [province, city] = preselection(m_provinces, shownHome().value_or(0));
    WheelPickerView* picker = pickerView();
    picker->reloadAllComponents();
    picker->selectRow(province, 0, false);
    // The order matters: the cities depend on the province selected in the line above. Selecting
    // the city before this reload would address the rows of the province that was selected
    // earlier.
    picker->reloadComponent(1);
    picker->selectRow(city, 1, m_animatesCityPreselection);
    m_pickerWithToolBar->raise();
    m_pickerWithToolBar->showPickerView();
}

void HomePlaceController::dismissPickerView()
{
    m_pickerWithToolBar->dismissPickerView();
}

void HomePlaceController::tryDismissPick()
{
    // The footer can be tapped at any time, so a hidden or still sliding sheet is left alone.
    if (isPickerViewShow() && isAnimFinished()) dismissPickerView();
}

void HomePlaceController::chooseCity()
{
    const QList<CityBO> cities = citiesOfSelectedProvince();
    // A province without cities leaves nothing to choose; the sheet stays as it is.
    if (cities.isEmpty()) return;
    // The wheel's row may lie outside the list: with three cities, -1 becomes 0 and 5 becomes 2.
    // The empty list was ruled out above, so the upper bound is at least 0.
    const int row = qBound(0, pickerView()->selectedRowInComponent(1), int(cities.size()) - 1);
    // A city whose code is no number is not reported.
    if (const std::optional<qint64> cityCode = codeOf(cities.at(row).cityCode)) cityChosen(*cityCode);
}

int HomePlaceController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    // The city count is worked out afresh from the province wheel on every call, as no city list
    // is stored.
    return component == 0 ? int(m_provinces.size()) : int(citiesOfSelectedProvince().size());
}

QString HomePlaceController::pickerViewTitleForRow(WheelPickerView*, int row, int component)
{
    // A row outside the present list gets an empty title instead of an invalid access, for
    // instance when the wheel still asks by an older count.
    if (component == 0) return row >= 0 && row < m_provinces.size() ? m_provinces.at(row).provName : QString();
    const QList<CityBO> cities = citiesOfSelectedProvince();
    return row >= 0 && row < cities.size() ? cities.at(row).cityName : QString();
}

QWidget* HomePlaceController::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                   QWidget* reusingView)
{
    return PickerWithBar::fittingRowLabel(pickerView, pickerViewTitleForRow(pickerView, row, component), reusingView);
}

void HomePlaceController::pickerViewDidSelectRow(WheelPickerView* pickerView, int, int component)
{
    // A new province brings other cities; without the reload the second wheel would keep the rows
    // of the previous one. A change of city needs nothing, since chooseCity() reads the wheel
    // itself.
    if (component == 0) pickerView->reloadComponent(1);
}

#include "moc_HomePlaceController.cpp"
