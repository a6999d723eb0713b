/*
 * Turns a StdRegWholeInfo into display strings and lays them out in table cells. setRecord stores
 * the record and reloads the table; the table then asks for cells, and each cell formats m_record
 * anew through RegRecordTexts::of and takes the lines of its own section. The cells therefore
 * follow m_record and m_fourthTitle only after a reloadData, which both setters call. Row heights
 * are not computed here: they come from the layouts inside the cells.
 */
#include "enrollment/registration/RegRecordCardsView.h"

#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QTime>
#include <QVBoxLayout>

namespace {
const QString kNil = QStringLiteral("未填写");
constexpr int kCardInsetX = 18;
constexpr int kCardInsetY = 3;
constexpr int kLabelInset = 10;

// White card with rounded corners and a faint border.
class RegCardFrame : public QWidget {
public:
    explicit RegCardFrame(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor border = Palette::textLight();
        border.setAlphaF(0.4);
        p.setPen(QPen(border, 0.5));
        p.setBrush(Palette::panel());
        // The 0.5 pen is centred on its path, so the rectangle is pulled in by 0.25, half the pen
        // width, on each side; without this the outer half of the border would be cut off at the
        // widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
    }
};

// Card texts stand at the top left of their place; a value may wrap.
const LabelTraits kCardText{.alignment = Qt::AlignLeft | Qt::AlignTop};
const LabelTraits kWrappedCardText{.wraps = true, .alignment = Qt::AlignLeft | Qt::AlignTop};

// A fixed caption with its value beside it: the caption keeps its width, the value wraps in
// what is left and pushes the lines below it down.
QHBoxLayout* captionRow(const QString& caption, const QString& value, QWidget* parent)
{
    // Created without a parent, because the caller's addLayout takes the row over; the labels get
    // the card as their parent directly.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    UILabel* c = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), caption, kCardText);
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UILabel* v = ViewUtil::label(parent, Palette::kFontDetail, Palette::textLight(), value, kWrappedCardText);
    // Top alignment keeps the caption level with the value's first line when the value wraps to
    // several.
    row->addWidget(c, 0, Qt::AlignTop);
    row->addWidget(v, 1);
    return row;
}

// A cell with one empty card, which cellForRowAtIndexPath fills by giving it a layout. The outer
// layout carries the height of the card's content up to the cell, and the automatic row height
// depends on that.
class RegRecordCardCell : public UITableViewCell {
public:
    RegRecordCardCell() : UITableViewCell(UITableViewCellStyle::Default, QString())
    {
        // The same colour as the table's background, so the margins around the card read as gaps
        // between cards.
        setBackgroundColor(Palette::background());
        setSelectionStyle(UITableViewCellSelectionStyle::None);
        auto* outer = new QVBoxLayout(contentView());
        outer->setContentsMargins(kCardInsetX, kCardInsetY, kCardInsetX, kCardInsetY);
        outer->setSpacing(0);
        card = new RegCardFrame(contentView());
        outer->addWidget(card);
    }
    QWidget* card = nullptr;
};
} // namespace

// ---- texts

QString RegRecordCardsView::processNil(const std::optional<QString>& text)
{
    return text ? *text : kNil;
}

QDate RegRecordCardsView::birthDate(const std::optional<QString>& text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    if (!text) return {};
    const QRegularExpressionMatch m = pattern.match(*text);
    if (!m.hasMatch()) return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern checks only the shape, so ranges are checked here. "2003-02-30 08:00:00" matches
    // but is no real date, and "2003-02-28 24:00:00" has a good date with an impossible hour; both
    // give an invalid QDate.
    return date.isValid() && time.isValid() ? date : QDate();
}

