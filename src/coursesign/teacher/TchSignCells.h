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

class TchTodayCourseSummaryCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TchTodayCourseSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                       const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* courseNameLabel = nullptr;
    UILabel* timeLabel = nullptr;
    UILabel* classLabel = nullptr;
    UILabel* shouldSignNumLabel = nullptr;
    UILabel* signNumLabel = nullptr;
    UILabel* leaveNumLabel = nullptr;
    UILabel* lateNumLabel = nullptr;
    UILabel* earlyNumLabel = nullptr;
    UILabel* unsignNumLabel = nullptr;
    CourseSignCountLabels counts() const;
    void layoutSubviews() override;
};

class TchHisCourseSummaryCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TchHisCourseSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* courseNameLabel = nullptr;
    UILabel* typeLabel = nullptr;
    UILabel* classLabel = nullptr;
    UILabel* shouldSignNumLabel = nullptr;
    UILabel* signNumLabel = nullptr;
    UILabel* leaveNumLabel = nullptr;
    UILabel* lateNumLabel = nullptr;
    UILabel* earlyNumLabel = nullptr;
    UILabel* unsignNumLabel = nullptr;
    CourseSignCountLabels counts() const;
    void layoutSubviews() override;
};

class TchHisSectionSummaryCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit TchHisSectionSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                      const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* sectionNameLabel = nullptr;
    UILabel* classLabel = nullptr;
    UILabel* shouldSignNumLabel = nullptr;
    UILabel* signNumLabel = nullptr;
    UILabel* leaveNumLabel = nullptr;
    UILabel* lateNumLabel = nullptr;
    UILabel* earlyNumLabel = nullptr;
    UILabel* unsignNumLabel = nullptr;
    CourseSignCountLabels counts() const;
    void layoutSubviews() override;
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
