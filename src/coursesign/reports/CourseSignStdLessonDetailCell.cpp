/*
 * Places the label lines of a lesson row in a left column, with the state's name on the right, and
 * slides that column sideways when editing starts or ends. CourseSignColumnCell does the layout
 * and the movement; its two subclasses only build their labels and hand them over in m_lines. An
 * animated change goes from setEditing through m_move, whose steps write m_columnLeft and lay the
 * row out again, so layoutSubviews takes the column's edge from that one field. Nothing is placed
 * until a subclass constructor has filled m_lines.
 */
#include "coursesign/reports/CourseSignStdLessonDetailCell.h"

#include "coursesign/reports/CourseSignSummaryCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"

#include <QVariantAnimation>
#include <algorithm>

CourseSignColumnCell::CourseSignColumnCell(UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    statusLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textLight(), QStringLiteral("已签到"), {.passesTaps = true});
    statusLabel->setTextAlignment(Qt::AlignCenter);
    QColor tint = Palette::theme();
    tint.setAlphaF(0.2);
    setMultipleSelectionBackgroundColor(tint);
    m_move = new QVariantAnimation(this);
    m_move->setObjectName(QStringLiteral("columnMove"));
    m_move->setDuration(kMoveMs);
    // Each step needs a full layout, not a move of the labels: the right limit stays put while the
    // left edge travels, so the room for text changes and a long name may wrap differently.
    connect(m_move, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_columnLeft = v.toDouble();
        layoutSubviews();
    });
}

UILabel* CourseSignColumnCell::caption(const QString& text)
{
    return ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), text, {.passesTaps = true});
}

// The edge is kept in m_columnLeft even when nothing is animated, so a later layout pass finds the
// column where editing left it.
void CourseSignColumnCell::setEditing(bool editing, bool animated)
{
    UITableViewCell::setEditing(editing, animated);
    const double target = editing ? kEditingColumnLeft : kColumnLeft;
    // Stopped before the edge is set, or a move still running would overwrite the new value at its
    // next step.
    m_move->stop();
    if (!animated || !UIAnimation::enabled() || m_columnLeft == target) {
        m_columnLeft = target;
        layoutSubviews();
        return;
    }
    // Starts from where the column is now: interrupted at 30 on the way to 54, it goes back from
    // 30 to 18 without a jump, still over the full kMoveMs.
    m_move->setStartValue(m_columnLeft);
    m_move->setEndValue(target);
    m_move->start();
}

void CourseSignColumnCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // The base constructor leaves m_lines empty, so a layout before the subclass has filled it
    // stops here.
    if (!statusLabel || m_lines.isEmpty()) return;
    const QSize status = statusLabel->sizeHint();
    // In a content view 375 wide the state starts at 299 and the lines must end by 289, which
    // leaves them 271 points, or 235 in editing.
    statusLabel->setGeometry(contentView()->width() - 10 - 66, (height() - status.height()) / 2, 66, status.height());
    // Rounds to the nearest whole pixel, as the edge is fractional while it moves: 35.5 gives 36.
    const int left = int(m_columnLeft + 0.5);
    const int right = statusLabel->x() - 10;
    int y = 8;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QList<UILabel*>& line = m_lines.at(i);
        if (line.isEmpty()) continue;
        UILabel* first = line.first();
        if (i == 0) {
            // The name takes as many lines as it needs.
            const int w = std::max(0, right - left);
            // One line as tall as the others; a long name takes the lines it needs.
            const int h = first->sizeHint().width() <= w ? courseSignLineHeight(first)
                                                         : std::max(first->heightForWidth(w), courseSignLineHeight(first));
            first->setGeometry(left, y, w, h);
            y += h;
        } else {
            y = courseSignPlaceLine(first, left, y + 5, right);
        }
        // QRect::right() is the last pixel inside the label, so the +1 makes the next label start
        // right where this one ends.
        for (int j = 1; j < line.size(); ++j) {
            courseSignPlaceLine(line.at(j), line.at(j - 1)->geometry().right() + 1, first->y(), right);
        }
    }
}

CourseSignStdLessonDetailCell::CourseSignStdLessonDetailCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                             QWidget* parent)
    : CourseSignColumnCell(style, reuseIdentifier, parent)
{
    lessonNameLabel = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textLight(), QStringLiteral("高等数学"), {.passesTaps = true});
    // 0 lifts the limit on lines, which lets the name wrap in the height that layoutSubviews gives
    // it.
    lessonNameLabel->setNumberOfLines(0);
    tchNameLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("授课教师：王芳"), {.passesTaps = true});
    locLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("上课地点：第一教学楼"), {.passesTaps = true});
    timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("上课时间：03-02 08:00-09:40"), {.passesTaps = true});
    beginTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("08:00"), {.passesTaps = true});
    endTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("09:40"), {.passesTaps = true});
    // The order here is the order on screen. The two captions have no field of their own and are
    // reached only through this list.
    m_lines = {{lessonNameLabel},
               {tchNameLabel},
               {locLabel},
               {timeLabel},
               {caption(QStringLiteral("上课签到时间：")), beginTimeLabel},
               {caption(QStringLiteral("下课签到时间：")), endTimeLabel}};
}

CourseSignLessonDetailCell::CourseSignLessonDetailCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                       QWidget* parent)
    : CourseSignColumnCell(style, reuseIdentifier, parent)
{
    locLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("上课地点：1D08-509"), {.passesTaps = true});
    timeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("上课时间：03-03 13:00-14:00"), {.passesTaps = true});
    beginTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("13:00"), {.passesTaps = true});
    endTimeLabel = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), QStringLiteral("14:00"), {.passesTaps = true});
    m_lines = {{locLabel},
               {timeLabel},
               {caption(QStringLiteral("上课签到时间：")), beginTimeLabel},
               {caption(QStringLiteral("下课签到时间：")), endTimeLabel}};
}

#include "moc_CourseSignStdLessonDetailCell.cpp"
