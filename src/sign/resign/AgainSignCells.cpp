/*
 * Builds and lays out the table cells of the staff's re-sign screens. Constructors create the
 * subviews once; layoutSubviews then places them from the content view's current size. A request
 * row gets a bit mask that decides which optional views exist, and later code tests their pointers
 * instead of the mask. A detail row keeps its caption and value pairs in a list that one routine
 * both measures and places. The applicant's row lets that routine run first and then arranges its
 * own views around the result.
 */
#include "sign/resign/AgainSignCells.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/RoundedPanel.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "sign/resign/ReSignStates.h"
#include "sign/resign/ReSignTimeText.h"

namespace {
constexpr int kAsRowNameTop = 10;
constexpr int kAsRowLine = 20;          // one line of a request row
constexpr int kAsRowCaption = 76;       // caption column of a request row
constexpr int kAsAgreeWidth = 60;
constexpr int kAsAgreeHeight = 28;
constexpr int kAsStateWidth = 56;
constexpr int kAsStateHeight = 22;
constexpr int kAsTitleHeight = 36;      // the detail rows' title strip
constexpr int kAsCaptionWidth = 84;     // caption column of a detail row
// Added after each detail line; placeLines takes it off again behind the last one.
constexpr int kAsLineGap = 6;
// Space under the last detail line. It counts in heightForWidth only, as placing the lines does
// not need it.
constexpr int kAsBottom = 12;
// Side of the square portrait. linesLeft adds it to the margin, so a change also moves the
// applicant's lines and narrows their values.
constexpr int kAsPortrait = 60;
} // namespace

// ---- the sort chooser's row ----

CounselorChooseTimeBtnTableViewCell::CounselorChooseTimeBtnTableViewCell(UITableViewCellStyle style,
                                                                         const QString& reuseIdentifier,
                                                                         QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Palette::panel());
    m_chooseTitleL = ViewUtil::label(m_backView, Palette::kFontDetail, Palette::textDark());
}

void CounselorChooseTimeBtnTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    // A white strip standing on the grey ground.
    ViewUtil::setBackgroundColor(contentView(), Palette::panelSeparator());
    ViewUtil::setBackgroundColor(m_backView, Palette::panel());
    const int w = contentView()->width();
    const int h = contentView()->height();
    // One unit stays free at the bottom, where the grey ground shows through as the hairline
    // between rows: a row 36 high has a strip of 35. qMax keeps the size from going negative while
    // the cell has no height yet.
    m_backView->setGeometry(0, 0, w, qMax(0, h - 1));
    m_chooseTitleL->setGeometry(Palette::kMargin, 0, qMax(0, w - 2 * Palette::kMargin), qMax(0, h - 1));
}

// ---- the request rows ----

AgainSignRowCell::AgainSignRowCell(int parts, const QString& timeCaption, UITableViewCellStyle style,
                                   const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    QWidget* c = contentView();
    m_personNameL = ViewUtil::label(c, Palette::kFontBody, Palette::textDark());
    m_classNameL = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight());
    m_timeLabel = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight(), timeCaption);
    m_timeTextL = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight());
    m_stateSignLabel = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight(), QStringLiteral("申请时状态:"));
    m_stateSignTextL = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight());
    // The bits combine: CourseLine | AgreeButton is 3 and creates both parts. The views of a
    // missing bit stay null, which layoutSubviews and setTheChulistate rely on.
    if (parts & CourseLine) {
        m_courseLabel = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight(), QStringLiteral("课程名称:"));
        m_courseTextL = ViewUtil::label(c, Palette::kFontDetail, Palette::textLight());
    }
    if (parts & AgreeButton) {
        m_agreeBtn = new UIButton(QStringLiteral("同意"), c);
        m_agreeBtn->setTitleColor(Qt::white);
        m_agreeBtn->setTitleFont(Palette::font(Palette::kFontDetail));
        m_agreeBtn->setBackgroundColor(Palette::theme());
        m_agreeBtn->setCornerRadius(Palette::kButtonRadius);
        // The tap goes through clickedAgreeBtn, which asks for the delegate at that moment, so a
        // delegate set or destroyed after construction is taken into account.
        m_agreeBtn->addTarget(this, [this](UIButton* b) { clickedAgreeBtn(b); });
    }
    if (parts & HandlingState) {
        m_chuStatebackView = new RoundedPanel(Palette::background(), Palette::kButtonRadius, c);
        // A child of the rounded panel, not of the content view, so layoutSubviews places it at
        // 0,0 in the panel's own coordinates.
        m_chuStateL = ViewUtil::label(m_chuStatebackView, Palette::kFontDetail, Palette::textLight());
        m_chuStateL->setTextAlignment(Qt::AlignCenter);
    }
}

