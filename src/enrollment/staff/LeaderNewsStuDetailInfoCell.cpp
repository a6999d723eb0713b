/*
 * Lays out and fills the row of one new student: name over number at the left, step state at the
 * right. setStudent() writes the texts, takes the state's text and colour from the NewStudentStep
 * it is given, and then lays the row out again, because the column widths follow the length of the
 * texts.
 */
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"

#include "enrollment/staff/NewStudentStep.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"

LeaderNewsStuDetailInfoCell::LeaderNewsStuDetailInfoCell(UITableViewCellStyle style, const QString& id, QWidget* parent)
    : UITableViewCell(style, id, parent)
{
    personLabel = ViewUtil::label(contentView(), 15, Palette::textDark());
    stdNumLabel = ViewUtil::label(contentView(), 13, Palette::textLight());
    // Its colour is the student's state.
    stateLabel = ViewUtil::label(contentView(), 13, Palette::textLight(), {},
                                 {.alignment = Qt::AlignRight | Qt::AlignVCenter});
    stateImgv = new UIImageView(contentView());
    stateImgv->hide();
    resize(375, kRowHeight);
    layoutSubviews();
}

void LeaderNewsStuDetailInfoCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int left = 18;
    // The name and the number take what they need, up to half the row; the state (a berth
    // address can be long) takes the rest at the right.
    const int needed = qMax(personLabel->sizeHint().width(), stdNumLabel->sizeHint().width());
    // The inner qMax keeps the upper bound from going below 0, which qBound requires. At a content
    // width of 375 the bound is 178: texts that need 90 get 90, and the state gets 375 - 18 - 90 -
    // 16 - 8 = 243, starting at x = 124, 16 after the texts.
    const int textWidth = qBound(0, needed, qMax(0, (w - left) / 2));
    const int stateWidth = qMax(0, w - left - textWidth - 16 - 8);
    // Both lines are placed from the row's middle: at a height of 70 the name spans 11 to 33 and
    // the number 39 to 57.
    personLabel->setGeometry(left, h / 2 - 24, textWidth, 22);
    stdNumLabel->setGeometry(left, h / 2 + 4, textWidth, 18);
    stateLabel->setGeometry(w - stateWidth - 8, 0, stateWidth, h);
    stateImgv->setGeometry(w - 8 - 20, (h - 20) / 2, 20, 20);
}

void LeaderNewsStuDetailInfoCell::setStudent(const RegStdInfo& student, const NewStudentStep& step)
{
    personLabel->setText(student.stdName.value_or(QString()));
    stdNumLabel->setText(QStringLiteral("学号:%1").arg(student.stdCd.value_or(QString())));
    stateImgv->hide();
    setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    stateLabel->setTextColor(step.stateColor(student));
    stateLabel->setText(step.stateText(student));
    // Has to follow the setText calls, since layoutSubviews() measures the size hints of the new
    // name and number.
    layoutSubviews();
}

#include "moc_LeaderNewsStuDetailInfoCell.cpp"
