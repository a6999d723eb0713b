#pragma once
// The card of one dormitory check that the student's lists show (today's checks and the past
// ones): an upper white panel with the check's number (and beside it what the list puts there: the
// sign button or the state), and a lower one with who published it and when, the publisher's
// department, the sign window and the classes it covers, one row each. The two lists draw the
// same card at their own sizes (DormCheckCardLook).
#include "foundation/time/ServerTime.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

#include <QList>
#include <QPair>


struct DormCheckCardLook {
    int margin;           // around the card, and between it and the cell's top
    int upperHeight;      // the upper panel (the lower one starts 1 below it)
    int rowHeight;        // each lower row
    int firstRowTop;      // the first lower row's top in the lower panel
    int upperRightSpace;  // kept free at the right of the number for what stands there
};

class DormCheckCardCell : public UITableViewCell {
    Q_OBJECT
public:
    DormCheckCardCell(const DormCheckCardLook& look, UITableViewCellStyle style, const QString& reuseIdentifier,
                      QWidget* parent);

    QWidget* shangBackView() const { return m_shangBackView; }
    QWidget* xiaBackView() const { return m_xiaBackView; }
    UILabel* serialNumTextL() const { return value(Serial); }
    UILabel* originatorPersonTextL() const { return value(Originator); }
    UILabel* publishTimeTextL() const { return value(Published); }
    UILabel* departmentTextL() const { return value(Department); }
    UILabel* beginTimeTextL() const { return value(Begin); }
    UILabel* endTimeTextL() const { return value(End); }
    UILabel* signRangeTextL() const { return value(Range); }

    void layoutSubviews() override;

protected:
    // Fills the card from a check record (today's or a past one: they carry the same fields).
    template <class Check>
    void showCheck(const Check& check)
    {
        value(Serial)->setText(check.rptSignDorId ? QString::number(*check.rptSignDorId) : QString());
        value(Originator)->setText(check.staffName.value_or(QString()));
        value(Published)->setText(ServerTime::minute(check.crtTime));
        value(Department)->setText(check.orgName.value_or(QString()));
        value(Begin)->setText(ServerTime::minute(check.beginTime));
        value(End)->setText(ServerTime::minute(check.endTime));
        value(Range)->setText(check.classRangeName.value_or(QString()));
    }
    // The card's inner width (the cell's less the margins).
    int cardWidth() const;

    const DormCheckCardLook m_look;
    QWidget* m_shangBackView;
    QWidget* m_xiaBackView;

private:
    // The rows in the order they are laid out: the number in the upper panel, the rest below.
    enum Row { Serial, Originator, Published, Department, Begin, End, Range };
    UILabel* value(Row row) const { return m_rows.at(row).second; }
    // Caption and value pairs, one a row.
    QList<QPair<UILabel*, UILabel*>> m_rows;
};
