#pragma once
// The rows of the student's sign history: a course with its sums, and one lesson with its
// state and sign times. Built in code; each row is as tall as its labels need.
#include "platform/ui/UITableViewCell.h"

#include <optional>

class UILabel;
struct StdTeamStdCourseDetailDTO;
struct StdTeamCourseTimesDetailDTO;

class StdHisCourseSummaryCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StdHisCourseSummaryCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                     const QString& reuseIdentifier = QStringLiteral("Cell"), QWidget* parent = nullptr);
    void setCourse(const StdTeamStdCourseDetailDTO& course);

    UILabel* courseNameLabel = nullptr;
    UILabel* tchNameLabel = nullptr;
    UILabel* shouldSignNumLabel = nullptr;
    UILabel* signNumLabel = nullptr;
    UILabel* leaveNumLabel = nullptr;
    UILabel* lateNumLabel = nullptr;
    UILabel* earlyNumLabel = nullptr;
    UILabel* unsignNumLabel = nullptr;

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    int place(int width);
};

class StdHisCourseDetailCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StdHisCourseDetailCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                    const QString& reuseIdentifier = QStringLiteral("Cell"), QWidget* parent = nullptr);
    void setLesson(const StdTeamCourseTimesDetailDTO& lesson);

    // The colour of a lesson's state code: 1 green, 0 or none red, any other grey.
    static QColor statusColor(const std::optional<qint64>& signStatus);

    UILabel* sectionLabel = nullptr;
    UILabel* signStatusLabel = nullptr;
    UILabel* courseTimeLabel = nullptr;
    UILabel* beginTimeLabel = nullptr;
    UILabel* endTimeLabel = nullptr;

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

private:
    int place(int width);
    UILabel* m_firstCaption = nullptr;
    UILabel* m_secondCaption = nullptr;
};
