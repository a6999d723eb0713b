#pragma once
// The choice marks of the quiz page's rows. A new mark is not chosen and takes no touches, so
// that a tap reaches the row. `extra` is free for a host; the quiz never sets it.
//   CheckBoxWithObj  a button: "check_box_unselected" / "check_box_selected"
//   RatioWithObj     a picture: "answer_kongquan" (hollow) / "answer_shiquan" (solid)
#include "foundation/ui/ViewsWithObj.h"

class CheckBoxWithObj : public ButtonWithObj {
public:
    explicit CheckBoxWithObj(QWidget* parent = nullptr);
    bool isSelected() const { return m_isSelected; }
    void changeStatus(bool selected);

private:
    bool m_isSelected = false;
};

class RatioWithObj : public ImageViewWithObj {
public:
    explicit RatioWithObj(QWidget* parent = nullptr);
    bool isSelected() const { return m_isSelected; }
    void changeStatus(bool selected);

private:
    bool m_isSelected = false;
};
