#pragma once
// One section of a school record screen: the title plate ("detail_title" with the white title,
// its top 5 above the cell, 0.533 W by 0.093 W, and a line below it), then the section's content
// placed from the cell's top:
//   - an 88 x 88 photo centred 44 below the top (PlaceHolder until it loads, and for good when
//     there is none or it fails);
//   - rows of a label at 18 and a one-line value from 120 to 18 short of the right edge, the
//     first 44 below the top or 18 below the photo, each next 10 below the previous label;
//   - lines of a left text at 18 and a right-aligned text ending 18 short of the right edge
//     (certificates), or of a left text only (courses), at `top + step * i`;
//   - a text that wraps over as many lines as it needs, 10 below the title plate.
// The cell is built once per request and never reused (no reuse identifier); nothing in it
// can be selected. heightForWidth() gives the height the content needs, ending 10 below it.
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITableViewCell.h"

#include <QColor>
#include <QList>
#include <QPair>

class RecordDetailCell : public UITableViewCell {
    Q_OBJECT
public:
    // The line under the title plate: 1 point, or 0.003 of the cell's width.
    enum class Separator { OnePoint, WidthRatio };
    struct Line {
        QString left;
        std::optional<QString> right;   // none: a left text over the whole width
    };

    static const QColor kBackground;     // rgb(232, 233, 235): table, bands and the line
    static const QColor kLabelColor;     // "#353535"

    explicit RecordDetailCell(const QString& title, Separator separator = Separator::OnePoint,
                              QWidget* parent = nullptr);

    void addPhoto(const QString& url);
    void setRows(const QList<QPair<QString, QString>>& rows, const QColor& valueColor);
    // Line i at `top + step * i`, its left text at `left`.
    void setLines(const QList<Line>& lines, int top, int step, int left, const QColor& rightColor);
    void setText(const QString& text);

    // What the section shows (tests read it as a user would).
    UILabel* titleLabel() const { return m_title; }
    UIImageView* bannerView() const { return m_banner; }
    UIImageView* photoView() const { return m_photo; }
    QList<UILabel*> rowLabels() const { return m_rowLabels; }
    QList<UILabel*> rowValues() const { return m_rowValues; }
    QList<UILabel*> lineLefts() const { return m_lineLefts; }
    QList<UILabel*> lineRights() const { return m_lineRights; }
    UILabel* textLabelView() const { return m_text; }
    // The value shown beside `label`; null when there is no such row.
    QString valueFor(const QString& label) const;

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

    static int lineHeight();   // one line of the 15-point system font
    // The record screens' table: no selection or separators, on the band colour that also
    // fills the screen behind it, covering the screen.
    static void dressRecordTable(QWidget* screen, UITableView* table);

private:
    // The title plate starts 5 points above the row, over the band between the sections; a
    // row here draws nothing outside itself, so those 5 points are cut and everything the row
    // shows (the plate's title, the lines under it) stands where it stands on the phone.
    double plateBottom(int width) const;
    double firstRowTop() const;

    UIImageView* m_banner = nullptr;
    UILabel* m_title = nullptr;
    QWidget* m_separatorLine = nullptr;
    Separator m_separator;
    UIImageView* m_photo = nullptr;
    QList<UILabel*> m_rowLabels, m_rowValues;
    QList<UILabel*> m_lineLefts, m_lineRights;
    int m_lineTop = 0, m_lineStep = 0, m_lineLeft = 0;
    UILabel* m_text = nullptr;
};
