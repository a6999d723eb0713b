#pragma once
// The home district editor, titled "家乡": the rows "国家" ("中国", fixed) and "省市" (the
// stored home), and a sheet with "确定" over a two-column picker of the cached provinces and
// their cities. A tap on "省市" shows or hides the sheet (not while it slides); each showing
// starts from the stored home. "确定" saves the chosen city's code times 100 with its home text,
// takes no second tap until the save has answered, and on success hides the sheet and redraws
// this table and the profile's. "返回" leaves without saving.
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UITableView.h"
#include "session/service/WholeUserInfoService.h"

class PickerWithBar;
class SocialInfoController;

class DistEditViewController : public BaseViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public WheelPickerDataSource,
                               public WheelPickerDelegate {
    Q_OBJECT
public:
    explicit DistEditViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    SocialInfoController* socialController() const { return m_socialController; }
    void setSocialController(SocialInfoController* controller) { m_socialController = controller; }
    UITableView* tableView() const { return m_tableView; }
    PickerWithBar* pickerWithToolBar() const { return m_pickerWithToolBar; }
    WheelPickerView* pickerView() const;
    bool isPickerViewShow() const;
    bool isAnimFinished() const;
    bool isSaving() const { return m_saving; }

    // The rows to preselect for a stored home code C: the first province whose code is C / 10000
    // (else 0) and, of its cities, the first whose code is C / 100 (else 0).
    static QPair<int, int> preselection(const QList<ProvinceBO>& provinces, qint64 homeCode);

    void showPickerView();
    void dismissPickerView();
    void tryDismissPick();
    void changeHome();
    void cancelAction();

    // Table
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 22; }
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // Picker
    int numberOfComponentsInPickerView(WheelPickerView* pickerView) override { return 2; }
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

signals:
    // After a save has answered (for the screen's own waiting and for tests).
    void saveFinished(bool ok);

private:
    QList<CityBO> citiesOfSelectedProvince() const;
    void placeSheet();

    UserInfoPtr m_curUserInfo;
    QPointer<SocialInfoController> m_socialController;
    UITableView* m_tableView = nullptr;
    PickerWithBar* m_pickerWithToolBar = nullptr;
    QList<ProvinceBO> m_provinces;
    bool m_saving = false;
};
