/*
 * Runs the form on which a student applies for leave: type, begin, end, reason and pictures. A
 * tapped row opens one shared wheel sheet, and m_pickerKindType decides which lists the wheel
 * reads and which fields a confirmation writes. Dates are held as list texts, as shown text and as
 * server text, and the three change together. A pick of pictures is loaded, encoded and uploaded
 * in turn, with m_pickGeneration telling a newer pick from an older one. Submitting waits until
 * m_uploading and m_submitting are both clear, then checks the two times and saves.
 */
#include "leave/StuPressentAsKPageViewController.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ScreenSave.h"
#include "foundation/time/AppClock.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/editors/EditorTextLimiter.h"
#include "leave/LeaveDisplay.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIScrollView.h"
#include "session/service/WholeUserInfoService.h"

#include <QDate>
#include <QDateTime>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace {
const QString kFormCell = QStringLiteral("StuPressentAskLeavePageTableViewCell");
const QString kStripTile = QStringLiteral("StuPressentPictureCollectionViewCell");
const QString kMorning = QStringLiteral("上午");
const QString kAfternoon = QStringLiteral("下午");
const QString kPersonalLeave = QStringLiteral("事假");
const QString kShownDate = QStringLiteral("yyyy年MM月dd日");
constexpr int kTableHeight = 150;
// Type, begin and end take 3 * 44 = 132 of the table's 150, which leaves 18 of bare background for
// the tap that closes the sheet.
constexpr int kFormRowHeight = 44;
constexpr int kBoxHeight = 150;
constexpr int kStripY = 350;
constexpr int kStripHeight = 128;
constexpr int kSheetBarHeight = 44;
constexpr int kSheetPickerHeight = WheelPickerView::kDefaultHeight;

// The wheel lists and the stored month and day must share this form, because rows are found by
// comparing text: "3" would not match "03".
QString twoDigits(int n) { return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n); }

// The pictures of one pick as they load, each in its place in the pick, joined when all came:
// they load side by side on the pool and may arrive in any order, while the strip and the
// upload keep the order the student picked them in.
struct PickJoin {
    // Answers still awaited. Failed pictures count down too, otherwise the join would not finish.
    int remaining = 0;
    bool anyNull = false;
    // Sized to the pick before loading starts, so that an answer can be written at its own index
    // whatever came before it.
    QList<QImage> images;
};

// The JPEG data of a pick's pictures, in list order, joined when all are encoded.
struct EncodeJoin {
    int remaining = 0;
    QList<QByteArray> data;
};
} // namespace

StuPressentAsKPageViewController::StuPressentAsKPageViewController(QObject* parent) : UIViewController(parent) {}

StuPressentAsKPageViewController::~StuPressentAsKPageViewController() = default;

// ---- rules

int StuPressentAsKPageViewController::getTheCurDaysFromMoon(const QString& moon, const QString& year)
{
    // Months are matched as two-digit text, and whatever is in neither list is counted as
    // February.
    static const QStringList longMonths{"01", "03", "05", "07", "08", "10", "12"};
    static const QStringList shortMonths{"04", "06", "09", "11"};
    if (longMonths.contains(moon)) return 31;
    if (shortMonths.contains(moon)) return 30;
    const int y = year.toInt();
    // 2024 and 2000 give 29 days, 2023 and 1900 give 28.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return leap ? 29 : 28;
}

QString StuPressentAsKPageViewController::getTheStrToSeverWithYear(const QString& year, const QString& moon,
                                                                   const QString& day, const QString& noon,
                                                                   const QString& state)
{
    // The day is split at 12:30. A begin is the start of its half and an end is the close of it,
    // so morning to morning on one day runs from 00:00:00 to 12:30:00, and afternoon to afternoon
    // from 12:30:00 to 23:59:59. Any noon text other than the morning one counts as afternoon, and
    // any state other than "B" as an end.
    const bool morning = noon == kMorning;
    QString time;
    if (state == QLatin1String("B")) {
        time = morning ? QStringLiteral("00:00:00") : QStringLiteral("12:30:00");
    } else {
        time = morning ? QStringLiteral("12:30:00") : QStringLiteral("23:59:59");
    }
    return QStringLiteral("%1-%2-%3 %4").arg(year, moon, day, time);
}

QString StuPressentAsKPageViewController::getTheTingStateWithString(const QString& type)
{
    // The result must be numeric text, because the save turns it into an integer.
    return type == kPersonalLeave ? QStringLiteral("1") : QStringLiteral("2");
}

QStringList StuPressentAsKPageViewController::dayTexts(int days)
{
    QStringList list;
    // Day d stands at row d - 1, which is what lets a row index be clamped when a month gets
    // shorter.
    for (int d = 1; d <= days; ++d) list << twoDigits(d);
    return list;
}

