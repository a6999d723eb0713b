#pragma once
// The staff check list's filter ("寝室签到"): the classes a check covers (chosen on the range
// screen), a range of publish dates and a range of sign dates. It works on a copy of the list's
// query: "确定" sets classList (the chosen ids, in the chosen order) when classes were chosen
// here, always sets the four dates, hands the map back and goes back; "返回" hands nothing.
//
// The four dates start at today (the shared clock) and show as "yyyy年MM月dd日"; they are sent
// as "yyyy-MM-dd" (crtTimeBegin, crtTimeEnd) and as that date with " 00:00" (signTimeBegin) or
// " 23:59" (signTimeEnd). The date panel's wheels offer the current year, "01"-"12" and the
// days of the chosen month; a day past a new month's end falls back to its last day, and the
// wheels keep their selection from one field to the next.
//
//   auto* s = new TeacherDormitoryScreenDetailViewController;
//   s->setQueryParaDict(query);
//   s->blockDict = [](const QJsonObject& query) { ... };
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UIViewController.h"

#include <QJsonObject>
#include <functional>

class DormPickerPanel;
class UILabel;

class TeacherDormitoryScreenDetailViewController : public UIViewController,
                                                   public WheelPickerDataSource,
                                                   public WheelPickerDelegate {
    Q_OBJECT
public:
    enum Field { PublishBegin = 0, PublishEnd = 1, SignBegin = 2, SignEnd = 3 };

    explicit TeacherDormitoryScreenDetailViewController(QObject* parent = nullptr);

    void setQueryParaDict(const QJsonObject& query) { m_queryParaDict = query; }
    QJsonObject queryParaDict() const { return m_queryParaDict; }
    std::function<void(const QJsonObject&)> blockDict;

    // A field's shown text and the value it sends.
    QString fieldText(int field) const;
    QString fieldValue(int field) const { return m_values[field]; }
    QString signRangeText() const;
    const QList<ClassBO>& arrBlockCell() const { return m_arrBlockCell; }
    WheelPickerView* pickerView() const;
    bool isPanelShown() const;
    int currentPickerKind() const { return m_currentPickerKind; }
    UILabel* fieldLabel(int field) const { return m_fieldLabels[field]; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Opens the date panel for a field.
    void openField(int field);
    void clickChooseRangeButton();
    // The range screen's hand-back.
    void handBackClasses(const QList<ClassBO>& classes);
    // The panel's confirm button.
    void chooseThePickerViewStringClickedWithButton();
    // "确定".
    void clickRightButSetBegin();

    int numberOfComponentsInPickerView(WheelPickerView*) override { return 3; }
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 33; }
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

private:
    QString rowTitle(int row, int component) const;

    QJsonObject m_queryParaDict;
    QList<ClassBO> m_arrBlockCell;
    QString m_values[4];
    UILabel* m_fieldLabels[4] = {};
    UILabel* m_signRangeTextL = nullptr;
    QList<QWidget*> m_rows;
    int m_currentPickerKind = 0;
    QStringList m_years;
    QStringList m_months;
    QStringList m_days;
    DormPickerPanel* m_panel = nullptr;
};
