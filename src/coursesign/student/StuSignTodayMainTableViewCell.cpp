/*
 * Builds a lesson row from labels and pictures laid on a bubble image, and places them by hand.
 * The constructor makes the widgets once; setLesson() then rewrites everything that depends on the
 * lesson, so a reused row keeps nothing of the one before. The final state goes through
 * getTheLabelString(), which styles it in two font sizes. Both methods end in layoutSubviews(),
 * because the positions follow from the sizes the new texts need.
 */
#include "coursesign/student/StuSignTodayMainTableViewCell.h"

#include "coursesign/student/CourseSignResources.h"
#include "sign/SignTexts.h"
#include "sign/StdSignModels.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QUrl>
#include <algorithm>

namespace {
// The picture lets taps through to the row under it and gets its size later, in layoutSubviews().
// show() is called because Qt does not show a child that is added to an already visible parent.
UIImageView* olderRowIcon(QWidget* parent)
{
    auto* v = new UIImageView(parent);
    v->setContentMode(UIViewContentMode::ScaleAspectFit);
    v->setAttribute(Qt::WA_TransparentForMouseEvents);
    v->show();
    return v;
}

// Pictures named by the server come over http(s) only; a relative path is the server's.
void loadOlderRowIcon(UIImageView* icon, const std::optional<QString>& url)
{
    const QUrl given(url.value_or(QString()));
    const QUrl resolved = given.isRelative() ? QUrl(AppConfig::instance().baseUrl()).resolved(given) : given;
    const QString scheme = resolved.scheme().toLower();
    // A missing or empty address needs its own test: as a relative URL it resolves to the server's
    // base address, whose scheme could pass.
    if (!url || url->isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The empty picture removes the icon that a reused row still has from its previous lesson.
        icon->setImage(QPixmap());
        return;
    }
    icon->setImageWithURL(resolved);
}
} // namespace