// The time is dropped only after birthDate has accepted the whole text: "2003-09-01 08:30:00"
// gives "2003-09-01", while a bare "2003-09-01" gives an empty text because the pattern demands a
// time.
QString RegRecordCardsView::processBirth(const std::optional<QString>& text)
{
    const QDate date = birthDate(text);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// The order must match the section numbers in the switch of cellForRowAtIndexPath; a title moved
// here would head another section's card.
QStringList RegRecordCardsView::sectionTitles(const QString& fourthTitle)
{
    return {QStringLiteral("基本信息"), QStringLiteral("联系方式"), QStringLiteral("家庭信息"), fourthTitle};
}

RegRecordTexts RegRecordTexts::of(const StdRegWholeInfo& r)
{
    using V = RegRecordCardsView;
    RegRecordTexts t;
    t.name = r.stdName.value_or(QString());
    // Empty for an absent and for an unreadable birthday alike, so both end up as "未填写生日" in the
    // summary.
    const QString birth = V::processBirth(r.birthday);
    // One arg call with four values fills the places in a single pass, so a value that itself
    // contains "%2" stays as it is; chained calls would substitute into it. A record with only the
    // sex "女" gives "女 | 未填写民族 | 未填写生日 | 未填写政治面貌".
    t.summary = QStringLiteral("%1 | %2 | %3 | %4")
                    .arg(r.sexName.value_or(QStringLiteral("未填写性别")), r.nationName.value_or(QStringLiteral("未填写民族")),
                         birth.isEmpty() ? QStringLiteral("未填写生日") : birth,
                         r.politicalStatusName.value_or(QStringLiteral("未填写政治面貌")));
    t.domicile = QStringLiteral("户籍：%1").arg(V::processNil(r.domicileDistName));
    // userId is a number and cannot go through processNil, so its absent case is handled in place.
    t.contact = {QStringLiteral("Tarnelo号：%1").arg(r.userId ? QString::number(*r.userId) : kNil),
                 QStringLiteral("手机号：%1").arg(V::processNil(r.tel)),
                 QStringLiteral("微信号：%1").arg(V::processNil(r.weChat)),
                 QStringLiteral("企鹅号：%1").arg(V::processNil(r.qq))};
    t.familyAddress = QStringLiteral("家庭住址：%1").arg(V::processNil(r.familyAddress));
    t.fatherName = QStringLiteral("父亲姓名：%1").arg(V::processNil(r.fatherName));
    t.fatherTel = QStringLiteral("联系电话：%1").arg(V::processNil(r.fatherTel));
    // No caption here, unlike the name and phone lines: captionRow sets it in a label of its own,
    // so that a long value wraps under itself and not under the caption.
    t.fatherJob = V::processNil(r.fatherJob);
    t.fatherAddr = V::processNil(r.fatherAddr);
    t.motherName = QStringLiteral("母亲姓名：%1").arg(V::processNil(r.motherName));
    t.motherTel = QStringLiteral("联系电话：%1").arg(V::processNil(r.motherTel));
    t.motherJob = V::processNil(r.motherJob);
    t.motherAddr = V::processNil(r.motherAddr);
    // An absent flag counts as 0, so a missing value reads "否" just like an explicit no; a value
    // other than 0 reads "是".
    const auto yesNo = [](const std::optional<qint64>& v) { return v.value_or(0) != 0 ? QStringLiteral("是") : QStringLiteral("否"); };
    t.registration = {QStringLiteral("是否报到：%1").arg(yesNo(r.isReg)), QStringLiteral("是否缴费：%1").arg(yesNo(r.isFee)),
                      QStringLiteral("选择宿舍：%1").arg(r.dormAddress.value_or(QStringLiteral("未选择宿舍")))};
    return t;
}

// ---- the view

RegRecordCardsView::RegRecordCardsView(QWidget* parent) : QWidget(parent)
{
    ShellResources::ensureLoaded();
    m_tableView = new UITableView(UITableViewStyle::Grouped, this);
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    // A starting guess for rows not yet measured; heightForRowAtIndexPath also answers
    // UITableViewAutomaticDimension, so the cell's layout has the last word.
    m_tableView->setEstimatedRowHeight(96);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(rect());
}

void RegRecordCardsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The table is in no layout, so it follows the size of this widget only through this call.
    m_tableView->setGeometry(rect());
}

void RegRecordCardsView::setRecord(const StdRegWholeInfo& record)
{
    // Kept by value, so later changes to the caller's record do not reach the cards until
    // setRecord is called again.
    m_record = record;
    m_tableView->reloadData();
}

void RegRecordCardsView::setFourthTitle(const QString& title)
{
    m_fourthTitle = title;
    // This may run before the first setRecord; the cells are then made from a default-built
    // m_record, whose absent values show their "未填写" texts.
    m_tableView->reloadData();
}

