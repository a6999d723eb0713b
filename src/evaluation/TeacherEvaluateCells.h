#pragma once
// The rows of the teacher's evaluation screens, on a grey ground with a white panel: a lesson
// of today (course, time, classes, stars, score, count), a course of the term (name, stars,
// score, count) and a lesson of a course (time, classes, stars, score, count). The time text is
// made from the kept begin and end texts on every layout pass; the stars are drawn from a level
// and the level itself is not kept.
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <optional>

class UILabel;
class UIImageView;

class TeacherEvaluateRowCell : public UITableViewCell {
    Q_OBJECT
public:
    QWidget* backView() const { return m_backView; }
    UILabel* courseTimeTextL() const { return m_courseTimeTextL; }   // none in the course row
    UILabel* curClassL() const { return m_curClassL; }
    UILabel* curClassTextL() const { return m_curClassTextL; }
    UILabel* scoreNumL() const { return m_scoreNumL; }
    UILabel* scoreNumTextL() const { return m_scoreNumTextL; }
    UILabel* perNumTextL() const { return m_perNumTextL; }
    const QList<UIImageView*>& stars() const { return m_stars; }   // xing1Imgv .. xing5Imgv

    QString beginTimeStr() const { return m_beginTimeStr; }
    void setBeginTimeStr(const QString& value);
    QString endTimeStr() const { return m_endTimeStr; }
    void setEndTimeStr(const QString& value);
    void setNumEvaluate(const std::optional<double>& level);
    int shownFilledStars() const;

    void layoutSubviews() override;

protected:
    enum class Kind { Today, Course, Lesson };
    TeacherEvaluateRowCell(Kind kind, const QString& reuseIdentifier, QWidget* parent);
    UILabel* nameLabel() const { return m_nameL; }

private:
    void showTime();
    Kind m_kind;
    QWidget* m_backView;
    UILabel* m_nameL = nullptr;
    UILabel* m_courseTimeTextL = nullptr;
    UILabel* m_curClassL = nullptr;
    UILabel* m_curClassTextL = nullptr;
    UILabel* m_scoreNumL;
    UILabel* m_scoreNumTextL;
    UILabel* m_perNumTextL;
    QList<UIImageView*> m_stars;
    QString m_beginTimeStr;
    QString m_endTimeStr;
};

class TeacherEvaluateTeachTodayTableViewCell : public TeacherEvaluateRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherEvaluateTeachTodayTableViewCell");
    explicit TeacherEvaluateTeachTodayTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                    const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* curCourseTextL() const { return nameLabel(); }
};

class TeacherEvaluateTeachCourseListTableViewCell : public TeacherEvaluateRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("his_TeacherEvaluateTeachCourseListTableViewCell");
    explicit TeacherEvaluateTeachCourseListTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                         const QString& reuseIdentifier = QString(),
                                                         QWidget* parent = nullptr);
    UILabel* curNameTextL() const { return nameLabel(); }
};

class TeacherEvaluateTeachCourseDetailTableViewCell : public TeacherEvaluateRowCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherEvaluateTeachCourseDetailTableViewCell");
    explicit TeacherEvaluateTeachCourseDetailTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                           const QString& reuseIdentifier = QString(),
                                                           QWidget* parent = nullptr);
};

struct TchCourseEvaluateSum;
namespace TeacherEvaluateRows {
// A lesson row from its summary: the times, the classes, the score as the number's own text,
// "N人已经评价" and the stars (and the course name in today's row).
void show(TeacherEvaluateRowCell* cell, const TchCourseEvaluateSum& lesson);
} // namespace TeacherEvaluateRows
