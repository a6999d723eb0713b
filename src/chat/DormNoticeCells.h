#pragma once
// The cards of the dormitory notice conversation.
//  - DormCommonMsgCell: a check published ("[新]查寝签到"), changed, cancelled, or the user's
//    sign state changed; the check's window, the operator or a hint, and a tag: by the time
//    now for a new or changed check ("未开始" green, "进行中" red, "已结束" grey), "已取消"
//    grey for a cancel and a state change. Its card is tapped to open the check screen.
//  - CounselorReqAgainSignMessageCell: a dormitory re-sign request handled (90 points).
//  - DormSignFaceResultMsgCell: the result of the user's own dormitory sign.
// "Now" is read once per fill from AppClock.
#include "chat/NoticeCardCell.h"

class DormCommonMsgCell : public NoticeLinesCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("dorm_notification_cell");

    explicit DormCommonMsgCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    DormCommonMsgCell(UITableViewCellStyle, const QString& reuseIdentifier) : DormCommonMsgCell(reuseIdentifier) {}

    // The check's window: "yyyy-MM-dd HH:mm-HH:mm" on one day, both ends long otherwise.
    static QString getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end);

    NoticeTagLabel* tagLabel() const { return m_tagLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    NoticeTagLabel* m_tagLabel = nullptr;
};

class CounselorReqAgainSignMessageCell : public NoticeReSignCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CounselorReqAgainSignMessageCell_req");

    explicit CounselorReqAgainSignMessageCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    CounselorReqAgainSignMessageCell(UITableViewCellStyle, const QString& reuseIdentifier)
        : CounselorReqAgainSignMessageCell(reuseIdentifier)
    {
    }

protected:
    void fillTexts(const IMMessageModel& model) override;
};

class DormSignFaceResultMsgCell : public NoticeSignResultCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CounselorReqAgainSignMessageCell_face");

    explicit DormSignFaceResultMsgCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    DormSignFaceResultMsgCell(UITableViewCellStyle, const QString& reuseIdentifier) : DormSignFaceResultMsgCell(reuseIdentifier) {}

    // The check's window: "MM-dd HH:mm-HH:mm" on one day, both ends "MM-dd HH:mm" otherwise.
    static QString getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end);

    UILabel* tagLabel() const { return m_tagLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_tagLabel = nullptr;
};