QWidget* RegRecordCardsView::viewForHeaderInSection(UITableView* tableView, int section)
{
    auto* header = ViewUtil::panel(nullptr, Palette::background());
    header->resize(tableView->width(), int(kHeaderHeight));
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(18, 0, 0, 0);
    // value() gives an empty title for a section outside 0 to 3, where plain indexing would be out
    // of range.
    UILabel* title = ViewUtil::label(header, Palette::kFontBody, Palette::textLight(),
                                     sectionTitles(m_fourthTitle).value(section), kCardText);
    // Replaces the top alignment that came with kCardText, so that the title sits in the middle of
    // the header's height.
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(title, 0, Qt::AlignVCenter);
    return header;
}

UITableViewCell* RegRecordCardsView::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    auto* cell = new RegRecordCardCell;
    QWidget* card = cell->card;
    const RegRecordTexts t = RegRecordTexts::of(m_record);
    // The card arrives without a layout, and each branch must install exactly one on it; labels
    // are created with the card as parent and then placed in that layout.
    switch (indexPath.section) {
    case 0: {
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(kLabelInset, 0, kLabelInset, 0);
        row->setSpacing(15);
        auto* photo = new UIImageView(card);
        photo->setObjectName(QStringLiteral("regPhoto"));
        photo->setFixedSize(kPhotoSide, kPhotoSide);
        photo->setCornerRadius(4);
        photo->setContentMode(UIViewContentMode::ScaleAspectFill);
        const QPixmap placeholder = UIImage::imageNamed(QStringLiteral("PlaceHolder"));
        // The loader fetches only http(s) and server-relative addresses; anything else keeps
        // the placeholder.
        if (m_record.photoUrl && !m_record.photoUrl->isEmpty()) {
            photo->setImageWithURL(QUrl(*m_record.photoUrl), placeholder);
        } else {
            photo->setImage(placeholder);
        }
        row->addWidget(photo, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        // The first card's vertical padding comes from this column, since the row around it has
        // none; the photo is centred against the result.
        texts->setContentsMargins(0, 18, 0, 18);
        texts->setSpacing(5);
        texts->addWidget(ViewUtil::label(card, Palette::kFontBody, Palette::textMedium(), t.name, kWrappedCardText));
        texts->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(),
                                         t.summary, kWrappedCardText));
        texts->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(),
                                         t.domicile, kWrappedCardText));
        row->addLayout(texts, 1);
        break;
    }
    case 1: {
        auto* col = new QVBoxLayout(card);
        col->setContentsMargins(kLabelInset, 8, kLabelInset, 8);
        col->setSpacing(6);
        for (const QString& line : t.contact) {
            col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), line, kCardText));
        }
        break;
    }
    case 2: {
        auto* col = new QVBoxLayout(card);
        col->setContentsMargins(kLabelInset, 8, kLabelInset, 8);
        col->setSpacing(6);
        col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(),
                                       t.familyAddress, kWrappedCardText));
        col->addSpacing(14);   // 20 in all before each parent's group
        col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), t.fatherName, kCardText));
        col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), t.fatherTel, kCardText));
        col->addLayout(captionRow(QStringLiteral("工作单位："), t.fatherJob, card));
        col->addLayout(captionRow(QStringLiteral("联系地址："), t.fatherAddr, card));
        // The column's own spacing of 6 is added to these 14, which makes up the 20.
        col->addSpacing(14);
        col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), t.motherName, kCardText));
        col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), t.motherTel, kCardText));
        col->addLayout(captionRow(QStringLiteral("工作单位："), t.motherJob, card));
        col->addLayout(captionRow(QStringLiteral("联系地址："), t.motherAddr, card));
        break;
    }
    // With four sections this is section 3. Written as the default, it also leaves no section
    // number with an empty card.
    default: {
        auto* col = new QVBoxLayout(card);
        col->setContentsMargins(kLabelInset, 8, kLabelInset, 8);
        col->setSpacing(6);
        for (const QString& line : t.registration) {
            col->addWidget(ViewUtil::label(card, Palette::kFontDetail, Palette::textLight(), line, kCardText));
        }
        break;
    }
    }
    return cell;
}

#include "moc_RegRecordCardsView.cpp"
