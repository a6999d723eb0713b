#pragma once
// The row of a building in the student's building list: the name (as many lines as it needs),
// the fixed second line "服务端未返回" under it and, on the right, "%@房间可选". Its height
// follows the name; the disclosure indicator shows.
#include "platform/ui/UITableViewCell.h"

#include <QPointer>

class UILabel;

class DormBuildingCell : public UITableViewCell {
    Q_OBJECT
public:
    static const QString kNoSection;   // "服务端未返回"

    explicit DormBuildingCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    void layoutSubviews() override;
    int heightForWidth(int width) const override;

    QPointer<UILabel> nameLabel;
    QPointer<UILabel> sectionLabel;
    QPointer<UILabel> restLabel;

private:
    struct Frames {
        QRect name, section, rest;
        int height = 0;
    };
    // Frames in the content view of a cell `cellWidth` wide.
    Frames framesFor(int cellWidth) const;
};
