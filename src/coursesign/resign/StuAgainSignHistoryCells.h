#pragma once
// The rows of the student's re-sign history, one per request, as high as their texts need: the
// course row (lesson, time, teacher, sign state badge, state before, reason, handling state)
// and the dormitory row (the same for a check, with the handler). Both paint the sign state
// badge with setTheState, the handling state with setTheChuLiStateNum (which repaints the badge
// "已拒绝" or "已过期" for a refused or expired request), and the time line with
// getTheTimeOnCellWithBeginTime.
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <optional>

class RoundedPanel;
class UILabel;

// What the two rows share: the badge, the handling state, the time line and the layout of a
// title line over caption-and-text lines.
class StuAgainSignHistoryCellBase : public UITableViewCell {
    Q_OBJECT
public:
    RoundedPanel* signStateBackView() const { return m_signStateBackView; }
    UILabel* signStateLabel() const { return m_signStateLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }
    UILabel* theChuLiState() const { return m_theChuLiState; }

    void setTheState(std::optional<qint64> code);
    void setTheChuLiStateNum(std::optional<qint64> code);
    // "2017/03 15 上午 08:00-09:40" ("" when a time does not read).
    void getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin, const std::optional<QString>& end);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

protected:
    StuAgainSignHistoryCellBase(bool course, const QString& reuseIdentifier, QWidget* parent);
    UILabel* addLine(const QString& caption, UILabel** captionLabel);
    // The label under the time line (teacher or publisher).
    UILabel* m_personLabel = nullptr;
    // Extra lines under the caption lines (the handler).
    QList<UILabel*> m_tailLabels;

private:
    struct Line {
        UILabel* caption;
        UILabel* text;
    };
    int layoutAt(int width, bool place) const;
    bool m_course;
    UILabel* m_nameLabel = nullptr;
    RoundedPanel* m_signStateBackView = nullptr;
    UILabel* m_signStateLabel = nullptr;
    UILabel* m_timeLabel = nullptr;
    UILabel* m_theChuLiState = nullptr;
    QList<Line> m_lines;

protected:
    UILabel* nameLabel() const { return m_nameLabel; }
};

class StuAgainSignTheCourseTableViewCell : public StuAgainSignHistoryCellBase {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("StuAgainSignTheCourseTableViewCell");
    explicit StuAgainSignTheCourseTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    UILabel* courseNameL() const { return nameLabel(); }
    UILabel* teacherPersonL() const { return m_personLabel; }
    UILabel* shenQingYuanLabel() const { return m_shenQingYuanLabel; }
    UILabel* shenQingYuanTextL() const { return m_shenQingYuanTextL; }
    UILabel* shenQingStateLabel() const { return m_shenQingStateLabel; }
    UILabel* shenQingStateTextL() const { return m_shenQingStateTextL; }

private:
    UILabel* m_shenQingYuanLabel = nullptr;
    UILabel* m_shenQingYuanTextL = nullptr;
    UILabel* m_shenQingStateLabel = nullptr;
    UILabel* m_shenQingStateTextL = nullptr;
};

class StuAgainSignThenDormitoryTableViewCell : public StuAgainSignHistoryCellBase {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("StuAgainSignThenDormitoryTableViewCell");
    explicit StuAgainSignThenDormitoryTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                    const QString& reuseIdentifier = QString(),
                                                    QWidget* parent = nullptr);

    UILabel* DormitoryNameL() const { return nameLabel(); }
    UILabel* dorPubPersonL() const { return m_personLabel; }
    UILabel* shenQingLabel() const { return m_shenQingLabel; }
    UILabel* shenQingTextL() const { return m_shenQingTextL; }
    UILabel* shenQingStateLabel() const { return m_shenQingStateLabel; }
    UILabel* shenQingStateTextL() const { return m_shenQingStateTextL; }
    UILabel* theChuliPersonL() const { return m_theChuliPersonL; }

private:
    UILabel* m_shenQingLabel = nullptr;
    UILabel* m_shenQingTextL = nullptr;
    UILabel* m_shenQingStateLabel = nullptr;
    UILabel* m_shenQingStateTextL = nullptr;
    UILabel* m_theChuliPersonL = nullptr;
};
