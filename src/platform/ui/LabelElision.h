#pragma once
// Whether a screen's design lets a label end its text with "…" where the text does not fit its
// width or its numberOfLines (a title cut to one line, a preview of a message). A UILabel elides
// either way; the mark says the cut is meant, so that the look check of the screen tests can
// tell it from a text that lost its room. Screens mark such labels where they make them:
//
//   LabelElision::allow(cell->titleLabel);
// A plain QLabel whose owner cuts its text (a navigation bar's title) marks it the same way and
// names the whole text:
//   LabelElision::allow(titleLabel);  LabelElision::setWholeText(titleLabel, title);
#include "platform/ui/UILabel.h"

namespace LabelElision {
inline constexpr char kProperty[] = "elidesText";
inline void allow(QWidget* label, bool elides = true) { label->setProperty(kProperty, elides); }
inline bool allowed(const QWidget* label) { return label->property(kProperty).toBool(); }
// A plain QLabel given a text its owner already cut with "…" names the whole text it stands for.
inline constexpr char kWholeTextProperty[] = "wholeText";
inline void setWholeText(QWidget* label, const QString& whole) { label->setProperty(kWholeTextProperty, whole); }
} // namespace LabelElision