StuSignTodayMainTableViewCell::StuSignTodayMainTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier)
{
    CourseSignResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    backImgv = new UIImageView(contentView());
    backImgv->setImage(UIImage::imageNamed(QStringLiteral("stusign_main_qipao")));
    backImgv->setContentMode(UIViewContentMode::ScaleToFill);
    backImgv->setAttribute(Qt::WA_TransparentForMouseEvents);
    backImgv->show();
    courseL = ViewUtil::label(backImgv, Palette::kFontBody, Qt::white, {}, {.passesTaps = true});
    teacherL = ViewUtil::label(backImgv, Palette::kFontCaption, Qt::white, {}, {.passesTaps = true});
    shangL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    shangL->setText(QStringLiteral("上课"));
    shangTextL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    shangStateL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    shangImgv = olderRowIcon(backImgv);
    xiaL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    xiaL->setText(QStringLiteral("下课"));
    xiaTextL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    xiaStateL = ViewUtil::label(backImgv, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    xiaImgv = olderRowIcon(backImgv);
    stateBackView = new QWidget(backImgv);
    stateBackView->setAttribute(Qt::WA_TransparentForMouseEvents);
    stateBackView->show();
    theStateSignL = ViewUtil::label(stateBackView, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    // Zero lifts the line limit, as in UIKit, so that the text after the line break has room to
    // show.
    theStateSignL->setNumberOfLines(0);
    theStateSignL->setTextAlignment(Qt::AlignCenter);
}

void StuSignTodayMainTableViewCell::getTheLabelString(const QString& state, const std::optional<QString>& teacherStr)
{
    // Six characters are shown whole, while seven, such as "abcdefg", become "abcde...".
    const QString shown = state.size() >= 7 ? state.left(5) + QStringLiteral("...") : state;
    attributedStr = teacherStr ? shown + QLatin1Char('\n') + *teacherStr : shown;
    NSAttributedString s(attributedStr);
    s.addFont(UIFont::systemFontOfSize(Palette::kFontDetail), 0, int(shown.size()));
    // The second range starts one past the state to skip the line break: after "abcde...", 8
    // characters long, it starts at 9.
    if (teacherStr) s.addFont(UIFont::systemFontOfSize(10), int(shown.size()) + 1, int(teacherStr->size()));
    theStateSignL->setAttributedText(s);
    layoutSubviews();
}

void StuSignTodayMainTableViewCell::setLesson(const StdSignDetailDTO& lesson)
{
    courseL->setText(lesson.courseName.value_or(QString()));
    teacherL->setText(lesson.tchName.value_or(QString()));
    shangTextL->setText(SignTexts::clock(lesson.beginTime));
    xiaTextL->setText(SignTexts::clock(lesson.endTime));
    shangStateL->setText(lesson.firstDealStatusName.value_or(QString()));
    xiaStateL->setText(lesson.lastDealStatusName.value_or(QString()));
    loadOlderRowIcon(shangImgv, lesson.firstDealStatusUrl);
    loadOlderRowIcon(xiaImgv, lesson.lastDealStatusUrl);
    // A lesson with an updUserId shows its state and who changed it; one with only dealStatus 2
    // shows the state alone. Otherwise the text is set to empty rather than left, since a reused
    // row may still hold an older state.
    if (lesson.updUserId || lesson.dealStatus == 2) {
        const std::optional<QString> second =
            lesson.updUserId ? std::optional<QString>(QStringLiteral("【%1修改】").arg(lesson.updUserName.value_or(QString())))
                             : std::nullopt;
        getTheLabelString(lesson.signStatusName.value_or(QString()), second);
    } else {
        getTheLabelString(QString(), std::nullopt);
    }
    layoutSubviews();
}

void StuSignTodayMainTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // backImgv is null until the constructor has made it, so a layout pass that comes earlier has
    // nothing to place.
    if (!backImgv) return;
    const int w = contentView()->width();
    // A content width of 320 gives a bubble 296 wide and 120 - 20 = 100 high; max() keeps a very
    // narrow row from producing a negative width.
    backImgv->setGeometry(12, 10, std::max(0, w - 24), kRowHeight - 20);
    const int bw = backImgv->width();
    const int left = 30;
    // Gives a label its natural size with the width capped, so that the next element can be placed
    // from its right edge.
    auto fit = [](UILabel* l, int maxWidth) {
        const QSize s = l->sizeHint();
        l->resize(std::min(s.width(), std::max(0, maxWidth)), s.height());
    };
    const int stateWidth = 80;
    fit(courseL, bw - left - stateWidth - 60);
    courseL->move(left, 10);
    fit(teacherL, bw - courseL->geometry().right() - stateWidth);
    teacherL->move(courseL->geometry().right() + 8, courseL->y() + courseL->height() - teacherL->height());
    // The steps must run from left to right, since each reads the geometry set just before it.
    // Icon and state are centred on the time label: with top 40 and a height of 16 the centre is
    // 48, and the 12-point icon starts at 42.
    auto line = [&](UILabel* caption, UILabel* time, UIImageView* icon, UILabel* state, int top) {
        fit(caption, 40);
        caption->move(left, top);
        fit(time, 60);
        time->move(caption->geometry().right() + 8, top);
        const int centre = top + time->height() / 2;
        icon->setGeometry(time->geometry().right() + 10, centre - 6, 12, 12);
        fit(state, bw - icon->geometry().right() - stateWidth - 10);
        state->move(icon->geometry().right() + 6, centre - state->height() / 2);
    };
    line(shangL, shangTextL, shangImgv, shangStateL, courseL->geometry().bottom() + 10);
    // This line hangs from the bottom of the time label above, so it has to be placed second.
    line(xiaL, xiaTextL, xiaImgv, xiaStateL, shangTextL->geometry().bottom() + 6);
    stateBackView->setGeometry(bw - stateWidth - 8, 0, stateWidth, backImgv->height());
    theStateSignL->setGeometry(0, 0, stateWidth, backImgv->height());
}

#include "moc_StuSignTodayMainTableViewCell.cpp"
