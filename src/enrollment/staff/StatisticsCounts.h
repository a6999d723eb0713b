#pragma once
// The counts block of the staff's statistics headers (报到统计 and the academy panel of 学生档案):
// a red dot before the caption of the range, the white box of the three counts (the total, the
// done and the not done, each after its caption), and a green dot before the caption of the rows
// below. The widgets are children of the given parent; the block only places them.
//
//   StatisticsCounts counts({"管辖范围内统计", "已报到人数", "未报到人数", "学院统计详情"}, header);
//   counts.total()->setText("5404");
//   counts.place(62, header->width());   // again after a count changed: numbers take their width
#include <QString>

class QWidget;
class UILabel;

class StatisticsCounts {
public:
    struct Captions {
        QString range;     // after the red dot
        QString done;      // in the box, before the done count
        QString notDone;   // in the box, before the not done count
        QString rows;      // after the green dot
    };
    static constexpr int kDotSide = 10;

    StatisticsCounts(const Captions& captions, QWidget* parent);

    // Lays the block out from `top` (the red dot's top) across `width`.
    void place(int top, int width);

    UILabel* total() const { return m_total; }
    UILabel* done() const { return m_done; }
    UILabel* notDone() const { return m_notDone; }

private:
    QWidget* m_redDot;
    UILabel* m_rangeCaption;
    QWidget* m_box;
    UILabel* m_totalCaption;
    UILabel* m_total;
    UILabel* m_doneCaption;
    UILabel* m_done;
    UILabel* m_notDoneCaption;
    UILabel* m_notDone;
    QWidget* m_greenDot;
    UILabel* m_rowsCaption;
};
