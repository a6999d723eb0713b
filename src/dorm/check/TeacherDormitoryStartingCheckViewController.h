#pragma once
// Publishing ("发起签到", mode "FB") or editing ("编辑签到", mode "XG") a dormitory check: a sign
// date, a start and an end time on that date, and the classes whose students sign. Four rows
// open the wheel panel (date: year, month, day; times: hour and minute) or the range chooser.
// The panel's confirm applies every wheel's selected row; a tap on the table's background hides
// it without applying.
//
// Publish starts at today and the current minute (the shared clock) with "点击选择范围"; edit
// starts from the check's row: the date and times of its beginTime/endTime (today and the
// current minute when they do not read as "yyyy-MM-dd HH:mm:ss"), its range text and its class
// ids as texts. "确定" refuses, in this order, a missing range ("请选择签到范围": publish needs
// classes chosen here, edit also takes its own ids) and an end not later than the start
// ("起始时间晚于结束时间请重新设置"); then it sends beginTime/endTime "yyyy-MM-dd HH:mm:00",
// rangName, classList (numbers when picked here, texts when an edit keeps its range) and
// signDate under the overlay. Success runs blockRelaod, shows "签到发起成功" or
// "查寝活动信息修改完毕" and goes back. A failure keeps the teacher on the screen with every value,
// to send again: publish shows the failure's message, edit "查寝活动信息修改失败".
#include "foundation/model/SchoolTreeModels.h"
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"
#include "platform/ui/UIViewController.h"

#include <QJsonArray>
#include <QPointer>
#include <functional>

class DormPickerPanel;
class UIImageView;
class UILabel;

class TeacherDormitoryPubStartSignTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryPubStartSignTableViewCell");
    static constexpr double kRowHeight = 44;
    explicit TeacherDormitoryPubStartSignTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                       const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* titleL() const { return m_titleL; }
    UILabel* titleTextL() const { return m_titleTextL; }
    void layoutSubviews() override;

private:
    QWidget* m_inner;
    UILabel* m_titleL;
    UILabel* m_titleTextL;
    UIImageView* m_cellImgV;
};

class TeacherDormitoryStartingCheckViewController : public UIViewController,
                                                    public UITableViewDataSource,
                                                    public UITableViewDelegate,
                                                    public WheelPickerDataSource,
                                                    public WheelPickerDelegate {
    Q_OBJECT
public:
    static inline const QString kPublish = QStringLiteral("FB");
    static inline const QString kEdit = QStringLiteral("XG");
    enum PickerKind { SignDate = 0, BeginTime = 1, EndTime = 2 };

    explicit TeacherDormitoryStartingCheckViewController(QObject* parent = nullptr);

    // Set by the opener.
    QString statePbOrEditor = kPublish;
    qint64 rptSignDorId = 0;
    QString timeAgainBegin;
    QString timeAgainEnd;
    QString strAgainFanwei;
    QString strAgainClassId;
    std::function<void()> blockRelaod;

    // The values as they will be sent.
    QString strBeginTimeNum() const { return m_strBeginTimeNum; }
    QString strBeginHourAndMinutes() const { return m_strBeginHourAndMinutes; }
    QString strEndHourAndMinutes() const { return m_strEndHourAndMinutes; }
    QString transStrSignBegin() const { return m_strBeginTimeNum + QLatin1Char(' ') + m_strBeginHourAndMinutes; }
    QString transStrSignEnd() const { return m_strBeginTimeNum + QLatin1Char(' ') + m_strEndHourAndMinutes; }
    QString strXuanFanwei() const { return m_strXuanFanwei; }
    const QJsonArray& transArrayClassId() const { return m_transArrayClassId; }
    const QList<ClassBO>& arrBlockCell() const { return m_arrBlockCell; }
    int currentPickerKind() const { return m_currentPickerKind; }
    bool isPanelShown() const;
    WheelPickerView* pickerView() const;
    UITableView* myTableView() const { return m_tableView; }
    bool isSending() const { return m_sending; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // A tap on row 0-2 opens the panel of that kind; row 3 opens the range chooser.
    void openPicker(int kind);
    void clickTheSureButton();
    // A tap on the table's background.
    void hidePanel();
    void handBackClasses(const QList<ClassBO>& classes);
    // "确定".
    void clickSend();

    int numberOfRowsInSection(UITableView*, int) override { return 4; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override
    {
        return TeacherDormitoryPubStartSignTableViewCell::kRowHeight;
    }
    double heightForHeaderInSection(UITableView*, int) override { return 10; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    int numberOfComponentsInPickerView(WheelPickerView*) override { return m_currentPickerKind == SignDate ? 3 : 2; }
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 33; }
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isEdit() const { return statePbOrEditor == kEdit; }
    const QStringList& listOf(int component) const;
    QString rowTitle(int row, int component) const;
    void openRange();

    QString m_strBeginTimeNum;
    QString m_strBeginHourAndMinutes;
    QString m_strEndHourAndMinutes;
    QString m_strXuanFanwei;
    QJsonArray m_transArrayClassId;
    QList<ClassBO> m_arrBlockCell;
    int m_currentPickerKind = SignDate;
    QStringList m_years, m_months, m_days, m_hours, m_endHours, m_minutes, m_endMinutes;
    bool m_sending = false;
    QPoint m_pressAt;
    QPointer<UITableView> m_tableView;
    DormPickerPanel* m_backView = nullptr;
};
