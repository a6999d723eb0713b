#pragma once
// Small helpers of the screens: the navigation back button (picture "navigator_btn_back" and a
// white title), filled grounds and plain coloured panels, and pictures loaded from an address
// over a placeholder.
//
//   navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle("返回", this, [this] {
//       saveDraft();
//       popIfOnTop();
//   }));
//   navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));   // closes, nothing else
#include "platform/ui/UINavigationItem.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

class UIImageView;
class UILabel;
struct UITabStripLook;

// What a label of ViewUtil::label may need beyond its font and colour.
struct LabelTraits {
    bool bold = false;
    bool wraps = false;              // any number of lines (one by default)
    Qt::Alignment alignment = {};    // none: the label's own (left, centred vertically)
    bool passesTaps = false;         // a tap goes to what lies under it (a cell's row, a button)
    bool sizedToFit = false;         // as large as its text from the start
    QColor background = {};          // invalid: none (the label is clear)
    QSize size = {};                 // invalid: as made (or sized to its text)
    // >= 0: a caption at the left of its parent: sized to its text, this far from the parent's
    // left edge, centred in the parent's height.
    int captionLeft = -1;
};

class ViewUtil {
public:
    // The action runs on touch-up-inside while `target` lives.
    static UIBarButtonItem* getBackItemWithTitle(const QString& title, QObject* target, std::function<void()> action);
    // A label in the system font of `size` points and `color`, holding `text`:
    //   ViewUtil::label(cell, Palette::kFontDetail, Palette::textLight(), {}, {.wraps = true});
    static UILabel* label(QWidget* parent, double size, const QColor& color, const QString& text = QString(),
                          const LabelTraits& traits = {});
    // A plain panel filled with `color` (an alpha below 1 lets what is behind show through).
    static QWidget* panel(QWidget* parent, const QColor& color);
    // Fills any widget (a plain QWidget or a subclass of it, a cell's content view, a panel whose
    // fill changes later) with `color`. A palette colour alone paints nothing on a widget that
    // does not fill its background, and a style-sheet background is painted only with
    // WA_StyledBackground and only where its selector matches the widget's class as Qt knows it
    // (a subclass without Q_OBJECT is a plain "QWidget") and passes on to every child: screens
    // and cells set their grounds here instead.
    static void setBackgroundColor(QWidget* view, const QColor& color);
    // The picture at `address` over `placeholder`; an empty address shows the placeholder alone
    // and asks the loader nothing.
    static void setImageWithAddress(UIImageView* view, const QString& address, const QPixmap& placeholder);
    // The screens' tab strip: titles in the body font, dark, the chosen one and the mark in the
    // theme green; a white row of `rowHeight` over a grey line of `lineHeight`. Given the line
    // alone, the row has the strip's own height (UITabStripLook::tabHeight), and the screen
    // places the strip by its barHeight().
    static UITabStripLook tabStripWithRowAndLine(int rowHeight, int lineHeight);
    static UITabStripLook tabStripWithLine(int lineHeight);
};