// The sheet does not exist before viewDidLoad, hence the null check.
bool StuPressentAsKPageViewController::isPickerShown() const { return m_sheet && !m_sheet->isHidden(); }

bool StuPressentAsKPageViewController::isKeyboardBarShown() const
{
    return m_keyboardBar && !m_keyboardBar->isHidden();
}

// ---- building

void StuPressentAsKPageViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());
    setTitle(QStringLiteral("提交申请"));
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(
        new UIBarButtonItem(QStringLiteral("提交"), [this] { clickRightButWarningToSever(); }));

    // Picker lists.
    const QDate today = AppClock::today();
    const int year = today.year();
    // The year wheel offers this year first and last year second, so the default year is row 0.
    m_arrayYearsBegin = {QString::number(year), QString::number(year - 1)};
    m_arrayYearsEnd = m_arrayYearsBegin;
    for (int m = 1; m <= 12; ++m) m_arrayMoonsBegin << twoDigits(m);
    m_arrayMoonsEnd = m_arrayMoonsBegin;
    m_arrayDaysBegin = dayTexts(31);   // until a month is chosen
    m_arrayDaysEnd = m_arrayDaysBegin;
    m_arrayNoonBegin = {kMorning, kAfternoon};
    m_arrayNoonEnd = m_arrayNoonBegin;
    m_arrayReasonState = {kPersonalLeave, QStringLiteral("病假")};

    // Defaults: a personal leave for the whole of today, no reason given.
    m_strReasonState = kPersonalLeave;
    m_transReasonStrState = QStringLiteral("1");
    // The parts are kept in the same text form as the lists, so that opening a wheel can find
    // their rows.
    m_strYearBegin = m_strYearEnd = QString::number(year);
    m_strMoonBegin = m_strMoonEnd = twoDigits(today.month());
    m_strDayBegin = m_strDayEnd = twoDigits(today.day());
    m_strNoonBegin = kMorning;
    m_strNoonEnd = kAfternoon;
    // Same form as a confirmed wheel writes, for example 2024年03月05日上午.
    m_strTimeBegin = today.toString(kShownDate) + kMorning;
    m_strTimeEnd = today.toString(kShownDate) + kAfternoon;
    // These equal what getTheStrToSeverWithYear gives for a morning begin and an afternoon end, so
    // the form can be submitted without opening a wheel.
    m_transStrTimeBegin = today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    m_transStrTimeEnd = today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    m_transStrContentAsk = QStringLiteral("无");
    // The views must exist before layoutViews places them and before the table is reloaded;
    // layoutViews returns at once while there is no scroll view.
    buildScrollContent();
    buildPickerSheet();
    m_sheet->hide();
    // The filter catches presses on the table outside its rows, which the row selection callback
    // does not report.
    m_tableView->installEventFilter(this);
    layoutViews();
    m_tableView->reloadData();
}

void StuPressentAsKPageViewController::buildScrollContent()
{
    m_scrollView = new UIScrollView(view());
    m_scrollView->setBounces(false);
    m_scrollView->setBackgroundColor(Palette::panelSeparator());
    m_scrollView->show();
    QWidget* content = m_scrollView->contentView();

    m_tableView = ScreenTable::make(content, UITableViewStyle::Plain, this, this);
    m_tableView->setBounces(false);
    m_tableView->setScrollEnabled(false);
    m_tableView->registerClass<StuPressentAskLeavePageTableViewCell>(kFormCell);

    m_reasonBox = ViewUtil::panel(content, Qt::white);
    m_textView = new QPlainTextEdit(m_reasonBox);
    m_textView->setFont(UIFont::systemFontOfSize(15));
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; }")
                                  .arg(Palette::panelSeparator().name(), Palette::textDark().name()));
    // The filter watches for the box gaining focus, which is what brings up the bar with the
    // button that ends editing.
    m_textView->installEventFilter(this);
    m_counterL = new UILabel(QString::number(kInputMaxLength), m_reasonBox);
    m_counterL->setFont(UIFont::systemFontOfSize(15));
    m_counterL->setTextColor(Palette::textLight());
    m_counterL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_counterL->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholderL = new UILabel(QStringLiteral("请输入请假理由(不多于300个字)"), m_reasonBox);
    m_placeholderL->setFont(UIFont::systemFontOfSize(13));
    m_placeholderL->setTextColor(Palette::textLight());
    // The label lies over the text box, so clicks have to pass through it for the box to gain
    // focus.
    m_placeholderL->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Counts down in UTF-16 units and cuts at the limit once no composition is under way,
    // never inside a composed character.
    m_limiter = new EditorTextLimiter(m_textView, kInputMaxLength, [this](const QString& counter) {
        if (m_counterL) m_counterL->setText(counter);
    });
    connect(m_textView, &QPlainTextEdit::textChanged, this, [this] { textFiledEditChanged(); });

    m_keyboardBar = new QWidget(content);
    // The bar starts empty and hidden; showKeyboardBar gives it a button each time editing begins,
    // and endReasonEditing takes it away.
    m_keyboardBar->hide();

    UICollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 1;
    layout.minimumLineSpacing = 1;
    m_strip = new UICollectionView(layout, content);
    m_strip->setBackgroundColor(Palette::panelSeparator());
    m_strip->registerClass<StuPressentPictureCollectionViewCell>(kStripTile);
    m_strip->setDataSource(this);
    m_strip->setDelegate(this);
    m_strip->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pictureButton = new UIButton(QStringLiteral("上传凭证照片"), content);
    m_pictureButton->setTitleFont(UIFont::systemFontOfSize(15));
    m_pictureButton->setTitleColor(Palette::theme());
    m_pictureButton->addTarget(this, [this] { clickedTheChooseBut(); });
}

