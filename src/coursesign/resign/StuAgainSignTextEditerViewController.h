#pragma once
// The reason of one re-sign request, titled "补签理由": a reason field limited to 50 UTF-16 units
// with the counter of what is left, a placeholder that goes at the first change, and "申请",
// which sends a course request (VCKind "ke": stdPlanId) or a dormitory request (any other kind:
// signDorId and userId) with the reason as typed, empty included.
//
// Success shows "上课补签申请发送成功" or "查寝补签申请发送成功" and closes the editor shortly after;
// any failure shows the alert "申请发送失败" and keeps the text. "申请" does nothing while a
// request is under way, so one tap sends one request. "返回" drops the text.
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScreenSave.h"

#include <QPointer>

class EditorTextLimiter;
class QPlainTextEdit;
class UILabel;

class StuAgainSignTextEditerViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLength = 50;

    explicit StuAgainSignTextEditerViewController(QObject* parent = nullptr);

    QPlainTextEdit* editTextView() const { return m_editTextView; }
    UILabel* promptLabel() const { return m_promptLabel; }
    // Null once the first change has taken it away.
    UILabel* placeHoderLabel() const { return m_placeHoderLabel; }
    // 0 or less when the view loads: 50.
    int inputMaxLength() const { return m_inputMaxLength; }
    void setInputMaxLength(int length) { m_inputMaxLength = length; }
    QString VCKind() const { return m_VCKind; }
    void setVCKind(const QString& kind) { m_VCKind = kind; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 stdPlanId() const { return m_stdPlanId; }
    void setStdPlanId(qint64 value) { m_stdPlanId = value; }
    qint64 signDorId() const { return m_signDorId; }
    void setSignDorId(qint64 value) { m_signDorId = value; }
    // A request is under way ("申请" waits for its outcome).
    bool isSending() const { return m_sending; }

    void viewDidLoad() override;

    // "申请": the request of the screen's kind.
    void clickRightButSetBegin();
    void getDataFromSeverTheCourse();
    void getDateTheDormitory();
    // Every change of the reason's text.
    void textFiledEditChanged();
    void backButtonAboutSelfBar();

private:
    // A request's failure: the alert, and "申请" may send again.
    ScreenSave::Failure failed(const ScreenSave& save);
    void placeCounter(const QString& counter);
    QString reasonText() const;

    QPointer<QPlainTextEdit> m_editTextView;
    QPointer<UILabel> m_promptLabel;
    QPointer<UILabel> m_placeHoderLabel;
    EditorTextLimiter* m_limiter = nullptr;
    int m_inputMaxLength = 0;
    QString m_VCKind;
    qint64 m_userId = 0;
    qint64 m_stdPlanId = 0;
    qint64 m_signDorId = 0;
    bool m_sending = false;
};
