#pragma once
// The student's form for a new leave request, titled "提交申请": the type, the begin and the
// end (a date and a half day each) in one picker sheet, a reason of at most 300 characters,
// up to three proof pictures uploaded as soon as they are picked, and "提交".
//
// What the form sends always matches what it shows: a new pick empties the pictures and the
// stored upload path together, a failed upload removes its pictures, and "提交" does nothing
// while pictures are being loaded or uploaded, or while an earlier submit is under way.
#include "foundation/ui/pickers/WheelPickerView.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <array>
#include <optional>

class QPlainTextEdit;
class UIScrollView;
class EditorTextLimiter;
class ScreenSave;

class StuPressentAsKPageViewController : public UIViewController,
                                         public UITableViewDataSource,
                                         public UITableViewDelegate,
                                         public UICollectionViewDataSource,
                                         public UICollectionViewDelegate,
                                         public WheelPickerDataSource,
                                         public WheelPickerDelegate {
    Q_OBJECT
public:
    enum PickerKind { Begin = 0, End = 1, Type = 2 };
    static constexpr int kMaxPictures = 3;
    static constexpr int kInputMaxLength = 300;
    static constexpr int kSubmitCheckDelayMs = 300;
    static constexpr double kJpegQuality = 0.7;

    explicit StuPressentAsKPageViewController(QObject* parent = nullptr);
    ~StuPressentAsKPageViewController() override;

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }

    // ---- the form's rules
    // Days of a month ("01".."12") in a year: 31, 30, or 29/28 for February by the Gregorian rule.
    static int getTheCurDaysFromMoon(const QString& moon, const QString& year);
    // "yyyy-MM-dd HH:mm:ss" of a half day; state "B" for a begin (00:00:00 / 12:30:00), "E" for
    // an end (12:30:00 / 23:59:59).
    static QString getTheStrToSeverWithYear(const QString& year, const QString& moon, const QString& day,
                                            const QString& noon, const QString& state);
    // "1" for "事假", "2" for any other type.
    static QString getTheTingStateWithString(const QString& type);
    // "01" .. the number of days, two digits each.
    static QStringList dayTexts(int days);

    // ---- what the form holds (for its tests and its openers)
    QString strReasonState() const { return m_strReasonState; }
    QString strTimeBegin() const { return m_strTimeBegin; }
    QString strTimeEnd() const { return m_strTimeEnd; }
    QString transStrTimeBegin() const { return m_transStrTimeBegin; }
    QString transStrTimeEnd() const { return m_transStrTimeEnd; }
    const QList<QImage>& arrayFromPhoto() const { return m_arrayFromPhoto; }
    std::optional<QString> imgsFiles() const { return m_imgsFiles; }
    int selectNum() const { return m_selectNum; }
    QStringList arrayYearsBegin() const { return m_arrayYearsBegin; }
    QStringList arrayDaysBegin() const { return m_arrayDaysBegin; }
    QStringList arrayDaysEnd() const { return m_arrayDaysEnd; }
    bool isPickerShown() const;
    bool isKeyboardBarShown() const;
    bool isUploading() const { return m_uploading; }
    bool isSubmitting() const { return m_submitting; }

    UITableView* tableView() const { return m_tableView; }
    WheelPickerView* picker() const { return m_picker; }
    UIButton* confirmButton() const { return m_confirmButton; }
    QPlainTextEdit* textView() const { return m_textView; }
    UILabel* counterLabel() const { return m_counterL; }
    UILabel* placeholderLabel() const { return m_placeholderL; }
    UICollectionView* pictureStrip() const { return m_strip; }
    UIButton* pictureButton() const { return m_pictureButton; }
    QWidget* keyboardBar() const { return m_keyboardBar; }
    UIScrollView* scrollView() const { return m_scrollView; }

    // ---- actions
    void clickButSurePickerWork();
    void hideKeyboard();
    void clickedTheChooseBut();
    void clickRightButWarningToSever();

    // ---- life cycle and protocols
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override { return 3; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    int numberOfItemsInSection(UICollectionView* cv, int section) override;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;

    int numberOfComponentsInPickerView(WheelPickerView* pickerView) override;
    int pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component) override;
    QString pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component) override;
    QWidget* pickerViewViewForRow(WheelPickerView* pickerView, int row, int component, QWidget* reusingView) override;
    double pickerViewRowHeightForComponent(WheelPickerView* pickerView, int component) override { return 33; }
    void pickerViewDidSelectRow(WheelPickerView* pickerView, int row, int component) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScrollContent();
    void buildPickerSheet();
    void layoutViews();
    void openPickerForRow(int row);
    void closeSheetAndKeyboard();
    void showKeyboardBar();
    // The reason box loses the keyboard: the bar and its "完成编辑" go.
    void endReasonEditing();
    void textFiledEditChanged();
    const QStringList* listFor(int component) const;
    QStringList* daysListForKind();
    void recomputeDays();
    void didFinishPicking(const QList<PhotoAsset>& assets);
    void TransPhotosToSeverWith(quint64 generation);
    void uploadPictures(const ScreenSave& upload, const QList<QByteArray>& data);
    void getWorningTheEndElealyBegin();

    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;

    // Form state.
    QString m_strReasonState;
    QString m_transReasonStrState;
    QString m_strTimeBegin, m_strTimeEnd;
    QString m_transStrTimeBegin, m_transStrTimeEnd;
    QString m_transStrContentAsk;
    QString m_strYearBegin, m_strMoonBegin, m_strDayBegin, m_strNoonBegin;
    QString m_strYearEnd, m_strMoonEnd, m_strDayEnd, m_strNoonEnd;
    QList<QImage> m_arrayFromPhoto;
    std::optional<QString> m_imgsFiles;
    int m_selectNum = -1;
    int m_pickerKindType = Begin;
    int m_compent = 0;
    QStringList m_arrayYearsBegin, m_arrayYearsEnd, m_arrayMoonsBegin, m_arrayMoonsEnd;
    QStringList m_arrayDaysBegin, m_arrayDaysEnd, m_arrayNoonBegin, m_arrayNoonEnd, m_arrayReasonState;
    quint64 m_pickGeneration = 0;
    bool m_uploading = false;
    bool m_submitting = false;

    // Views.
    UIScrollView* m_scrollView = nullptr;
    UITableView* m_tableView = nullptr;
    QWidget* m_reasonBox = nullptr;
    QPlainTextEdit* m_textView = nullptr;
    EditorTextLimiter* m_limiter = nullptr;
    UILabel* m_counterL = nullptr;
    QPointer<UILabel> m_placeholderL;
    QWidget* m_keyboardBar = nullptr;
    QPointer<UIButton> m_finishButton;
    UICollectionView* m_strip = nullptr;
    UIButton* m_pictureButton = nullptr;
    QWidget* m_sheet = nullptr;
    QWidget* m_buttonBar = nullptr;
    UIButton* m_confirmButton = nullptr;
    QWidget* m_pickerArea = nullptr;
    WheelPickerView* m_picker = nullptr;
};