void StuPressentAsKPageViewController::buildPickerSheet()
{
    // The sheet is a child of the screen's view, not of the scrolled content, so it stays at the
    // bottom edge while the form scrolls.
    m_sheet = ViewUtil::panel(view(), Palette::textLight());
    m_buttonBar = ViewUtil::panel(m_sheet, Palette::panelSeparator());
    m_confirmButton = new UIButton(QStringLiteral("确定"), m_buttonBar);
    m_confirmButton->setTitleFont(UIFont::systemFontOfSize(16));
    m_confirmButton->setTitleColor(Palette::theme());
    m_confirmButton->addTarget(this, [this] { clickButSurePickerWork(); });
    m_pickerArea = ViewUtil::panel(m_sheet, Palette::panelSeparator());
    m_picker = new WheelPickerView(m_pickerArea);
    m_picker->setBackgroundColor(Palette::panelSeparator());
    m_picker->setDataSource(this);
    m_picker->setDelegate(this);
}

void StuPressentAsKPageViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    layoutViews();
}

void StuPressentAsKPageViewController::layoutViews()
{
    if (!m_scrollView) return;
    // Before the view has a size, the screen metrics stand in, so the first layout from
    // viewDidLoad already gives usable geometry.
    const int w = view()->width() > 0 ? view()->width() : UIMetrics::kScreenWidth;
    const int viewH = view()->height() > 0 ? view()->height() : UIMetrics::kScreenHeight - UIMetrics::kTopBarHeight;
    const int screenH = view()->window() && view()->window()->height() > 0 ? view()->window()->height()
                                                                         : UIMetrics::kScreenHeight;
    m_scrollView->setGeometry(0, 0, w, viewH);
    // The picture button ends at 498 + 30 = 528. A screen 568 high leaves only 568 - 64 = 504, so
    // short screens get 1.3 times that, about 655, and the form scrolls; a screen 667 high gets
    // 603, which is enough.
    const double contentH = screenH <= 600 ? (screenH - 64) * 1.3 : screenH - 64;
    m_scrollView->setContentSize(QSizeF(w, contentH));
    m_scrollView->contentView()->resize(w, int(contentH));

    m_tableView->setGeometry(0, 0, w, kTableHeight);
    m_reasonBox->setGeometry(0, kTableHeight, w, kBoxHeight);
    m_textView->setGeometry(5, 5, w - 10, 140);
    m_counterL->setGeometry(w - 110, 125, 100, 20);
    // The placeholder is deleted after the first edit and its pointer cleared, while layout passes
    // go on.
    if (m_placeholderL) m_placeholderL->setGeometry(15, 15, 200, 22);
    m_keyboardBar->setGeometry(w - 130, 302, 100, 30);
    m_strip->setGeometry(0, kStripY, w, kStripHeight);
    UICollectionViewFlowLayout layout = m_strip->layout();
    // At a width of 375 a tile is 123 wide; three tiles and two gaps of 1 make 371, so a line
    // holds three, and the tile also fits the strip's height of 128.
    const QSizeF item(w / 3.0 - 2, w / 3.0 - 2);
    // Layout passes repeat, so the strip gets a new layout only when the tile size has really
    // changed.
    if (layout.itemSize != item) {
        layout.itemSize = item;
        m_strip->setCollectionViewLayout(layout);
    }
    m_pictureButton->setGeometry(100, 498, w - 200, 30);

    // The extra 1 is the line left at the top of the sheet, where its own darker background shows
    // above the button bar. The bar fills y 1 to 44 and the wheel's area the rest.
    const int sheetH = kSheetBarHeight + kSheetPickerHeight + 1;
    m_sheet->setGeometry(0, viewH - sheetH, w, sheetH);
    m_buttonBar->setGeometry(0, 1, w, kSheetBarHeight - 1);
    m_confirmButton->setGeometry(w - 70, 0, 60, kSheetBarHeight - 1);
    m_pickerArea->setGeometry(0, kSheetBarHeight, w, kSheetPickerHeight + 1);
    m_picker->setGeometry(m_pickerArea->rect());
    m_sheet->raise();
}

