#pragma once
// The room plan drawn for the three room screens: the white header band (room title, one or two
// count texts, `operateButton`), the legend band ("可选", the screen's second item and its
// additions, an optional prompt text) and the room frame with the aisle, the window and door
// marks, the berth columns, the type's marks and one ButtonWithObj per berth (`berthArray`, in
// berth order, each with its berth number in `extra()`). It fills its parent screen's view and
// lays itself out again when resized.
//
//   BerthPlanView::Texts texts;
//   texts.roomTitle = "101寝室";  texts.counts = {"总共:8个床位", "剩余:4个床位"};
//   texts.secondLegend = "已选择";
//   auto* plan = new BerthPlanView(room.type, texts, view());
//   BerthPlanView::applyLook(plan->berthArray().at(0), BerthLook::Taken, title);
#include "dorm/allocation/BerthChoiceModel.h"
#include "dorm/allocation/BerthPlan.h"

#include <QColor>
#include <QList>
#include <QWidget>

class ButtonWithObj;
class UIButton;
class UILabel;

class BerthPlanView : public QWidget {
    Q_OBJECT
public:
    struct LegendItem {
        QColor fill;
        QString label;
    };
    struct Texts {
        QString roomTitle;
        QStringList counts;               // one or two
        QString secondLegend;
        QList<LegendItem> legendAdditions;
        bool promptText = false;          // a free text at the legend's end
    };

    BerthPlanView(qint64 type, const Texts& texts, QWidget* parent);

    qint64 type() const { return m_type; }
    const QList<ButtonWithObj*>& berthArray() const { return m_berths; }
    ButtonWithObj* operateButton() const { return m_operateButton; }
    UILabel* roomTitleLabel() const { return m_roomTitle; }
    const QList<UILabel*>& countLabels() const { return m_counts; }
    UILabel* promptLabel() const { return m_prompt; }      // nullptr without a prompt text
    QWidget* headerBand() const { return m_header; }
    QWidget* legendBand() const { return m_legend; }
    QWidget* roomFrame() const { return m_frame; }
    QWidget* leftColumn() const { return m_leftColumn; }
    QWidget* rightColumn() const { return m_rightColumn; }
    UILabel* aisleLabel() const { return m_aisle; }
    // The window, door, wash-room and toilet marks that the type draws.
    UIButton* mark(BerthPlan::Fixture kind) const;
    // The berth's rectangle in the frame's coordinates.
    QRect berthRectInFrame(int index) const;

    void setPromptText(const QString& text);
    void relayout();

    // A berth's look: border, font and lines are the same for all; the fill and the title colour
    // follow the look (free white on "#353535", taken "#eb4f38", chosen and own "#00bb9c", white).
    static void applyLook(ButtonWithObj* berth, BerthLook look, const QString& title);
    static BerthLook lookOf(const ButtonWithObj* berth);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    qint64 m_type = 0;
    QWidget* m_header = nullptr;
    UILabel* m_roomTitle = nullptr;
    QList<UILabel*> m_counts;
    ButtonWithObj* m_operateButton = nullptr;
    QWidget* m_legend = nullptr;
    QList<QWidget*> m_legendChain;   // swatches and labels, left to right
    UILabel* m_prompt = nullptr;
    QWidget* m_frame = nullptr;
    UILabel* m_aisle = nullptr;
    QList<QPair<BerthPlan::Fixture, UIButton*>> m_marks;
    QWidget* m_leftColumn = nullptr;
    QWidget* m_rightColumn = nullptr;
    QList<ButtonWithObj*> m_berths;
};
