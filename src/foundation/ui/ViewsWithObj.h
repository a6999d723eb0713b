#pragma once
// Views that carry the model they stand for in `extra`, read back in the tap's action.
//
//   auto* bed = new ButtonWithObj(parent);
//   bed->setExtra(QVariant::fromValue(bedModel));
//   bed->addTarget(this, [this](UIButton* b) { choose(static_cast<ButtonWithObj*>(b)->extra().value<BedBO>()); });
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include <QVariant>

// A view of type View with the property `extra`.
template <class View>
class WithObj : public View {
public:
    using View::View;
    QVariant extra() const { return m_extra; }
    void setExtra(const QVariant& v) { m_extra = v; }

private:
    QVariant m_extra;
};

class ButtonWithObj : public WithObj<UIButton> {
public:
    using WithObj<UIButton>::WithObj;
};

class ImageViewWithObj : public WithObj<UIImageView> {
public:
    using WithObj<UIImageView>::WithObj;
};

class LabelWithObj : public WithObj<UILabel> {
public:
    using WithObj<UILabel>::WithObj;
};

// A plain view carrying an object (the home page's menu tiles).
class ViewWithObj : public WithObj<QWidget> {
public:
    using WithObj<QWidget>::WithObj;
};