ButtonAgreeSignDelegate* AgainSignRowCell::delegate() const
{
    // A null guard means "gone" only if the delegate was a QObject. Another kind of delegate is
    // returned as stored, so its owner must call setDelegate(nullptr) before destroying it.
    return m_delegateIsObject && !m_delegateGuard ? nullptr : m_delegate;
}

void AgainSignRowCell::setDelegate(ButtonAgreeSignDelegate* delegate)
{
    m_delegate = delegate;
    // The cross cast finds out whether the delegate is a QObject too, since only then can QPointer
    // notice its destruction. The flag keeps the answer, because a null guard alone could mean a
    // plain object or a destroyed one. A null delegate clears all three fields.
    m_delegateGuard = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateGuard != nullptr;
}

void AgainSignRowCell::getTheTimeOnCellWithBeginTime(const std::optional<QString>& begin,
                                                     const std::optional<QString>& end)
{
    m_timeTextL->setText(ReSignTimeText::rowLine(begin, end));
}

void AgainSignRowCell::setTheChulistate(std::optional<qint64> code)
{
    // Rows built without HandlingState have no such label, and the call does nothing for them.
    if (!m_chuStateL) return;
    const ReSignStates::Look look = ReSignStates::staffHandling(code);
    m_chuStateL->setText(look.text);
    m_chuStateL->setTextColor(look.color);
}

void AgainSignRowCell::clickedAgreeBtn(UIButton* button)
{
    // Without a living delegate the tap has no effect.
    if (ButtonAgreeSignDelegate* d = delegate()) d->chooseAgreeCell(button);
}

void AgainSignRowCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int m = Palette::kMargin;
    // The right-hand column is as wide as the button or, without one, the state. Both are placed
    // at the same right edge, so a row should ask for only one of them.
    const int side = m_agreeBtn ? kAsAgreeWidth : m_chuStatebackView ? kAsStateWidth : 0;
    // The gap of 8 counts only if there is a right-hand column: in a cell 320 wide with an agree
    // button the text ends at 320 - 68 = 252 less the margin, without a column at 320 less the
    // margin.
    const int textRight = w - m - (side ? side + 8 : 0);
    const int nameWidth = qMax(0, (textRight - m) / 2);
    m_personNameL->setGeometry(m, kAsRowNameTop, nameWidth, 22);
    m_classNameL->setGeometry(m + nameWidth + 8, kAsRowNameTop + 2, qMax(0, textRight - m - nameWidth - 8), kAsRowLine);
    int y = kAsRowNameTop + 26;
    // Captures y by reference, so each placed line moves the next one down. A missing caption
    // returns before that and leaves no hole: with a course the lines stand at 36, 56 and 76,
    // without one at 36 and 56. Testing the caption is enough, as caption and value are created
    // together.
    const auto line = [&](UILabel* caption, UILabel* value) {
        if (!caption) return;
        caption->setGeometry(m, y, kAsRowCaption, kAsRowLine);
        value->setGeometry(m + kAsRowCaption, y, qMax(0, textRight - m - kAsRowCaption), kAsRowLine);
        y += kAsRowLine;
    };
    line(m_courseLabel, m_courseTextL);
    line(m_timeLabel, m_timeTextL);
    line(m_stateSignLabel, m_stateSignTextL);
    if (m_agreeBtn) m_agreeBtn->setGeometry(w - m - kAsAgreeWidth, (h - kAsAgreeHeight) / 2, kAsAgreeWidth, kAsAgreeHeight);
    if (m_chuStatebackView) {
        m_chuStatebackView->setGeometry(w - m - kAsStateWidth, (h - kAsStateHeight) / 2, kAsStateWidth, kAsStateHeight);
        m_chuStateL->setGeometry(0, 0, kAsStateWidth, kAsStateHeight);
    }
}

// ---- the detail rows ----

AgainSignDetailCell::AgainSignDetailCell(const QString& title, UITableViewCellStyle style,
                                         const QString& reuseIdentifier, QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_curtentTitleL = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight(), title);
    m_lineBackView = ViewUtil::panel(contentView(), Palette::separator());
}

AgainSignDetailCell::Line AgainSignDetailCell::addLine(const QString& caption, const QColor& captionColor,
                                                       const QColor& valueColor)
{
    Line l;
    l.caption = ViewUtil::label(contentView(), Palette::kFontDetail, captionColor, caption);
    l.value = ViewUtil::label(contentView(), Palette::kFontDetail, valueColor);
    // Zero lifts the limit on lines, so a long value wraps and its heightForWidth grows, which
    // placeLines turns into a taller line.
    l.value->setNumberOfLines(0);
    m_lines.append(l);
    // The copy points to the same labels as the entry in m_lines, so a subclass can set texts
    // through it and the layout sees them.
    return l;
}

int AgainSignDetailCell::linesLeft() const { return Palette::kMargin; }

int AgainSignDetailCell::linesTop() const { return kAsTitleHeight + 10; }