// ---- the table of type, begin and end

UITableViewCell* StuPressentAsKPageViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StuPressentAskLeavePageTableViewCell>(kFormCell, indexPath);
    switch (indexPath.row) {
    case 0:
        cell->textTitle = QStringLiteral("请假类型:");
        cell->textContent = m_strReasonState;
        break;
    case 1:
        cell->textTitle = QStringLiteral("起始时间:");
        cell->textContent = m_strTimeBegin;
        break;
    default:
        cell->textTitle = QStringLiteral("结束时间:");
        cell->textContent = m_strTimeEnd;
        break;
    }
    cell->getTheValueOutOfCell();
    // m_selectNum is the row whose wheel is open, drawn at half strength; -1 matches no row.
    // Whoever changes it must reload the table for the rows to follow.
    cell->setPanelAlpha(indexPath.row == m_selectNum ? 0.5 : 1.0);
    return cell;
}

double StuPressentAsKPageViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kFormRowHeight;
}

void StuPressentAsKPageViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // The table's own selection is dropped at once, since m_selectNum marks the open row instead.
    tableView->deselectRowAtIndexPath(indexPath, true);
    openPickerForRow(indexPath.row);
}

// ---- the picker sheet

void StuPressentAsKPageViewController::openPickerForRow(int row)
{
    // Row, column count and kind are set before the wheel reloads, because its data source
    // callbacks answer from them.
    m_selectNum = row;
    m_sheet->show();
    m_sheet->raise();
    if (row == 0) {
        m_compent = 1;
        m_pickerKindType = Type;
    } else {
        m_compent = 4;
        m_pickerKindType = row == 1 ? Begin : End;
    }
    // A wheel opens over the form: the reason's editing ends first, so that its bar with
    // "完成编辑" does not stand over the wheel.
    if (isKeyboardBarShown() || m_textView->hasFocus()) endReasonEditing();
    // Each date wheel opens on the date and half day its own row reads (today, as the rows
    // start), never on the other wheel's picks nor on the lists' first rows: a student who opens
    // the end to check it and taps "确定" leaves it as it was. A turn left without "确定" is not
    // kept. The day column holds the days of that month of that year, and a day the month lacks
    // shows its last day. The type column opens on the type shown, which every turn of it sets
    // at once, and never moves a date column.
    std::array<int, 4> dateRows{0, 0, 0, 0};
    if (m_pickerKindType != Type) {
        const bool begin = m_pickerKindType == Begin;
        // A value missing from its list gives -1, which is raised to row 0.
        const auto rowOf = [](const QStringList& list, const QString& value) { return qMax(0, int(list.indexOf(value))); };
        // The day is looked up in a full 31-day list, not in the wheel's own. That one may still
        // be cut short by a turn that was not confirmed: after a look at February it has 28 rows,
        // and a stored 31 would not be found and would fall to row 0.
        dateRows = {rowOf(begin ? m_arrayYearsBegin : m_arrayYearsEnd, begin ? m_strYearBegin : m_strYearEnd),
                      rowOf(begin ? m_arrayMoonsBegin : m_arrayMoonsEnd, begin ? m_strMoonBegin : m_strMoonEnd),
                      rowOf(dayTexts(31), begin ? m_strDayBegin : m_strDayEnd),
                      rowOf(begin ? m_arrayNoonBegin : m_arrayNoonEnd, begin ? m_strNoonBegin : m_strNoonEnd)};
    }
    if (m_pickerKindType == Type) {
        m_picker->reloadAllComponents();
        // There is one column here, and its list does not change, so reloading and selecting the
        // current type is enough.
        m_picker->selectRow(qMax(0, int(m_arrayReasonState.indexOf(m_strReasonState))), 0, false);
    } else {
        // The year and month settle the length of the day list, so they are read before the wheel
        // is reloaded.
        const QStringList* years = listFor(0);
        const QStringList* months = listFor(1);
        const QString year = years->value(qBound(0, dateRows[0], int(years->size()) - 1));
        const QString month = months->value(qBound(0, dateRows[1], int(months->size()) - 1));
        *daysListForKind() = dayTexts(getTheCurDaysFromMoon(month, year));
        // Reload comes before the selection, so that rows are selected against the new day count
        // and not the one of the previous opening.
        m_picker->reloadAllComponents();
        for (int c = 0; c < m_compent; ++c) {
            const QStringList* list = listFor(c);
            const int rows = list ? int(list->size()) : 0;
            // This clamp is what moves a day beyond the month to its last one: row 30 in a 28-day
            // list becomes row 27. The inner qMax keeps the upper bound from falling below 0 for
            // an empty list.
            m_picker->selectRow(qBound(0, dateRows[size_t(c)], qMax(0, rows - 1)), c, false);
        }
    }
    // Redraws the rows so that the newly opened one is dimmed and the former one is not.
    m_tableView->reloadData();
}

