#pragma once
// The row of one new student in the staff's class lists and searches: the name, "学号:<number>"
// under it and, at the right, the state of the list's step. Rows are 70 points high and carry
// the disclosure indicator; the marker image stateImgv exists for every list and every list
// hides it. setStudent() fills the row as every list does.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

struct RegStdInfo;
struct NewStudentStep;

class LeaderNewsStuDetailInfoCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;

    explicit LeaderNewsStuDetailInfoCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                         const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;

    // The name (empty when absent), "学号:" with the number (nothing after it when absent), the
    // step's state text and colour; the marker hidden, the disclosure indicator shown.
    void setStudent(const RegStdInfo& student, const NewStudentStep& step);

    // Views of the cell's own tree; the pointers do not own them.
    QPointer<UILabel> personLabel;
    QPointer<UILabel> stdNumLabel;
    QPointer<UILabel> stateLabel;
    QPointer<UIImageView> stateImgv;
};