// With apply false it only measures, so heightForWidth and layoutSubviews share the same
// arithmetic. For the handling row with two one-line values y runs 46, 72, 98; less the last gap
// that returns 92, and heightForWidth adds 12 to make 104.
int AgainSignDetailCell::placeLines(int width, bool apply) const
{
    const int left = linesLeft();
    const int valueLeft = left + kAsCaptionWidth;
    // What remains right of the caption column, but at least 40, so values still have a width to
    // wrap at when the cell is very narrow or not yet sized.
    const int valueWidth = qMax(40, width - valueLeft - Palette::kMargin);
    int y = linesTop();
    for (const Line& l : m_lines) {
        // An empty or short value still takes a full line, so the next caption cannot run into
        // this one.
        const int valueHeight = qMax(kAsRowLine, l.value->heightForWidth(valueWidth));
        if (apply) {
            l.caption->setGeometry(left, y, kAsCaptionWidth, kAsRowLine);
            l.value->setGeometry(valueLeft, y + 1, valueWidth, valueHeight);
        }
        y += valueHeight + kAsLineGap;
    }
    return y - kAsLineGap;
}

void AgainSignDetailCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    m_curtentTitleL->setGeometry(Palette::kMargin, 0, qMax(0, w - 2 * Palette::kMargin), kAsTitleHeight);
    m_lineBackView->setGeometry(Palette::kMargin, kAsTitleHeight, qMax(0, w - 2 * Palette::kMargin), 1);
    placeLines(w, true);
}

int AgainSignDetailCell::heightForWidth(int width) const
{
    return placeLines(width, false) + kAsBottom;
}

// ---- the applicant ----

AgainSignApplicationPersonTableViewCell::AgainSignApplicationPersonTableViewCell(UITableViewCellStyle style,
                                                                                 const QString& reuseIdentifier,
                                                                                 QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("申请人"), style, reuseIdentifier, parent)
{
    // Stands before imageNamed so that the shell's resources are there when the placeholder is
    // looked up.
    ShellResources::ensureLoaded();
    m_perImgv = new UIImageView(UIImage::imageNamed(QStringLiteral("PlaceHolder")), contentView());
    m_perImgv->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_perImgv->setCornerRadius(Palette::kButtonRadius);
    m_personNameL = ViewUtil::label(contentView(), Palette::kFontBody, Palette::textDark());
    m_classNameL = ViewUtil::label(contentView(), Palette::kFontDetail, Palette::textLight());
    m_phone = addLine(QStringLiteral("联系电话:"), Palette::textLight(), Palette::textLight());
    m_stuNum = addLine(QStringLiteral("学号:"), Palette::textLight(), Palette::textLight());
}

int AgainSignApplicationPersonTableViewCell::linesLeft() const { return Palette::kMargin + kAsPortrait + 12; }

void AgainSignApplicationPersonTableViewCell::layoutSubviews()
{
    // Must run first: it puts the lines back at their base positions, from which the loop below
    // moves them. Without it each further layout would push them down by another 24.
    AgainSignDetailCell::layoutSubviews();
    const int w = contentView()->width();
    const int left = linesLeft();
    m_perImgv->setGeometry(Palette::kMargin, kAsTitleHeight + 10, kAsPortrait, kAsPortrait);
    // Name and class above the two lines, which move down to make room.
    const int nameWidth = qMax(0, (w - left - Palette::kMargin) / 2);
    m_personNameL->setGeometry(left, kAsTitleHeight + 8, nameWidth, 22);
    m_classNameL->setGeometry(left + nameWidth, kAsTitleHeight + 9, qMax(0, w - left - nameWidth - Palette::kMargin), 20);
    const int shift = 24;
    for (const Line& l : {m_phone, m_stuNum}) {
        l.caption->move(l.caption->x(), l.caption->y() + shift);
        l.value->move(l.value->x(), l.value->y() + shift);
    }
}

// ---- the handling ----

AgainSignApplicationReSignStateTableViewCell::AgainSignApplicationReSignStateTableViewCell(
    UITableViewCellStyle style, const QString& reuseIdentifier, QWidget* parent)
    : AgainSignDetailCell(QStringLiteral("处理状态"), style, reuseIdentifier, parent)
{
    // The order of these two calls is the order on screen. This value is filled from outside
    // through chuStateTextL, the time below by getTheTimeOnCellWithDealTime.
    m_state = addLine(QStringLiteral("处理结果:"), Palette::textDark(), Palette::textDark());
    m_time = addLine(QStringLiteral("处理时间:"), Palette::textLight(), Palette::textLight());
}

void AgainSignApplicationReSignStateTableViewCell::getTheTimeOnCellWithDealTime(const std::optional<QString>& dealTime)
{
    m_time.value->setText(ReSignTimeText::moment(dealTime));
}

#include "moc_AgainSignCells.cpp"
