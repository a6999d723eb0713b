#pragma once
// The lesson rows whose states a teacher changes in a batch: a left column of lines (a name,
// then details, then the two sign times after their captions) and the state's name on the
// right. In editing with multiple selection the column moves from 18 to 54 points in 0.3 s
// (the table calls setEditing), and a ticked row is tinted "#00bb9c" at 0.2.
//
// CourseSignStdLessonDetailCell is one lesson of one student (the teacher's and the reports'
// lesson lists of a student; rows 146 points):
//   cell->lessonNameLabel->setText(lesson.courseName.value_or(QString()));
//   SignTexts::showIn(cell->beginTimeLabel, SignTexts::signTime(lesson.firstSignTime));
//
// CourseSignLessonDetailCell is the same row without the course and teacher lines (the
// counselor's lessons of one course, which name the teacher once above the list; rows 96
// points).
#include "platform/ui/UITableViewCell.h"

#include <optional>

class UILabel;
class QVariantAnimation;

class CourseSignColumnCell : public UITableViewCell {
    Q_OBJECT
public:
    CourseSignColumnCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);

    UILabel* statusLabel = nullptr;   // 15, centred, 66 wide, 10 from the right edge

    void setEditing(bool editing, bool animated) override;
    // The row keeps its full width in editing: the column itself makes room for the circle.
    bool movesAsideWhileEditing() const override { return false; }
    // The column's left edge now (18, 54 in editing, between them while it moves).
    double columnLeft() const { return m_columnLeft; }
    void layoutSubviews() override;

    static constexpr int kColumnLeft = 18;
    static constexpr int kEditingColumnLeft = 54;
    static constexpr int kMoveMs = 300;

protected:
    // The column's lines from the top, each its labels left to right; the first line's first
    // label may wrap.
    QList<QList<UILabel*>> m_lines;
    UILabel* caption(const QString& text);

private:
    double m_columnLeft = kColumnLeft;
    QVariantAnimation* m_move = nullptr;
};

class CourseSignStdLessonDetailCell : public CourseSignColumnCell {
    Q_OBJECT
public:
    explicit CourseSignStdLessonDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                           const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* lessonNameLabel = nullptr;
    UILabel* tchNameLabel = nullptr;
    UILabel* locLabel = nullptr;
    UILabel* timeLabel = nullptr;
    UILabel* beginTimeLabel = nullptr;
    UILabel* endTimeLabel = nullptr;
};

class CourseSignLessonDetailCell : public CourseSignColumnCell {
    Q_OBJECT
public:
    explicit CourseSignLessonDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* locLabel = nullptr;
    UILabel* timeLabel = nullptr;
    UILabel* beginTimeLabel = nullptr;
    UILabel* endTimeLabel = nullptr;
};
