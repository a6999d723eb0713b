/*
 * Draws the request row of a student's leave detail in two variants and computes the height each
 * needs. Both hand one shared set of measures to the card base class, which holds the model and
 * lays out the labels. The variant with pictures also keeps a list of paths that feeds the strip
 * and answers taps on it. The static height functions need no cell, and the member ones pass them
 * the cell's own model.
 */
#include "leave/StuCheckAskLeavePageDetailCells.h"
#include "leave/LeaveDisplay.h"

StuCheckAskLeaveRequestCell::StuCheckAskLeaveRequestCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                         QWidget* parent)
    : LeaveRequestCardCell(look(), style, reuseIdentifier, parent)
{
}

const LeaveRequestCardLook& StuCheckAskLeaveRequestCell::look()
{
    // Built on the first call and kept for the program's life, so handing out a reference is
    // sound. valueInset comes to 20 + 15 + 70 + 15 = 120, which leaves the reason 255 on a screen
    // 375 wide.
    static const LeaveRequestCardLook student{
        .cardTop = 5,
        .captionX = 15,
        .captionWidth = 70,
        .valueX = 85,
        .valueInset = 2 * 10 + 15 + 70 + 15,
        .top = 10,
        .lineHeight = kCaptionHeight,
        .gap = 5,
        .dateFormat = LeaveDisplay::kSlashedDate,
    };
    return student;
}

// ---- without pictures

StuCheckAskLeavePageDetailSecondTableViewCell::StuCheckAskLeavePageDetailSecondTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : StuCheckAskLeaveRequestCell(style, reuseIdentifier, parent)
{
    // Qt then delivers no mouse events to this cell or its children; they go to the widget
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double StuCheckAskLeavePageDetailSecondTableViewCell::heighForRowsec(int screenWidth) const
{
    // A cell without a model is measured as an empty request.
    return heightFor(modelOnCell().value_or(StudentAskLeaveApplicationDetail()), screenWidth);
}

double StuCheckAskLeavePageDetailSecondTableViewCell::heightFor(const StudentAskLeaveApplicationDetail& request,
                                                                int screenWidth)
{
    // A reason 60 high gives 60 - 20 + 111 = 151.
    return rowHeight(look(), request, screenWidth, 111);
}

// ---- with pictures

StuCheckAskLeavePageDetailTableViewCell::StuCheckAskLeavePageDetailTableViewCell(UITableViewCellStyle style,
                                                                                 const QString& reuseIdentifier,
                                                                                 QWidget* parent)
    : StuCheckAskLeaveRequestCell(style, reuseIdentifier, parent)
{
    m_collection = new LeavePictureStrip(m_card);
    // The tapped index is looked up in imagsComp, so that list and the strip's paths must stay the
    // same list in the same order.
    m_collection->onTap = [this](int k) {
        if (delegate) delegate->choseShowImgvWithImg(imagsComp.at(k));
    };
}

void StuCheckAskLeavePageDetailTableViewCell::setModelOnCell(const StudentAskLeaveApplicationDetail& model)
{
    imagsComp = LeaveDisplay::picturePaths(model.leaveImages).mid(0, kMaxPictures);
    m_collection->setPaths(imagsComp);
    StuCheckAskLeaveRequestCell::setModelOnCell(model);
}

double StuCheckAskLeavePageDetailTableViewCell::heighForRow(int screenWidth) const
{
    return heightFor(modelOnCell().value_or(StudentAskLeaveApplicationDetail()), screenWidth);
}

double StuCheckAskLeavePageDetailTableViewCell::heightFor(const StudentAskLeaveApplicationDetail& request,
                                                          int screenWidth)
{
    return rowHeight(look(), request, screenWidth, 221);
}

void StuCheckAskLeavePageDetailTableViewCell::layoutSubviews()
{
    // The base pass goes first, because the strip is placed from the card's width and the result
    // of the label layout.
    StuCheckAskLeaveRequestCell::layoutSubviews();
    m_collection->placeIn(m_card->width(), layoutLabels(), contentView()->width());
}

#include "moc_StuCheckAskLeavePageDetailCells.cpp"
