#pragma once
// Base of the "家乡" screens: the rows "国家" ("中国", fixed) and "省市" (the home shown), and
// under them a sheet with "确定" over a two-column picker of the cached provinces and their
// cities. A tap on "省市" shows or hides the sheet (not while it slides); each showing starts
// from the home shown; a tap on the empty area below the rows hides it. What the screen does
// with a chosen city is its own:
//
//   class MyHome : public HomePlaceController {
//       std::optional<qint64> shownHome() const override { return m_home; }
//       void cityChosen(qint64 cityCode) override { m_home = cityCode * 100; tableView()->reloadData(); }
//   };
//
// A home code is a city code times 100; its province is the code / 10000.
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UITableView.h"

#include <QPair>
#include <optional>

class PickerWithBar;

class HomePlaceController : public BaseViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public WheelPickerDataSource,
                            public WheelPickerDelegate {
    Q_OBJECT
public:
    explicit HomePlaceController(QObject* parent = nullptr);

    UITableView* tableView() const { return m_tableView; }
    PickerWithBar* pickerWithToolBar() const { return m_pickerWithToolBar; }
    WheelPickerView* pickerView() const;
    bool isPickerViewShow() const;
    bool isAnimFinished() const;

    // The rows to preselect for a home code C: the first province whose code is C / 10000
    // (else 0) and, of its cities, the first whose code is C / 100 (else 0).
    static QPair<int, int> preselection(const QList<ProvinceBO>& provinces, qint64 homeCode);

    void showPickerView();
    void dismissPickerView();
    // The tap on the empty area below the rows: hides a sheet at rest.
    void tryDismissPick();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 22; }
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    int numberOfComponentsInPickerView(WheelPickerView* pickerView) override { return 2; }
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

protected:
    // The home the "省市" row shows and the sheet starts from.
    virtual std::optional<qint64> shownHome() const = 0;
    // "确定" with a city in the picker (a province without cities, or a code that is not a
    // number, chooses nothing and the sheet stays).
    virtual void cityChosen(qint64 cityCode) = 0;
    // Whether the city column turns to the home's city animated when the sheet shows.
    void setAnimatesCityPreselection(bool animated) { m_animatesCityPreselection = animated; }

private:
    QList<CityBO> citiesOfSelectedProvince() const;
    void placeSheet();
    void chooseCity();

    UITableView* m_tableView = nullptr;
    PickerWithBar* m_pickerWithToolBar = nullptr;
    QList<ProvinceBO> m_provinces;
    bool m_animatesCityPreselection = false;
};
