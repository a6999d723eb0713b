#pragma once
// Whether a screen's design lets a label end its text with "…" where the text does not fit its
// width or its numberOfLines (a title cut to one line, a preview of a message). A UILabel elides
// either way; the mark says the cut is meant, so that the look check of the screen tests can
// tell it from a text that lost its room. Screens mark such labels where they make them:
//
//   LabelElision::allow(cell->titleLabel);
#include "platform/ui/UILabel.h"

namespace LabelElision {
inline constexpr char kProperty[] = "elidesText";
inline void allow(UILabel* label, bool elides = true) { label->setProperty(kProperty, elides); }
inline bool allowed(const UILabel* label) { return label->property(kProperty).toBool(); }
} // namespace LabelElision
