#pragma once
// The home city of the condition search ("家乡"), presented modally in its own navigation
// controller: "国家" "中国" and "省市" with a two-column province and city sheet. Every opening
// starts from the user's own home; the sheet's "确定" takes the chosen city (its code times
// 100), and "完成" writes the home back to the form and closes the screen.
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <optional>

class PickerWithBar;
class SearchPersonByTypeController;

class SearchPersonHomeController : public BaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public WheelPickerDataSource,
                                   public WheelPickerDelegate {
    Q_OBJECT
public:
    explicit SearchPersonHomeController(QObject* parent = nullptr);

    SearchPersonByTypeController* searchPersonByTpyeController() const;
    void setSearchPersonByTpyeController(SearchPersonByTypeController* form) { m_form = form; }
    std::optional<qint64> homeId() const { return m_homeId; }
    UITableView* tableView() const { return m_tableView; }
    PickerWithBar* pickerWithToolBar() const { return m_pickerWithToolBar; }
    WheelPickerView* pickerView() const;
    bool isPickerViewShow() const;
    bool isAnimFinished() const;

    void showPickerView();
    void dismissPickerView();
    void tryDismissPick();
    void chooseHome();
    void doneChooseHome();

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

private:
    QList<CityBO> citiesOfSelectedProvince() const;
    void placeSheet();

    QPointer<SearchPersonByTypeController> m_form;
    std::optional<qint64> m_homeId;
    UITableView* m_tableView = nullptr;
    PickerWithBar* m_pickerWithToolBar = nullptr;
    QList<ProvinceBO> m_provinces;
};