const QStringList* StuPressentAsKPageViewController::listFor(int component) const
{
    // The type wheel has a single column. Null means there is no such column, and callers check
    // for it before use.
    if (m_pickerKindType == Type) {
        return component == 0 ? &m_arrayReasonState : nullptr;
    }
    const bool begin = m_pickerKindType == Begin;
    switch (component) {
    case 0: return begin ? &m_arrayYearsBegin : &m_arrayYearsEnd;
    case 1: return begin ? &m_arrayMoonsBegin : &m_arrayMoonsEnd;
    case 2: return begin ? &m_arrayDaysBegin : &m_arrayDaysEnd;
    case 3: return begin ? &m_arrayNoonBegin : &m_arrayNoonEnd;
    default: return nullptr;
    }
}

QStringList* StuPressentAsKPageViewController::daysListForKind()
{
    // Begin and end keep separate day lists, so turning one wheel's month does not shorten the
    // other's. The type wheel has none.
    if (m_pickerKindType == Begin) return &m_arrayDaysBegin;
    if (m_pickerKindType == End) return &m_arrayDaysEnd;
    return nullptr;
}

int StuPressentAsKPageViewController::numberOfComponentsInPickerView(WheelPickerView*) { return m_compent; }

int StuPressentAsKPageViewController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    const QStringList* list = listFor(component);
    return list ? int(list->size()) : 0;
}

QString StuPressentAsKPageViewController::pickerViewTitleForRow(WheelPickerView*, int row, int component)
{
    const QStringList* list = listFor(component);
    // An index outside the list yields empty text instead of reaching at(), which requires a valid
    // one.
    if (!list || row < 0 || row >= list->size()) return {};
    const QString text = list->at(row);
    // The unit is added for display only; the lists stay bare so that their texts can go into the
    // server's date.
    if (m_pickerKindType == Type) return text;
    switch (component) {
    case 0: return text + QStringLiteral("年");
    case 1: return text + QStringLiteral("月");
    case 2: return text + QStringLiteral("日");
    default: return text;
    }
}

QWidget* StuPressentAsKPageViewController::pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                                QWidget* reusingView)
{
    // The cast gives null both for no view and for one of another class, and a new label is made
    // in either case.
    auto* label = qobject_cast<UILabel*>(reusingView);
    if (!label) {
        label = new UILabel;
        label->setFont(UIFont::systemFontOfSize(15));
        label->setTextAlignment(Qt::AlignCenter);
        label->setBackgroundColor(Qt::transparent);
    }
    label->setText(pickerViewTitleForRow(pickerView, row, component));
    return label;
}

void StuPressentAsKPageViewController::pickerViewDidSelectRow(WheelPickerView*, int row, int component)
{
    if (m_pickerKindType == Type) {
        // A turned type counts at once, without the confirm button. The table still shows the old
        // one until its next reload, which confirming and closing both do.
        if (row >= 0 && row < m_arrayReasonState.size()) m_strReasonState = m_arrayReasonState.at(row);
        return;
    }
    if (component == 0) {
        m_picker->reloadComponent(1);
    }
    // Only year and month change the number of days. The day and half day need no work here,
    // because they are read from the wheel on confirmation.
    if (component == 0 || component == 1) {
        recomputeDays();
    }
}

void StuPressentAsKPageViewController::recomputeDays()
{
    QStringList* days = daysListForKind();
    const QStringList* years = listFor(0);
    const QStringList* months = listFor(1);
    // Also covers the type wheel, which has no day list.
    if (!days || !years || !months) return;
    const int y = qBound(0, m_picker->selectedRowInComponent(0), int(years->size()) - 1);
    const int m = qBound(0, m_picker->selectedRowInComponent(1), int(months->size()) - 1);
    // The day's row is read before the list is replaced and the column reloaded. Turning 31 March
    // 2023 to February takes row 30, builds 28 rows and ends on row 27, the 28th.
    const int day = m_picker->selectedRowInComponent(2);
    *days = dayTexts(getTheCurDaysFromMoon(months->at(m), years->at(y)));
    // A day the new month does not have moves to the month's last day.
    m_picker->reloadComponent(2);
    m_picker->selectRow(qBound(0, day, int(days->size()) - 1), 2, false);
}

