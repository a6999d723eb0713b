#pragma once
// "接站信息": the new student's arrival booking: whether to be picked up, when and at which of
// the school's reception points, and when the student expects to register.
//
// The load is one chain under one overlay (may the booking still change? the school's
// reception points, the student's booking); any failure turns the overlay into the failure
// toast, whose action pops the screen, and the form is never shown. Every choice is written
// into the booking at once; "确定" checks the times against their windows and sends the whole
// booking. A session without a student record sends nothing: "该功能仅对新生开放", then back.
//
// Times are texts "yyyy-MM-dd HH:mm:ss" read and written in the device's calendar and zone.
// A picked time has no year of its own: it takes its window's year (the next one for a month
// and day before the window's begin when the window ends in a later year), so that a booking
// made in December for a January window can pass; the current year only when the window
// cannot be read. Window bounds are inclusive; an absent bound sets no limit on its side.
#include "enrollment/registration/RegistrationRecords.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/pickers/KWZ_PickerViewController.h"

#include <QDateTime>
#include <optional>

class UILabel;
class UISwitch;

class WriteEnrollInfoController : public BaseViewController,
                                  public KWZ_PickerViewDataSource,
                                  public KWZ_PickerViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBoxOnHeight = 144;
    static constexpr int kBoxOffHeight = 44;
    static constexpr int kBoxAnimationMs = 150;
    static constexpr int kPickerRowHeight = 22;
    static const QString kSaved;          // "保存接站信息成功"
    static const QString kNoRegTime;      // "请选择报到时间"
    static const QString kNoArrTime;      // "请选择到达时间"
    static const QString kNewStudentsOnly;

    explicit WriteEnrollInfoController(QObject* parent = nullptr);
    ~WriteEnrollInfoController() override;

    // ---- the rules of the form (pure)
    // A time text read in the device's zone; nothing when absent or not in the pattern.
    static std::optional<QDateTime> getDateFromString(const std::optional<QString>& text);
    // "MM-dd HH:mm" of a time text; empty when it cannot be read.
    static QString formatTime(const std::optional<QString>& text);
    static int daysInMonth(int year, int month);
    // The year of a picked month and day for the window [begin, end]; `fallbackYear` when the
    // window cannot be read.
    static int bookingYear(const std::optional<QString>& begin, const std::optional<QString>& end, int month, int day,
                           int fallbackYear);
    // "MM-dd HH:mm" of a picked time, and the stored text "<year>-MM-dd HH:mm:00".
    static QString pickedLabel(int month, int day, int hour, int minute);
    static QString pickedTimeText(int year, const QString& label);
    // The first check the booking fails (the alert's text), or nothing: the registration time
    // against its window, then (pick-up wanted only) the arrival time against its window.
    static std::optional<QString> checkReserve(const StdReserveInfo& info);

    // ---- the screen
    const StdReserveInfo& stdReserveInfo() const { return m_stdReserveInfo; }
    const QList<RecvAddrNode>& recvAddrArray() const { return m_recvAddrArray; }
    bool isFormShown() const { return m_sectionBkg1 != nullptr; }
    QWidget* sectionBkg1() const { return m_sectionBkg1; }
    QWidget* sectionBkg2() const { return m_sectionBkg2; }
    QWidget* secPartTransparentBkg() const { return m_secPartTransparentBkg; }
    UILabel* enrollTimeLabel() const { return m_enrollTimeLabel; }
    UILabel* arriveTimeLabel() const { return m_arriveTimeLabel; }
    UILabel* arrivePositionLabel() const { return m_arrivePositionLabel; }
    UIButton* submitButton() const { return m_submitButton; }
    UISwitch* needTakeBusSwitch() const { return m_needTakeBusSwitch; }
    KWZ_PickerViewController* arriveTimePicker() const { return m_arriveTimePicker; }
    KWZ_PickerViewController* arrivePositionPicker() const { return m_arrivePositionPicker; }
    KWZ_PickerViewController* enrollTimePicker() const { return m_enrollTimePicker; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void tapArriveTime();
    void tapArrivePosition();
    void tapEnrollTime();
    void switchChanged();
    void saveStdReserve();

    // KWZ_PickerViewDataSource / KWZ_PickerViewDelegate
    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double kwz_pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component) override;
    void kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;
    void kwz_pickerViewChoseClicked(UIButton* button) override;

private:
    enum class Kind { None, Arrive, Position, Enroll };
    Kind kindOf(WheelPickerView* pickerView) const;
    void loadFailed(const QString& message);
    void initView();
    void layoutForm();
    void showFirstSection(bool show, bool animated);
    KWZ_PickerViewController* makePicker();
    // The window of a time picker (arrival: pick-up window, registration: registration window).
    std::optional<QString> windowBegin(Kind kind) const;
    std::optional<QString> windowEnd(Kind kind) const;
    int yearFor(Kind kind, int month, int day) const;
    void setWheelFromTime(KWZ_PickerViewController* picker, Kind kind, const std::optional<QString>& time);

    std::optional<qint64> m_stdId;
    qint64 m_schoolId = 0;
    int m_curYear = 0;
    StdReserveInfo m_stdReserveInfo;
    QList<RecvAddrNode> m_recvAddrArray;

    QWidget* m_sectionBkg1 = nullptr;
    QWidget* m_sectionBkg2 = nullptr;
    QWidget* m_secPartTransparentBkg = nullptr;
    QWidget* m_heading = nullptr;
    UILabel* m_subHeading = nullptr;
    UILabel* m_enrollTimeLabel = nullptr;
    UILabel* m_arriveTimeLabel = nullptr;
    UILabel* m_arrivePositionLabel = nullptr;
    UILabel* m_prompt2Label = nullptr;
    UIButton* m_submitButton = nullptr;
    UISwitch* m_needTakeBusSwitch = nullptr;
    KWZ_PickerViewController* m_arriveTimePicker = nullptr;
    KWZ_PickerViewController* m_arrivePositionPicker = nullptr;
    KWZ_PickerViewController* m_enrollTimePicker = nullptr;
    // The rows inside the pick-up box and the registration box, laid out by layoutForm().
    QList<QWidget*> m_boxRows;
    QList<QWidget*> m_regRows;
    bool m_boxOpen = false;
};
