#pragma once
// A row of the older today sign screen, 120 points high: on the bubble picture the course and
// the teacher, the start-of-class line (caption, "HH:mm", the state icon and name) and the
// end-of-class line, and at the right the lesson's final state: the state text cut to 5
// characters and "..." from 7 characters on, at 13 points, with an optional second line at 10
// points ("【王芳修改】").
#include "platform/ui/UITableViewCell.h"

#include <optional>

class UILabel;
class UIImageView;
struct StdSignDetailDTO;

class StuSignTodayMainTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 120;
    static inline const QString kReuseIdentifier = QStringLiteral("StuSignTodayMainTableViewCell");

    explicit StuSignTodayMainTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                           const QString& reuseIdentifier = kReuseIdentifier);

    UIImageView* backImgv = nullptr;
    UILabel* courseL = nullptr;
    UILabel* teacherL = nullptr;
    UILabel* shangL = nullptr;
    UILabel* shangTextL = nullptr;
    UILabel* shangStateL = nullptr;
    UIImageView* shangImgv = nullptr;
    UILabel* xiaL = nullptr;
    UILabel* xiaTextL = nullptr;
    UILabel* xiaStateL = nullptr;
    UIImageView* xiaImgv = nullptr;
    QWidget* stateBackView = nullptr;
    UILabel* theStateSignL = nullptr;
    // The final state's text as shown (state, and the second line after a line break).
    QString attributedStr;

    // Fills the row from one lesson.
    void setLesson(const StdSignDetailDTO& lesson);
    // The final state: `state` (cut from 7 characters on) and, when given, a second line.
    void getTheLabelString(const QString& state, const std::optional<QString>& teacherStr);

    void layoutSubviews() override;
    int heightForWidth(int) const override { return kRowHeight; }
};
