/*
 * Shows one of today's lessons as a white-lettered bubble: course and teacher on top, then the
 * begin and end lines, each with a small flag picture and the state of that sign, and the final
 * state at the right. setLesson writes the texts, starts the flag pictures and asks for a layout.
 * layoutSubviews works out every place from the cell width and the text sizes, line by line
 * downwards, so each line depends on the one above it.
 */
#include "coursesign/student/StdTodayCourseCell.h"

#include "coursesign/student/CourseSignResources.h"
#include "sign/SignTexts.h"
#include "sign/StdSignModels.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QFontMetrics>
#include <QUrl>
#include <algorithm>

namespace {
} // namespace

StdTodayCourseCell::StdTodayCourseCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    // Must come before the bubble picture is looked up by name a few lines below.
    CourseSignResources::ensureLoaded();
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    setBackgroundColor(Palette::panel());
    m_bubbleBkg = new UIImageView(contentView());
    m_bubbleBkg->setImage(UIImage::imageNamed(QStringLiteral("stusign_main_qipao")));
    m_bubbleBkg->setContentMode(UIViewContentMode::ScaleToFill);
    // The bubble covers most of the row, so it passes taps on to the cell.
    m_bubbleBkg->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_bubbleBkg->show();
    m_courseNameLabel = ViewUtil::label(m_bubbleBkg, Palette::kFontBody, Qt::white, {}, {.passesTaps = true});
    m_tchNameLabel = ViewUtil::label(m_bubbleBkg, 11, Qt::white, {}, {.passesTaps = true});
    m_beginTimeLabel = ViewUtil::label(m_bubbleBkg, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    m_endTimeLabel = ViewUtil::label(m_bubbleBkg, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    m_firstSignStatus = ViewUtil::label(m_bubbleBkg, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    m_lastSignStatus = ViewUtil::label(m_bubbleBkg, Palette::kFontDetail, Qt::white, {}, {.passesTaps = true});
    m_finalSignStatus = ViewUtil::label(m_bubbleBkg, Palette::kFontBody, Qt::white, {}, {.passesTaps = true});
    m_finalSignStatus->setNumberOfLines(0);
    m_finalSignStatus->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Runs over the addresses of the two members, so that the loop sets the members themselves and
    // not copies of the pointers.
    for (UIImageView** flag : {&m_firstSignFlag, &m_lastSignFlag}) {
        *flag = new UIImageView(m_bubbleBkg);
        (*flag)->setContentMode(UIViewContentMode::ScaleAspectFit);
        (*flag)->setAttribute(Qt::WA_TransparentForMouseEvents);
        (*flag)->show();
    }
}

QString StdTodayCourseCell::finalStatusText(const QString& text, const std::optional<QString>& updName)
{
    // Seven characters or more are cut to five and three dots, so a state of 6 stays whole and one
    // of 7 becomes 8 characters wide. A given updName goes on a second line.
    const QString state = text.size() >= 7 ? QStringLiteral("%1...").arg(text.left(5)) : text;
    return updName ? QStringLiteral("%1\n%2").arg(state, *updName) : state;
}

void StdTodayCourseCell::setFinalStatusText(const QString& text, const std::optional<QString>& updName)
{
    const QString whole = finalStatusText(text, updName);
    NSAttributedString s(whole);
    // The line break divides the two fonts. A state of 3 characters and a name part of 6 make 10
    // in all: the first font covers 0 to 2, the smaller one starts at 4 and covers 10 - 3 - 1 = 6.
    const int stateLength = updName ? int(whole.indexOf(QLatin1Char('\n'))) : int(whole.size());
    s.addFont(Palette::font(Palette::kFontDetail), 0, stateLength);
    if (updName) s.addFont(Palette::font(10), stateLength + 1, int(whole.size()) - stateLength - 1);
    m_finalSignStatus->setAttributedText(s);
    layoutSubviews();
}

void StdTodayCourseCell::loadStateIcon(UIImageView* flag, const std::optional<QString>& url)
{
    // Pictures named by the server come over http(s) only; a relative path is the server's.
    const QUrl given(url.value_or(QString()));
    const QUrl resolved = given.isRelative() ? QUrl(AppConfig::instance().baseUrl()).resolved(given) : given;
    const QString scheme = resolved.scheme().toLower();
    // A missing or empty address also counts as relative and would resolve to the server's base
    // address, so it is tested separately.
    if (!url || url->isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Clears the flag, so that a cell used again does not keep the picture of its former
        // lesson.
        flag->setImage(QPixmap());
        return;
    }
    flag->setImageWithURL(resolved);
}

// Writes every label and both flags on each call, with empty texts for missing values, so nothing
// of a former lesson remains.
void StdTodayCourseCell::setLesson(const StdSignDetailDTO& lesson)
{
    m_courseNameLabel->setText(lesson.courseName.value_or(QString()));
    m_tchNameLabel->setText(lesson.tchName.value_or(QString()));
    m_beginTimeLabel->setText(QStringLiteral("上课时间 %1").arg(SignTexts::clock(lesson.beginTime)));
    m_endTimeLabel->setText(QStringLiteral("下课时间 %1").arg(SignTexts::clock(lesson.endTime)));
    m_firstSignStatus->setText(lesson.firstDealStatusName.value_or(QString()));
    m_lastSignStatus->setText(lesson.lastDealStatusName.value_or(QString()));
    loadStateIcon(m_firstSignFlag, lesson.firstDealStatusUrl);
    loadStateIcon(m_lastSignFlag, lesson.lastDealStatusUrl);
    // A changed state shows who changed it even when the state itself has no name; its first line
    // is then empty.
    if (lesson.updUserName) {
        setFinalStatusText(lesson.signStatusName.value_or(QString()),
                           QStringLiteral("【%1修改】").arg(*lesson.updUserName));
    } else if (lesson.signStatusName) {
        setFinalStatusText(*lesson.signStatusName, std::nullopt);
    } else {
        m_finalSignStatus->setText(QString());
    }
    layoutSubviews();
}

void StdTodayCourseCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    if (!m_bubbleBkg) return;
    // At a cell width of 320 the bubble is 304 wide, the width used in the examples below.
    const int bubbleWidth = int(contentView()->width() * 0.95);
    m_bubbleBkg->setGeometry(0, 20, bubbleWidth, 80);
    const int left = 36;
    auto fit = [](UILabel* l, int maxWidth) {
        const QSize s = l->sizeHint();
        l->resize(std::min(s.width(), std::max(0, maxWidth)), s.height());
    };
    // Each line stands in a box of its font's own line height and the lines are spaced from
    // those boxes; a label is centred on its box, since Chinese glyphs come from a fallback font
    // whose taller line would otherwise push every following line down and the last one onto
    // the bubble's edge.
    const auto lineBox = [](const UILabel* l) { return QFontMetrics(l->font()).height(); };
    // A label taller than its box moves up by half the excess: 20 in a box of 16 starts 2 above
    // it.
    const auto centreOn = [](UILabel* l, int x, int boxTop, int box) { l->move(x, boxTop + (box - l->height()) / 2); };
    // At most 70 percent of the bubble, 212 of 304, so a long course name is cut.
    fit(m_courseNameLabel, int(bubbleWidth * 0.7));
    const int courseTop = 8;
    const int courseBox = lineBox(m_courseNameLabel);
    centreOn(m_courseNameLabel, left, courseTop, courseBox);
    const int courseCentre = courseTop + courseBox / 2;
    // The 90 keeps the final state's column free. A course label 100 wide has right() = 135, so
    // the teacher gets 304 - 135 - 90 = 79, from 138 to 217, just short of 218, where the widest
    // final state begins.
    fit(m_tchNameLabel, bubbleWidth - m_courseNameLabel->geometry().right() - 90);
    m_tchNameLabel->move(m_courseNameLabel->geometry().right() + 1 + 2, courseCentre - m_tchNameLabel->height() / 2);

    // Places one time, flag and state on a common centre line and returns the bottom of its box,
    // from which the next line is spaced.
    auto lineAt = [&](UILabel* time, UIImageView* flag, UILabel* state, int top) {
        fit(time, bubbleWidth);
        const int box = lineBox(time);
        centreOn(time, left, top, box);
        const int centre = top + box / 2;
        // The flag takes its 10 by 10 place even without a picture, so the state text does not
        // shift.
        flag->setGeometry(time->geometry().right() + 1 + 8, centre - 5, 10, 10);
        fit(state, bubbleWidth - flag->geometry().right() - 90);
        state->move(flag->geometry().right() + 1 + 5, centre - state->height() / 2);
        return top + box;
    };
    // With a course box of 18 and time boxes of 15, this line starts at 34 and ends at 49; the
    // next runs from 54 to 69, inside the bubble's 80.
    const int beginBottom = lineAt(m_beginTimeLabel, m_firstSignFlag, m_firstSignStatus, courseTop + courseBox + 8);
    lineAt(m_endTimeLabel, m_lastSignFlag, m_lastSignStatus, beginBottom + 5);

    const QSize finalSize = m_finalSignStatus->sizeHint();
    // At most 70 wide, the limit on which the widths of the teacher and sign states above rely.
    const int finalWidth = std::min(70, finalSize.width());
    // Centred on 40, half the bubble's height: a text of 60 by 30 stands at x 228 and y 25.
    m_finalSignStatus->setGeometry(bubbleWidth - 16 - finalWidth, 40 - finalSize.height() / 2, finalWidth,
                                   finalSize.height());
}

#include "moc_StdTodayCourseCell.cpp"
