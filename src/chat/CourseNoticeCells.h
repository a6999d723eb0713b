#pragma once
// The cards of the course notice conversation.
//  - CourseSignResultNotificationCell: a course sign result (the course, "上课时间:<period>",
//    what happened, and a status on the right: green on success, red on failure) and a
//    change of the user's sign state ("签到状态由 <old> 变更为 <new>", no status). Its card is
//    tapped: an end-of-class sign opens the evaluation, a state change the lesson list.
//  - TchReqAgainSignMessageCell: a course re-sign request handled (90 points).
#include "chat/NoticeCardCell.h"

class CourseSignResultNotificationCell : public NoticeLinesCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("course_sign_notification_cell");

    explicit CourseSignResultNotificationCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    CourseSignResultNotificationCell(UITableViewCellStyle, const QString& reuseIdentifier)
        : CourseSignResultNotificationCell(reuseIdentifier)
    {
    }

    // The lesson's time: "MM-dd HH:mm-HH:mm", whatever day the end falls on.
    static QString getPeriodString(const std::optional<QString>& begin, const std::optional<QString>& end);

    UILabel* statusLabel() const { return m_statusLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_statusLabel = nullptr;
};

class TchReqAgainSignMessageCell : public NoticeReSignCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("TchReqAgainSignMessageCell_req");

    explicit TchReqAgainSignMessageCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    TchReqAgainSignMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : TchReqAgainSignMessageCell(reuseIdentifier) {}

protected:
    void fillTexts(const IMMessageModel& model) override;
};