void StuPressentAsKPageViewController::clickButSurePickerWork()
{
    const int kind = m_pickerKindType;
    // Cleared ahead of the reload below, so that the row is drawn at full strength again.
    m_selectNum = -1;
    if (kind == Begin || kind == End) {
        // Reads the texts from the same lists the wheel shows; a row outside its list gives an
        // empty text.
        auto pick = [this](int component) {
            const QStringList* list = listFor(component);
            const int row = m_picker->selectedRowInComponent(component);
            return list && row >= 0 && row < list->size() ? list->at(row) : QString();
        };
        const QString year = pick(0), moon = pick(1), day = pick(2), noon = pick(3);
        const QString shown = QStringLiteral("%1年%2月%3日%4").arg(year, moon, day, noon);
        if (kind == Begin) {
            // The parts, the shown text and the server text are written together: the parts reopen
            // the wheel at this date, and the server text is what the check and the save use.
            // Morning of 5 March 2024 becomes "2024-03-05 00:00:00" as a begin and "2024-03-05
            // 12:30:00" as an end.
            m_strYearBegin = year, m_strMoonBegin = moon, m_strDayBegin = day, m_strNoonBegin = noon;
            m_strTimeBegin = shown;
            m_transStrTimeBegin = getTheStrToSeverWithYear(year, moon, day, noon, QStringLiteral("B"));
        } else {
            m_strYearEnd = year, m_strMoonEnd = moon, m_strDayEnd = day, m_strNoonEnd = noon;
            m_strTimeEnd = shown;
            m_transStrTimeEnd = getTheStrToSeverWithYear(year, moon, day, noon, QStringLiteral("E"));
        }
    }
    m_tableView->reloadData();
    m_sheet->hide();
}

void StuPressentAsKPageViewController::closeSheetAndKeyboard()
{
    // Nothing is copied from the wheel, so date turns that were not confirmed are dropped, whereas
    // a turned type has already been stored.
    m_sheet->hide();
    m_textView->clearFocus();
    if (m_finishButton) m_finishButton->deleteLater();
    m_keyboardBar->hide();
    m_selectNum = -1;
    m_tableView->reloadData();
}

// ---- reason box and keyboard bar

void StuPressentAsKPageViewController::textFiledEditChanged()
{
    // The placeholder goes for good with the first change.
    if (m_placeholderL) {
        m_placeholderL->hide();
        m_placeholderL->deleteLater();
        // layoutViews and this method test the pointer, so it must not outlive the label.
        m_placeholderL = nullptr;
    }
}

void StuPressentAsKPageViewController::endReasonEditing()
{
    if (m_finishButton) {
        // Hidden at once because deleteLater takes effect only back in the event loop. Deleting
        // directly would be wrong here: this may be running inside the button's own click, by way
        // of hideKeyboard.
        m_finishButton->hide();
        m_finishButton->deleteLater();
        m_finishButton = nullptr;
    }
    m_textView->clearFocus();
    m_keyboardBar->hide();
}

void StuPressentAsKPageViewController::showKeyboardBar()
{
    // The keyboard comes up over the form: a wheel left open closes (as a tap beside the rows
    // closes it; what was confirmed stays), rather than stand under the bar.
    if (isPickerShown()) {
        m_sheet->hide();
        m_selectNum = -1;
        m_tableView->reloadData();
    }
    m_keyboardBar->show();
    m_keyboardBar->raise();
    // Focus can come back while the bar is still up, for example on returning to the window; the
    // present button is then kept rather than a second one stacked on it.
    if (m_finishButton) return;
    m_finishButton = new UIButton(QStringLiteral("完成编辑"), m_keyboardBar);
    m_finishButton->setGeometry(8, 0, 80, 30);
    m_finishButton->setTitleFont(UIFont::systemFontOfSize(15));
    m_finishButton->setTitleColor(Palette::theme());
    m_finishButton->addTarget(this, [this] { hideKeyboard(); });
    // A child added to a parent that is already visible stays hidden in Qt until it is shown.
    m_finishButton->show();
}

void StuPressentAsKPageViewController::hideKeyboard()
{
    endReasonEditing();
    m_selectNum = -1;
    m_tableView->reloadData();
}

