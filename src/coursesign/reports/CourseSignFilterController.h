#pragma once
// The leaders' history query: a date range (both days start at today, "yyyy年MM月dd日") and,
// from the cached school tree, an academy, a grade, a major and a class, each "全部..." until
// chosen. Levels with a single choice from the top of the tree are fixed (no indicator, taps
// ignored). "查询" refuses a begin day after the end day and opens the history of the deepest
// level chosen, sending the days as "yyyy-MM-dd".
//
// A choice counts only through the picker's "确定"; choosing a level clears the levels below it.
// A tree that cannot be had shows "获取学校结构失败，请稍后重试", whose "确定" closes the filter.
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/KWZ_PickerViewController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

#include <QDate>
#include <optional>

class UILabel;

class CourseSignFilterCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit CourseSignFilterCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                  const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* promptLabel = nullptr;    // 15, "#353535", 18 from the left
    UILabel* contentLabel = nullptr;   // 15, "#9b9b9b", 104 from the left
    void layoutSubviews() override;
};

class CourseSignFilterController : public BaseViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public KWZ_PickerViewDataSource,
                                   public KWZ_PickerViewDelegate {
    Q_OBJECT
public:
    enum Row { BeginRow, EndRow, AcademyRow, GradeRow, MajorRow, ClassRow };

    explicit CourseSignFilterController(QObject* parent = nullptr);

    UITableView* tableView() const { return m_tableView; }
    QString beginTime, endTime;   // "yyyy年MM月dd日"
    std::optional<qint64> schoolId, curUserId, curTermId;
    const std::optional<SchoolBO>& schoolBO() const { return m_schoolBO; }
    int curYear() const { return m_curYear; }
    QList<int> yearArray() const { return {m_curYear - 1, m_curYear, m_curYear + 1}; }
    int showLineNum() const { return m_showLineNum; }
    int selectedAcademyIndex() const { return m_academyIndex; }
    int selectedGradeIndex() const { return m_gradeIndex; }
    int selectedMajorIndex() const { return m_majorIndex; }
    int selectedClassIndex() const { return m_classIndex; }
    KWZ_PickerViewController* pickerOfRow(int row) const;
    // Whether a tree row is fixed by the single-choice chain.
    bool isFixedRow(int row) const;

    // Days of `month` (1..12) in `year`: February has 29 in a year divisible by 4.
    static int daysInMonth(int year, int month);

    // Opens the picker of `row` (as a tap on it does; fixed rows ignore it).
    void openRow(int row);
    // "查询".
    void query();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override { return m_showLineNum; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 44; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double kwz_pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 22; }
    void kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;
    void kwz_pickerViewChoseClicked(UIButton* button) override;

private:
    int rowOfPicker(WheelPickerView* pickerView) const;
    void treeArrived(const SchoolBO& tree);
    QList<AcademyBO> academies() const;
    QList<GradeBO> grades() const;
    QList<MajorBO> majors() const;
    QList<ClassBO> classes() const;
    std::optional<AcademyBO> chosenAcademy() const;
    std::optional<GradeBO> chosenGrade() const;
    std::optional<MajorBO> chosenMajor() const;
    std::optional<ClassBO> chosenClass() const;
    QStringList treeTitles(int row) const;   // the picker's rows, "全部..." first

    UITableView* m_tableView = nullptr;
    std::optional<SchoolBO> m_schoolBO;
    int m_curYear = 0;
    int m_showLineNum = 3;
    int m_academyIndex = 0, m_gradeIndex = 0, m_majorIndex = 0, m_classIndex = 0;
    int m_fixedDepth = 0;   // tree rows fixed by the single-choice chain (0..4)
    QList<KWZ_PickerViewController*> m_pickers;   // by row
};
