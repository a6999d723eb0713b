#pragma once
// The cards of the activity notice conversation.
//  - ActivityCommonMsgCell: the six activity change notices: the activity's name ("[新]" for
//    an added activity), a line on what changed, "操作人:<creator>", and the points tag
//    "<type> <number>" (green) when the activity gives points, "已取消" (grey) on a cancel.
//    Its card is tapped to open the activity.
//  - ActivitySignFaceResultMsgCell: the result of the user's activity sign; no tap.
#include "chat/NoticeCardCell.h"

class ActivityCommonMsgCell : public NoticeLinesCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("act_notification_cell");

    explicit ActivityCommonMsgCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    ActivityCommonMsgCell(UITableViewCellStyle, const QString& reuseIdentifier) : ActivityCommonMsgCell(reuseIdentifier) {}

    NoticeTagLabel* tagLabel() const { return m_tagLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    NoticeTagLabel* m_tagLabel = nullptr;
};

class ActivitySignFaceResultMsgCell : public NoticeSignResultCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivitySignFaceResultMsgCell_face");

    explicit ActivitySignFaceResultMsgCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    ActivitySignFaceResultMsgCell(UITableViewCellStyle, const QString& reuseIdentifier)
        : ActivitySignFaceResultMsgCell(reuseIdentifier)
    {
    }

    // The sign window: "MM-dd HH:mm-HH:mm" on one day, both ends "MM-dd HH:mm" otherwise.
    static QString getSignPeriodDesc(const std::optional<QString>& begin, const std::optional<QString>& end);

    NoticeTagLabel* tagLabel() const { return m_tagLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    NoticeTagLabel* m_tagLabel = nullptr;
};
