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
    UILabel* serialNumTextL() const { return m_serialNumTextL; }
    UILabel* originatorPersonTextL() const { return m_originatorPersonTextL; }
    UILabel* publishTimeTextL() const { return m_publishTimeTextL; }
    UILabel* departmentTextL() const { return m_departmentTextL; }
    UILabel* endTimeTextL() const { return m_endTimeTextL; }
    UILabel* signRangeTextL() const { return m_signRangeTextL; }

    void layoutSubviews() override;

protected:
    // Fills the card from a check record (today's or a past one: they carry the same fields).
    template <class Check>
    void showCheck(const Check& check)
    {
        m_serialNumTextL->setText(check.rptSignDorId ? QString::number(*check.rptSignDorId) : QString());
        m_originatorPersonTextL->setText(check.staffName.value_or(QString()));
        m_publishTimeTextL->setText(ServerTime::minute(check.crtTime));
        m_departmentTextL->setText(check.orgName.value_or(QString()));
        m_beginTimeTextL->setText(ServerTime::minute(check.beginTime));
        m_endTimeTextL->setText(ServerTime::minute(check.endTime));
        m_signRangeTextL->setText(check.classRangeName.value_or(QString()));
    }
    // A label in the card's 13-point font.
    static UILabel* cardLabel(QWidget* parent, const QString& text, const QColor& color);
    // The card's inner width (the cell's less the margins).
    int cardWidth() const;

    const DormCheckCardLook& m_look;
    QWidget* m_shangBackView;
    QWidget* m_xiaBackView;
    UILabel* m_beginTimeTextL;

private:
    // Caption and value pairs, in the order they are laid out.
    QList<QPair<UILabel*, UILabel*>> m_rows;
    UILabel* m_serialNumTextL;
    UILabel* m_originatorPersonTextL;
    UILabel* m_publishTimeTextL;
    UILabel* m_departmentTextL;
    UILabel* m_endTimeTextL;
    UILabel* m_signRangeTextL;
};
