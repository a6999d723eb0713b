#pragma once
// "签到详情": the students of one class in one check, from one request for every state (-1), on
// load and after a change only. Four tabs split them: "应签到" (all), "已签到" (1), "未签到" (0)
// and "请假" (2); a state outside 0-2 shows only under "应签到". A row shows the sign time, or
// "未签到" in red. A tap on a row opens the pop-up menu "请假", "未签到", "已签到"; a choice is
// sent at once, and success says "签到状态修改成功" and reloads, staying on the tab. An empty
// tab says "没有获取到数据"; a class that cannot be loaded says why and goes back.
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>
#include <functional>

class UIButton;
class UITabStrip;
class UIImageView;
class UILabel;

class TeacherDormitoryCheckDetailTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryCheckDetailTableViewCell");
    static constexpr double kRowHeight = 81;
    explicit TeacherDormitoryCheckDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                      const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setStudent(const TeacherSignDorStdDetail& student);
    UILabel* currentName() const { return m_currentName; }
    UILabel* className() const { return m_className; }
    UILabel* signTimeTextL() const { return m_signTimeTextL; }
    void layoutSubviews() override;

private:
    QWidget* m_backVeiw;
    UIImageView* m_cellImgv;
    UILabel* m_currentName;
    UILabel* m_className;
    UILabel* m_signTimeL;
    UILabel* m_signTimeTextL;
};

class TeacherDormitoryCheckDetailViewController : public UIViewController,
                                                  public UITableViewDataSource,
                                                  public UITableViewDelegate {
    Q_OBJECT
public:
    enum Tab { Total = 0, Sign = 1, UnSign = 2, Leave = 3 };

    explicit TeacherDormitoryCheckDetailViewController(QObject* parent = nullptr);

    qint64 rptSignDorId = 0;
    qint64 classId = 0;

    qint64 signStatus() const { return m_signStatus; }
    // The tab the strip has chosen.
    int clickType() const;
    // The students of `tab` in the last reply; the rows are always those of the chosen tab.
    QList<TeacherSignDorStdDetail> studentsOf(int tab) const;
    QList<TeacherSignDorStdDetail> arrayDataSource() const { return studentsOf(clickType()); }
    const QList<TeacherSignDorStdDetail>& arrayAllData() const { return m_students; }
    QList<TeacherSignDorStdDetail> arraySignData() const { return studentsOf(Sign); }
    QList<TeacherSignDorStdDetail> arrayUnSignData() const { return studentsOf(UnSign); }
    QList<TeacherSignDorStdDetail> arrayQingJiaData() const { return studentsOf(Leave); }
    // The sign entry (signDorId) of the student tapped last; the state chosen is sent for it.
    qint64 tappedSignDorId() const { return m_tappedSignDorId; }
    UIButton* tabButton(int tab) const;
    QWidget* lineOnT() const;
    UITableView* myTableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // A tab button as the finger taps it (selects, and warns when the tab is empty).
    void clickTab(int tab);
    // Sends the chosen state (0, 1 or 2) for the student tapped last.
    void chooseState(qint64 signStatus);

    int numberOfRowsInSection(UITableView*, int) override { return int(arrayDataSource().size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override
    {
        return TeacherDormitoryCheckDetailTableViewCell::kRowHeight;
    }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void getTheDataFromDormitorySeverWith(std::function<void()> then);
    void chooseLine(int tab, bool animated);
    void updateTheDorSignState();

    qint64 m_signStatus = DormSignState::kAll;
    QList<TeacherSignDorStdDetail> m_students;   // the last reply, every state
    qint64 m_tappedSignDorId = 0;
    qint64 m_signDorChooseStatus = 0;
    UITabStrip* m_strip = nullptr;
    QPointer<UITableView> m_tableView;
};
