#pragma once
// The rows of the teacher's sign screens, built in code:
// - TchTodayCourseSummaryCell: one lesson of today (name, "授课时间：", "授课范围：", six counts);
// - TchHisCourseSummaryCell: one course range of the term (name, "授课类型：", "授课范围：", counts);
// - TchHisSectionSummaryCell: one lesson of a course range (name, "授课范围：", counts);
// - CourseSectionTypeSummaryCell: a state group of a lesson's students ("未签到：3"), a row of
//   the expandable table that never enters editing;
// - TchCourseSignStdDetailCell: one student of a lesson (name, place, time, the two sign times,
//   the state's name), the rows ticked in editing.
#include "coursesign/reports/CourseSignStdLessonDetailCell.h"
#include "coursesign/reports/CourseSignSummaryCells.h"

// What the three summary rows share: their lines of text above, the six counts below (made,
// held and laid out once here). A row makes its lines and hands them over in order.
class TchCountsSummaryCell : public UITableViewCell {
    Q_OBJECT
public:
    CourseSignCountLabels counts() const { return m_counts; }
    void layoutSubviews() override;

protected:
    TchCountsSummaryCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent);
    // A line of the row: the name's (dark, body size) or a detail's (grey, detail size).
    UILabel* addLine(bool name);

private:
    QList<UILabel*> m_lines;
    CourseSignCountLabels m_counts;
};

class TchTodayCourseSummaryCell : public TchCountsSummaryCell {
    Q_OBJECT
public:
    explicit TchTodayCourseSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                       const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* courseNameLabel = nullptr;
    UILabel* timeLabel = nullptr;
    UILabel* classLabel = nullptr;
};

class TchHisCourseSummaryCell : public TchCountsSummaryCell {
    Q_OBJECT
public:
    explicit TchHisCourseSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* courseNameLabel = nullptr;
    UILabel* typeLabel = nullptr;
    UILabel* classLabel = nullptr;
};

class TchHisSectionSummaryCell : public TchCountsSummaryCell {
    Q_OBJECT
public:
    explicit TchHisSectionSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* sectionNameLabel = nullptr;
    UILabel* classLabel = nullptr;
};

class CourseSectionTypeSummaryCell : public UIExpandableTableViewCell {
    Q_OBJECT
public:
    explicit CourseSectionTypeSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                          const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* typeSummaryLabel = nullptr;   // 15, grey until the screen gives the group's colour
    // Never moves aside: a group row is no part of the editing.
    void setEditing(bool editing, bool animated) override;
    void layoutSubviews() override;
};

class TchCourseSignStdDetailCell : public CourseSignColumnCell {
    Q_OBJECT
public:
    explicit TchCourseSignStdDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* stdNameLabel = nullptr;
    UILabel* locLabel = nullptr;
    UILabel* timeLabel = nullptr;
    UILabel* beginTimeLabel = nullptr;
    UILabel* endTimeLabel = nullptr;
};
