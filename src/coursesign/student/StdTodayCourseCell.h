#pragma once
// One of today's lessons on the time line: a speech bubble with the course, the teacher, the
// lesson's begin and end ("上课时间 08:00"), the two sign states with the server's icons and
// names, and the final state at the right (cut to 5 characters and "..." from 7 on, with a
// small second line "【王芳修改】" when someone changed it). A row is 110 points high.
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;
struct StdSignDetailDTO;

class StdTodayCourseCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 110;
    static inline const QString kReuseIdentifier = QStringLiteral("Cell");

    explicit StdTodayCourseCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);

    // Fills every view from one lesson.
    void setLesson(const StdSignDetailDTO& lesson);
    // The final state: the state text (cut from 7 characters on) at 13 points, and, when given,
    // a second line at 10 points.
    void setFinalStatusText(const QString& text, const std::optional<QString>& updName);
    // The text setFinalStatusText shows, without its sizes.
    static QString finalStatusText(const QString& text, const std::optional<QString>& updName);

    UIImageView* bubbleBkg() const { return m_bubbleBkg; }
    UILabel* courseNameLabel() const { return m_courseNameLabel; }
    UILabel* tchNameLabel() const { return m_tchNameLabel; }
    UILabel* beginTimeLabel() const { return m_beginTimeLabel; }
    UILabel* endTimeLabel() const { return m_endTimeLabel; }
    UIImageView* firstSignFlag() const { return m_firstSignFlag; }
    UIImageView* lastSignFlag() const { return m_lastSignFlag; }
    UILabel* firstSignStatus() const { return m_firstSignStatus; }
    UILabel* lastSignStatus() const { return m_lastSignStatus; }
    UILabel* finalSignStatus() const { return m_finalSignStatus; }

    void layoutSubviews() override;
    int heightForWidth(int) const override { return kRowHeight; }

private:
    static void loadStateIcon(UIImageView* flag, const std::optional<QString>& url);

    UIImageView* m_bubbleBkg = nullptr;
    UILabel* m_courseNameLabel = nullptr;
    UILabel* m_tchNameLabel = nullptr;
    UILabel* m_beginTimeLabel = nullptr;
    UILabel* m_endTimeLabel = nullptr;
    UIImageView* m_firstSignFlag = nullptr;
    UIImageView* m_lastSignFlag = nullptr;
    UILabel* m_firstSignStatus = nullptr;
    UILabel* m_lastSignStatus = nullptr;
    UILabel* m_finalSignStatus = nullptr;
};