bool StuPressentAsKPageViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_textView && event->type() == QEvent::FocusIn) {
        // The keyboard has come up with the text view.
        showKeyboardBar();
    } else if (watched == m_tableView && event->type() == QEvent::MouseButtonPress) {
        // A tap on the table's own background, not on a row.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The press comes in the widget's coordinates, while rows are looked up in the content's,
        // hence the added offset.
        const QPointF contentPoint = mouse->position() + m_tableView->contentOffset();
        if (!m_tableView->indexPathForRowAtPoint(contentPoint)) {
            closeSheetAndKeyboard();
        }
    }
    // The event is passed on, so focus and row handling go ahead as usual.
    return UIViewController::eventFilter(watched, event);
}

// ---- pictures

int StuPressentAsKPageViewController::numberOfItemsInSection(UICollectionView*, int)
{
    // The count and the tiles both come from m_arrayFromPhoto, so each change to it has to be
    // followed by a reload of the strip.
    return int(m_arrayFromPhoto.size());
}

UICollectionViewCell* StuPressentAsKPageViewController::cellForItemAtIndexPath(UICollectionView* cv,
                                                                              const NSIndexPath& ip)
{
    auto* tile = cv->dequeueReusableCell<StuPressentPictureCollectionViewCell>(kStripTile, ip);
    tile->pressentPic()->setImage(QPixmap::fromImage(m_arrayFromPhoto.at(ip.item())));
    return tile;
}

void StuPressentAsKPageViewController::clickedTheChooseBut()
{
    // The answer may come after the screen has gone; the guarded pointer then reads null and the
    // pick is ignored.
    QPointer<StuPressentAsKPageViewController> self(this);
    MediaPicker::pickAssets(this, kMaxPictures, [self](const QList<PhotoAsset>& assets) {
        if (self) self->didFinishPicking(assets);
    });
}

void StuPressentAsKPageViewController::didFinishPicking(const QList<PhotoAsset>& assets)
{
    // An empty pick leaves the present pictures, their path and a running upload untouched.
    if (assets.isEmpty()) return;
    // A confirmed pick replaces the pictures and their upload path together, whatever follows.
    m_arrayFromPhoto.clear();
    m_imgsFiles.reset();
    m_strip->reloadData();
    // Answers of an earlier pick carry the old number and are dropped. If three pictures of pick 1
    // are still loading when pick 2 is confirmed, the number is 2 and the late three return at the
    // first check.
    const quint64 generation = ++m_pickGeneration;
    // Blocks submitting until the path has arrived or the pick has failed. Outdated answers return
    // before they could clear it, so it keeps standing for the newest pick.
    m_uploading = true;
    const QSize target = view()->window() ? view()->window()->size()
                                          : QSize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    auto join = std::make_shared<PickJoin>();
    // Count and slots are ready before the first request, so an early answer finds its place and
    // cannot end the join too soon.
    join->remaining = int(assets.size());
    join->images.resize(assets.size());
    QPointer<StuPressentAsKPageViewController> self(this);
    Dispatch::mainAsync([self, assets, target, join, generation] {
        for (qsizetype i = 0; i < assets.size(); ++i) {
            assets.at(i).requestImage(target, PhotoContentMode::AspectFit, [self, join, generation, i](const QImage& image) {
                if (!self || generation != self->m_pickGeneration) return;
                if (image.isNull()) {
                    // Only noted here; the alert waits for the last answer, so a pick with several
                    // empty pictures gives one alert.
                    join->anyNull = true;
                } else {
                    join->images[i] = image;
                }
                if (--join->remaining > 0) return;
                // One empty picture rejects the whole pick. m_arrayFromPhoto was emptied when the
                // pick began and is not filled, so the strip stays empty and the form can be
                // submitted without pictures.
                if (join->anyNull) {
                    self->m_uploading = false;
                    AlertUtil::alert(QStringLiteral("选中照片包含空照片，请重新选择照片"), self);
                    return;
                }
                self->m_arrayFromPhoto = join->images;
                self->TransPhotosToSeverWith(generation);
            });
        }
    });
}

void StuPressentAsKPageViewController::TransPhotosToSeverWith(quint64 generation)
{
    // Shows the pictures while they are still being uploaded.
    m_strip->reloadData();
    // The upload is a save whose reply is the pictures' path: its failure is read where the user
    // looks (once the form is on top again, on an overlay of its own when this one went), and a
    // newer pick drops it, overlay and all.
    ScreenSave upload(this);
    upload.droppedWhen([this, generation] { return generation != m_pickGeneration; });
    // Every picture goes through the one image pipeline: JPEG at 0.7, shrunk once when those
    // JPEG bytes are too many.
    auto join = std::make_shared<EncodeJoin>();
    join->remaining = int(m_arrayFromPhoto.size());
    join->data.resize(m_arrayFromPhoto.size());
    QPointer<StuPressentAsKPageViewController> self(this);
    // With no pictures there is no encoding callback to bring the count to zero, so the upload is
    // started from here.
    if (join->remaining == 0) {
        uploadPictures(upload, {});
        return;
    }
    for (int i = 0; i < m_arrayFromPhoto.size(); ++i) {
        ImagePipeline::uploadDataAsync(m_arrayFromPhoto.at(i), kJpegQuality, ImagePipeline::kPictureShrinkStep,
                                       [self, join, i, upload](const QByteArray& jpeg) {
                                           join->data[i] = jpeg;
                                           // The countdown stands first in the condition so that
                                           // it runs even when the screen has gone. Only the
                                           // answer that brings it to 0 goes on, and only with the
                                           // screen still there.
                                           if (--join->remaining > 0 || !self) return;
                                           self->uploadPictures(upload, join->data);
                                       });
    }
}

