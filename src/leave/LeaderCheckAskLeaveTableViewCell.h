#pragma once
// A row of the approvers' leave lists: a white card on grey with the student's name and class,
// the leave's span, its type and the request's state word in its colour.
#include "foundation/model/LeaveModels.h"
#include "platform/ui/UITableViewCell.h"

#include <QColor>
#include <optional>

class UILabel;

class LeaderCheckAskLeaveTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;

    struct StateLook {
        QString text;
        std::optional<QColor> color;   // none: the label keeps its colour
    };
    // Pending reads "待审批" when the row's current step has a handling state and "待处理"
    // without one; 2 "通过" in the theme colour, 3 "拒绝" in pure red, anything else nothing.
    static StateLook getExamineStateWithState(const std::optional<qint64>& leaveStatusId,
                                              const std::optional<qint64>& dealStatusId);
    // "<begin>-<end>", each as "yyyy/MM/dd" and its half day; an unreadable end stays empty.
    static QString spanText(const LeaderAskLeaveCheckDetail& row);
    // "请假事由: <type>", or the caption alone without a type.
    static QString reasonText(const LeaderAskLeaveCheckDetail& row);

    explicit LeaderCheckAskLeaveTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setCellModel(const LeaderAskLeaveCheckDetail& row);

    QWidget* backView() const { return m_backView; }
    UILabel* nameTextL() const { return m_nameTextL; }
    UILabel* classNameL() const { return m_classNameL; }
    UILabel* detailContentL() const { return m_detailContentL; }
    UILabel* resonTextL() const { return m_resonTextL; }
    UILabel* detailStateL() const { return m_detailStateL; }

    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_nameTextL;
    UILabel* m_classNameL;
    UILabel* m_detailContentL;
    UILabel* m_resonTextL;
    UILabel* m_detailStateL;
};
