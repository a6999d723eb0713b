#pragma once
// The registration information form, "信息填报": a new student's record in four white blocks
// (portrait, name and sex; nation, birth date, domicile and political status; phone, WeChat and
// QQ; the home address and both parents), edited on a copy that the opener hands over. "保存"
// checks the record (the first missing field's alert, nothing sent) and sends it whole; "保存成功"
// then goes back to the opener, which loads the record again. The back item drops the copy.
//
//   - text fields store their text when editing ends (the return key ends it; "保存" ends it
//     first); an empty field shows the placeholder "未填写" ("姓名" for the name) and leaves an
//     absent value absent;
//   - sex, nation, birth date, domicile and political status come from five wheel pickers made
//     once; confirming writes the label and both members of the pair; a picker without rows
//     changes nothing;
//   - the three addresses open the multi-line editor (100 characters at most);
//   - the portrait opens "我的照片", which uploads at once and hands back the server's path.
// While a text field is being edited, a keyboard that would cover it lifts the table.
#include "enrollment/registration/RegistrationRecords.h"
#include "enrollment/registration/StdBigPortraitController.h"
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/editors/MultiTextEditViewController.h"
#include "foundation/ui/pickers/KWZ_PickerViewController.h"
#include "platform/ui/UITableView.h"

#include <QPointer>

class UILabel;
class UIImageView;
class UITextField;

class WriteStdInfoController : public BaseViewController,
                               public UITableViewDataSource,
                               public UITableViewDelegate,
                               public KWZ_PickerViewDataSource,
                               public KWZ_PickerViewDelegate,
                               public MultiTextEditViewDelegate,
                               public StdBigPortraitDelegate {
    Q_OBJECT
public:
    static constexpr int kFirstYear = 1980;
    static constexpr int kAddressMaxLength = 100;
    static constexpr int kKeyboardAnimationMs = 300;

    explicit WriteStdInfoController(QObject* parent = nullptr);

    const StdRegWholeInfo& stdWholeInfo() const { return m_stdWholeInfo; }
    void setStdWholeInfo(const StdRegWholeInfo& record) { m_stdWholeInfo = record; }

    // ---- the form's rules
    // How far the table moves up for a field whose top is at `fieldTopInWindow`: truncated;
    // the table moves only for 1 or more.
    static int keyboardShift(double viewHeight, double keyboardHeight, double fieldTopInWindow);
    // Days of the month of `monthRow` (0 = January) in the year of `yearRow` (year − 1980).
    static int daysInMonth(int monthRow, int yearRow);
    // Domicile: the province and city rows of a district code (both 0 when it is absent or
    // unknown; city 0 when the city is unknown).
    struct DistRows {
        int province = 0;
        int city = 0;
    };
    static DistRows distRows(const QList<ProvinceBO>& provinces, std::optional<qint64> distId);
    // What the domicile line shows for a code: "province-city", the province alone (no such
    // city, or a city without a name), `fallback` when the province is not in the list, and
    // "未填写" when the code or the fallback is absent.
    static QString processDist(const QList<ProvinceBO>& provinces, std::optional<qint64> distId,
                               const std::optional<QString>& fallback = std::nullopt);
    // The code and text that confirming these rows stores; none when the rows do not exist.
    struct DistChoice {
        qint64 distId = 0;
        QString distName;
    };
    static std::optional<DistChoice> distChoice(const QList<ProvinceBO>& provinces, int provinceRow, int cityRow);
    // The alert text of the first failing check, in the checks' order; none when all pass.
    static std::optional<QString> firstFailingCheck(const StdRegWholeInfo& record);
    // "未填写" for an absent text.
    static QString processNil(const std::optional<QString>& text);
    // The date part of a birthday text; empty when unreadable, "未填写" when absent.
    static QString processBirth(const std::optional<QString>& text);

    // ---- what the form shows (for tests)
    UITableView* tableView() const { return m_tableView; }
    UITextField* nameField() const { return m_nameField; }
    UITextField* telField() const { return m_telField; }
    UITextField* wcField() const { return m_wcField; }
    UITextField* qqField() const { return m_qqField; }
    UITextField* dadNameField() const { return m_dadNameField; }
    UITextField* dadTelField() const { return m_dadTelField; }
    UITextField* dadComField() const { return m_dadComField; }
    UITextField* momNameField() const { return m_momNameField; }
    UITextField* momTelField() const { return m_momTelField; }
    UITextField* momComField() const { return m_momComField; }
    UITextField* curTextField() const { return m_curTextField; }
    UIImageView* portraitImageView() const { return m_portraitImageView; }
    UILabel* sexLabel() const { return m_sexLabel; }
    UILabel* nationLabel() const { return m_nationLabel; }
    UILabel* birthLabel() const { return m_birthLabel; }
    UILabel* homeLabel() const { return m_homeLabel; }
    UILabel* politicalLabel() const { return m_politicalLabel; }
    UILabel* addrLabel() const { return m_addrLabel; }
    UILabel* dadContactAddrLabel() const { return m_dadContactAddrLabel; }
    UILabel* momContactAddrLabel() const { return m_momContactAddrLabel; }
    KWZ_PickerViewController* sexPickerController() const { return m_sexPicker; }
    KWZ_PickerViewController* nationPickerController() const { return m_nationPicker; }
    KWZ_PickerViewController* birthPickerController() const { return m_birthPicker; }
    KWZ_PickerViewController* distPickerController() const { return m_distPicker; }
    KWZ_PickerViewController* politicalPickerController() const { return m_politicalPicker; }
    MultiTextEditViewController* multiTextEditController() const { return m_multiTextEditController; }
    StdBigPortraitController* stdBigPortraitController() const { return m_stdBigPortraitController; }
    int curYear() const { return m_curYear; }
    int keyBoardHeight() const { return m_keyBoardHeight; }

    // ---- actions
    void saveStdInfo();
    void showSexPicker();
    void showNationPicker();
    void showBirthPicker();
    void showDistPicker();
    void showPoliticalPicker();
    void showBigPortrait();
    void showEditAddrController(int tag);
    // The keyboard of `keyboardHeight` points is about to show.
    void keyboardWillShow(double keyboardHeight);

    // ---- life cycle and protocols
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView*, int) override { return 4; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return UITableViewAutomaticDimension; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double kwz_pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 22; }
    void kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;
    void kwz_pickerViewChoseClicked(UIButton* button) override;

    void doneEdit(const QString& text) override;
    void doneEditPortrait(const QString& path, const QImage& image) override;

