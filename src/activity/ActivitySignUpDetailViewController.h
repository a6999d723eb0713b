#pragma once
// "报名详情": the sign-up form of one role. It loads the student's record, then shows "基本信息"
// (name and class, sex, number, academy) and the self-introduction field with its counter of
// characters left ("100"). The field counts UTF-16 units and, once no input method is composing,
// cuts at 100, keeping a character across the limit whole. "报名" sends the sign-up with the text
// (possibly empty); "报名成功" closes the form, a failure keeps the text. A press before the
// record has arrived is ignored.
//
// A plain screen: it observes no notification and reports no page view.
#include "foundation/model/RecordModels.h"
#include "platform/ui/UIViewController.h"

#include <optional>

class EditorTextLimiter;
class QPlainTextEdit;
class UILabel;

class ActivitySignUpDetailViewController : public UIViewController {
    Q_OBJECT
public:
    static constexpr int kMaxIntroduction = 100;

    explicit ActivitySignUpDetailViewController(QObject* parent = nullptr);

    qint64 activitRoleyId() const { return m_activitRoleyId; }
    void setActivitRoleyId(qint64 actRoleId) { m_activitRoleyId = actRoleId; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // Builds the record rows and the field once the record has arrived.
    void beginSetView();
    // "报名".
    void rightBarButtonItemPressed();

    const std::optional<StdInfoDetail>& stdInfomodel() const { return m_stdInfomodel; }
    QPlainTextEdit* introduceTextView() const { return m_introduceTextView; }
    UILabel* messageLabel() const { return m_messageLabel; }

private:
    void place();
    qint64 m_activitRoleyId = 0;
    std::optional<StdInfoDetail> m_stdInfomodel;
    bool m_built = false;
    UILabel* m_caption = nullptr;
    QWidget* m_line = nullptr;
    UILabel* m_nameLabel = nullptr;
    QList<QWidget*> m_icons;
    QList<UILabel*> m_iconLabels;
    QPlainTextEdit* m_introduceTextView = nullptr;
    UILabel* m_messageLabel = nullptr;
    EditorTextLimiter* m_limiter = nullptr;
};