void StuPressentAsKPageViewController::uploadPictures(const ScreenSave& upload, const QList<QByteArray>& data)
{
    if (!upload.isLive()) {
        upload.finish({});   // a newer pick replaced this one: only its overlay goes
        return;
    }
    SchoolAskLeaveServiceTool::shareSeverManager().stdLeaveImageUploadServiceWithUserId(
        WholeUserInfoService::getInstance().curUserId(), data,
        [this, upload](const QString& path) {
            upload.finish([this, path] {
                // The path is stored before the flag falls, so a submission that gets through
                // carries it.
                m_imgsFiles = path;
                m_uploading = false;
            });
        },
        // The pictures leave the strip once the toast has gone: nothing is shown that the
        // request would not carry.
        upload.failedThen([this, upload] {
            // With a newer pick under way, the pictures and the flag belong to that pick and must
            // be left alone.
            if (!upload.isLive()) return;
            m_arrayFromPhoto.clear();
            m_strip->reloadData();
            m_uploading = false;
        }));
}

// ---- submit

void StuPressentAsKPageViewController::clickRightButWarningToSever()
{
    // One request at a time, and never while the pictures are still on their way.
    if (m_submitting || m_uploading) return;
    // Type and reason are converted only now, since they can change without a confirmation; the
    // two times were converted when their wheels were confirmed.
    m_transReasonStrState = getTheTingStateWithString(m_strReasonState);
    const QString reason = m_textView->toPlainText();
    m_transStrContentAsk = reason.isEmpty() ? QStringLiteral("无") : reason;
    // Set before the delay, so a second tap during the wait is turned away. Invalid times and a
    // failed save clear it again.
    m_submitting = true;
    QPointer<StuPressentAsKPageViewController> self(this);
    Dispatch::mainAfter(kSubmitCheckDelayMs, [self] {
        if (self) self->getWorningTheEndElealyBegin();
    });
}

void StuPressentAsKPageViewController::getWorningTheEndElealyBegin()
{
    // The server texts are compared, not the shown ones, so the half days count with their hours.
    const QDateTime begin = ServerTime::read(m_transStrTimeBegin);
    const QDateTime end = ServerTime::read(m_transStrTimeEnd);
    // Equal times are refused too: afternoon to morning of the same day is 12:30:00 to 12:30:00.
    // Morning to morning gives 00:00:00 to 12:30:00 and passes. A text that cannot be read as a
    // time gets the same alert.
    if (!begin.isValid() || !end.isValid() || end <= begin) {
        m_submitting = false;
        AlertUtil::alert(QStringLiteral("起始时间晚于结束时间请重新设置"), this);
        return;
    }
    const auto& student = WholeUserInfoService::getInstance().studentInfo();
    // 0 is sent when there is no student record or it has no id.
    const qint64 stdId = student && student->stdId ? *student->stdId : 0;
    // Kept by hand: the save runs with no overlay and both its outcomes are alerts, which already
    // wait while the form is covered and show nothing once it has gone; ScreenSave always covers
    // the screen and answers with a toast, and has no alert-only ending for a success.
    QPointer<StuPressentAsKPageViewController> self(this);
    SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
        stdId, m_termId, m_transReasonStrState.toLongLong(), m_transStrTimeBegin, m_transStrTimeEnd,
        m_transStrContentAsk, m_imgsFiles,
        [self] {
            if (!self) return;
            // m_submitting stays set after a success, so the same request cannot be sent again
            // while the alert is up.
            ScreenLeave::alertThenLeave(QStringLiteral("请假申请已经提交,请等待审核"), self, ScreenLeave::Button::Return);
        },
        [self](qint64, const QString& message) {
            if (!self) return;
            // Submitting is opened again with the form's entries unchanged, so the student can
            // retry without filling it in anew.
            self->m_submitting = false;
            AlertUtil::alertWithReturn(QStringLiteral("请假单保存失败,%1").arg(message), self, {});
        });
}

#include "moc_StuPressentAsKPageViewController.cpp"
