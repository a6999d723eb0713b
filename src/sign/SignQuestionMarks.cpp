/*
 * Two marks that differ in base class and picture names only. Each constructor ends in
 * changeStatus, the one place that sets flag and picture, so the two stay in step.
 */
#include "sign/SignQuestionMarks.h"

#include "platform/ui/UIImage.h"
#include "sign/SignPictures.h"

CheckBoxWithObj::CheckBoxWithObj(QWidget* parent) : ButtonWithObj(parent)
{
    SignPictures::ensureLoaded();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needed although m_isSelected already starts false: without it the mark would have no
    // picture.
    changeStatus(false);
}

void CheckBoxWithObj::changeStatus(bool selected)
{
    m_isSelected = selected;
    setImage(UIImage::imageNamed(selected ? QStringLiteral("check_box_selected") : QStringLiteral("check_box_unselected")));
}

RatioWithObj::RatioWithObj(QWidget* parent) : ImageViewWithObj(parent)
{
    SignPictures::ensureLoaded();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    changeStatus(false);
}

void RatioWithObj::changeStatus(bool selected)
{
    m_isSelected = selected;
    setImage(UIImage::imageNamed(selected ? QStringLiteral("answer_shiquan") : QStringLiteral("answer_kongquan")));
}
