#pragma once
// The card of the leave notice conversation, for a leave request waiting for the user
// ("<student> <class>" / "<type><days>天 <reason>" / "点击查看详情") and for the decision on
// a request ("处理结果通知", the same second line, and a third line by who reads it: the
// student learns the outcome, the approver who decided reads what was done, another approver
// reads nothing). Its card is tapped to open the request.
#include "chat/NoticeCardCell.h"

class LeaveReqCommonMessageCell : public NoticeCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("leave_requset_common_cell");

    explicit LeaveReqCommonMessageCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    LeaveReqCommonMessageCell(UITableViewCellStyle, const QString& reuseIdentifier) : LeaveReqCommonMessageCell(reuseIdentifier) {}

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* secLineLabel() const { return m_secLineLabel; }
    UILabel* thirdLineLabel() const { return m_thirdLineLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_titleLabel = nullptr;
    UILabel* m_secLineLabel = nullptr;
    UILabel* m_thirdLineLabel = nullptr;
};