signals:
    // A save's reply arrived: ok, or the failure's message (for tests).
    void saveFinished(bool ok, const QString& message);

private:
    enum class Kind { None, Sex, Nation, Birth, Dist, Political };
    Kind kindOf(WheelPickerView* pickerView) const;
    QList<EnumInfoBO> enumsOf(Kind kind) const;
    QList<ProvinceBO> provinces() const;
    QList<CityBO> citiesOfRow(int provinceRow) const;
    KWZ_PickerViewController* makePicker();
    void presentPicker(KWZ_PickerViewController* picker, std::function<void()> afterShown);
    void selectEnumRow(KWZ_PickerViewController* picker, Kind kind, std::optional<qint64> key);
    UITextField* makeField(QWidget* parent, const std::optional<QString>& value, std::optional<QString> StdRegInfo::*member);
    void fieldDidEndEditing(UITextField* field, std::optional<QString> StdRegInfo::*member);
    void endEditing();
    void moveTable(int y);
    QWidget* buildBlock(int block, QWidget* parent);

    StdRegWholeInfo m_stdWholeInfo;
    UITableView* m_tableView = nullptr;
    QPointer<UITextField> m_nameField, m_telField, m_wcField, m_qqField;
    QPointer<UITextField> m_dadNameField, m_dadTelField, m_dadComField;
    QPointer<UITextField> m_momNameField, m_momTelField, m_momComField;
    QPointer<UITextField> m_curTextField;
    QPointer<UIImageView> m_portraitImageView;
    QPointer<UILabel> m_sexLabel, m_nationLabel, m_birthLabel, m_homeLabel, m_politicalLabel;
    QPointer<UILabel> m_addrLabel, m_dadContactAddrLabel, m_momContactAddrLabel;
    KWZ_PickerViewController* m_sexPicker = nullptr;
    KWZ_PickerViewController* m_nationPicker = nullptr;
    KWZ_PickerViewController* m_birthPicker = nullptr;
    KWZ_PickerViewController* m_distPicker = nullptr;
    KWZ_PickerViewController* m_politicalPicker = nullptr;
    QPointer<MultiTextEditViewController> m_multiTextEditController;
    QPointer<StdBigPortraitController> m_stdBigPortraitController;
    int m_curYear = 0;
    int m_keyBoardHeight = 0;
};
