/*
 * Lets staff narrow a dormitory check by classes, publish dates and sign dates, keeping shown text
 * and sent text apart for each date. viewDidLoad builds the rows, the wheel lists and the date
 * panel; tapping a date row records which field is being edited and opens the one shared panel,
 * whose confirm button writes back to that field. The class row opens another screen, which
 * answers through handBackClasses. Nothing reaches the caller until the confirm item merges the
 * choices into a copy of the query and passes it to blockDict.
 */
#include "dorm/check/TeacherDormitoryScreenDetailViewController.h"
#include "dorm/check/DormPickerPanel.h"

#include "dorm/check/DormDateWheel.h"
#include "dorm/check/TeacherDormitoryScreenTheSignRangeDetailViewController.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITapGestureRecognizer.h"

#include <QJsonArray>

namespace {
constexpr int kFilterRowHeight = 44;
const QString kFilterShownFormat = QStringLiteral("yyyy年MM月dd日");
const QString kFilterDateFormat = QStringLiteral("yyyy-MM-dd");

// Publish dates go out as bare dates, while sign dates get a clock time. The begin takes the first
// minute and the end the last, so picking one day for both, say 2024-05-09, gives "2024-05-09
// 00:00" to "2024-05-09 23:59" and spans that day.
QString filterValue(int field, const QString& date)
{
    switch (field) {
    case TeacherDormitoryScreenDetailViewController::SignBegin: return date + QStringLiteral(" 00:00");
    case TeacherDormitoryScreenDetailViewController::SignEnd: return date + QStringLiteral(" 23:59");
    default: return date;
    }
}
} // namespace

TeacherDormitoryScreenDetailViewController::TeacherDormitoryScreenDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void TeacherDormitoryScreenDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("寝室签到"));
    // The button and tap handlers hold this guarded pointer, which turns null when the screen is
    // destroyed, so a late call does nothing.
    QPointer<TeacherDormitoryScreenDetailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("确定"), [self] {
        if (self) self->clickRightButSetBegin();
    }, this));
    ViewUtil::setBackgroundColor(view(), Palette::panelSeparator());

    // Today, on every field.
    const QDate today = AppClock::now().date();
    const QString shown = today.toString(kFilterShownFormat);
    // The order matters: row 0 is the class range, and rows 1 to 4 follow the Field values shifted
    // by one.
    const QString captions[5] = {QStringLiteral("签到范围"), QStringLiteral("发布开始日期"), QStringLiteral("发布结束日期"),
                                 QStringLiteral("签到开始日期"), QStringLiteral("签到结束日期")};
    for (int i = 0; i < 5; ++i) {
        QWidget* row = ViewUtil::panel(view(), Palette::panel());
        auto* caption = new UILabel(captions[i], row);
        // viewWillLayoutSubviews finds the parts of a row by these object names, so a name changed
        // here must change there too, or the lookup returns null and is dereferenced.
        caption->setObjectName(QStringLiteral("caption"));
        caption->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
        caption->setTextColor(Palette::textDark());
        auto* value = new UILabel(row);
        value->setObjectName(QStringLiteral("value"));
        value->setFont(UIFont::systemFontOfSize(Palette::kFontBody));
        value->setTextColor(Palette::textLight());
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* arrow = new UIImageView(UIImage::imageNamed(QStringLiteral("gay_jiantou")), row);
        arrow->setObjectName(QStringLiteral("arrow"));
        // The place in m_rows decides the vertical position, so rows are added in caption order.
        m_rows << row;
        if (i == 0) {
            m_signRangeTextL = value;
            value->setText(QStringLiteral("请选择范围"));
            UITapGestureRecognizer::addTo(row, [self](QWidget*) {
                if (self) self->clickChooseRangeButton();
            });
        } else {
            // Row i edits field i - 1: row 3, the sign begin date, fills slot 2, which is
            // SignBegin. The label and the sent value are both set here, so confirming without
            // opening the panel still sends today.
            m_fieldLabels[i - 1] = value;
            value->setText(shown);
            m_values[i - 1] = filterValue(i - 1, today.toString(kFilterDateFormat));
            UITapGestureRecognizer::addTo(row, [self, i](QWidget*) {
                if (self) self->openField(i - 1);
            });
        }
    }

    // The three lists back the picker's row counts and titles, so they are filled before the panel
    // receives this screen as its data source. The days are those of the first month in the list,
    // matching a month wheel that stands on its first row.
    m_years = DormDateWheel::years(today);
    m_months = DormDateWheel::months();
    m_days = DormDateWheel::days(today.year(), m_months.first());
    m_panel = new DormPickerPanel(view(), this, this, [this] { chooseThePickerViewStringClickedWithButton(); });
    // Layout passes that ran before the panel existed returned early, so the new rows are placed
    // here.
    viewWillLayoutSubviews();
}

void TeacherDormitoryScreenDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The panel is created after all the rows, so once it exists every row and its named children
    // can be laid out.
    if (!m_panel) return;
    const int w = view()->width();
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget* row = m_rows.at(i);
        // Rows are 44 high with a gap of 1 that lets the background show as a separator. Rows
        // after the first sit 10 lower to set the class row apart: tops are at 10, 65, 110, 155
        // and 200.
        row->setGeometry(0, 10 + i * (kFilterRowHeight + 1) + (i > 0 ? 10 : 0), w, kFilterRowHeight);
        row->findChild<UILabel*>(QStringLiteral("caption"))->setGeometry(Palette::kMargin, 0, 110, kFilterRowHeight);
        // The value ends at w - 35, which leaves 7 before the arrow at w - 28.
        row->findChild<UILabel*>(QStringLiteral("value"))->setGeometry(125, 0, w - 125 - 35, kFilterRowHeight);
        row->findChild<UIImageView*>(QStringLiteral("arrow"))->setGeometry(w - 28, (kFilterRowHeight - 14) / 2, 14, 14);
    }
    m_panel->placeAtBottom();
}

// The labels are null until viewDidLoad, and the text is empty until then. The field is not range
// checked, so it must be 0 to 3.
QString TeacherDormitoryScreenDetailViewController::fieldText(int field) const
{
    return m_fieldLabels[field] ? m_fieldLabels[field]->text() : QString();
}

QString TeacherDormitoryScreenDetailViewController::signRangeText() const
{
    return m_signRangeTextL ? m_signRangeTextL->text() : QString();
}

WheelPickerView* TeacherDormitoryScreenDetailViewController::pickerView() const
{
    return m_panel ? m_panel->picker() : nullptr;
}

bool TeacherDormitoryScreenDetailViewController::isPanelShown() const { return m_panel && m_panel->isShown(); }

void TeacherDormitoryScreenDetailViewController::openField(int field)
{
    // This check keeps m_currentPickerKind within 0 to 3, which the confirm step relies on when it
    // indexes the label and value arrays.
    if (!m_panel || field < 0 || field > 3) return;
    // The confirm callback carries no field, so the choice is remembered here before the panel
    // opens.
    m_currentPickerKind = field;
    m_panel->open();
}

void TeacherDormitoryScreenDetailViewController::clickChooseRangeButton()
{
    // Checked before the range screen is allocated, so there is no unowned screen left behind when
    // it cannot be shown.
    if (!navigationController()) return;
    auto* range = new TeacherDormitoryScreenTheSignRangeDetailViewController;
    QPointer<TeacherDormitoryScreenDetailViewController> self(this);
    range->blockArray = [self](const QList<ClassBO>& classes) {
        if (self) self->handBackClasses(classes);
    };
    range->setHidesBottomBarWhenPushed(true);
    showViewController(range, true);
}

void TeacherDormitoryScreenDetailViewController::handBackClasses(const QList<ClassBO>& classes)
{
    // Each hand-back replaces the earlier choice as a whole. An empty list brings the prompt text
    // back and makes the confirm item leave classList alone.
    m_arrBlockCell = classes;
    QStringList names;
    // A class without a name still takes its place, so "A", no name and "B" show as "A,,B".
    for (const ClassBO& c : classes) names << c.className.value_or(QString());
    if (m_signRangeTextL) m_signRangeTextL->setText(classes.isEmpty() ? QStringLiteral("请选择范围") : names.join(QLatin1Char(',')));
}

void TeacherDormitoryScreenDetailViewController::chooseThePickerViewStringClickedWithButton()
{
    m_panel->hide();
    WheelPickerView* picker = m_panel->picker();
    // A wheel with no selection, reported as a negative row, counts as its first row. A row past
    // the end yields an empty string, which fails the date check below.
    const QString year = m_years.value(qMax(0, picker->selectedRowInComponent(0)));
    const QString month = m_months.value(qMax(0, picker->selectedRowInComponent(1)));
    const QString day = m_days.value(qMax(0, picker->selectedRowInComponent(2)));
    const QString shown = QStringLiteral("%1年%2月%3日").arg(year, month, day);
    // Parsing the joined text is the validity test: "2023年02月31日" gives an invalid date, and the
    // field then keeps both its old text and its old value, although the panel is already hidden.
    const QDate date = QDate::fromString(shown, kFilterShownFormat);
    if (!date.isValid()) return;
    m_fieldLabels[m_currentPickerKind]->setText(shown);
    m_values[m_currentPickerKind] = filterValue(m_currentPickerKind, date.toString(kFilterDateFormat));
}

void TeacherDormitoryScreenDetailViewController::clickRightButSetBegin()
{
    // Working on a copy keeps queryParaDict() as it was set. Keys not written below pass through,
    // including a classList from an earlier filter when no class was chosen here.
    QJsonObject query = m_queryParaDict;
    if (!m_arrBlockCell.isEmpty()) {
        QJsonArray ids;
        for (const ClassBO& c : m_arrBlockCell) ids.append(c.classId.value_or(0));
        query.insert("classList", ids);
    }
    query.insert("crtTimeBegin", m_values[PublishBegin]);
    query.insert("crtTimeEnd", m_values[PublishEnd]);
    query.insert("signTimeBegin", m_values[SignBegin]);
    query.insert("signTimeEnd", m_values[SignEnd]);
    // The caller gets the query before this screen leaves the stack.
    if (blockDict) blockDict(query);
    popIfOnTop();
}

int TeacherDormitoryScreenDetailViewController::pickerViewNumberOfRowsInComponent(WheelPickerView*, int component)
{
    switch (component) {
    case 0: return int(m_years.size());
    case 1: return int(m_months.size());
    default: return int(m_days.size());
    }
}

QString TeacherDormitoryScreenDetailViewController::rowTitle(int row, int component) const
{
    // The unit is added only for display. The lists hold bare numbers, which the confirm step
    // joins with its own units.
    switch (component) {
    case 0: return m_years.value(row) + QStringLiteral("年");
    case 1: return m_months.value(row) + QStringLiteral("月");
    default: return m_days.value(row) + QStringLiteral("日");
    }
}

QWidget* TeacherDormitoryScreenDetailViewController::pickerViewViewForRow(WheelPickerView*, int row, int component,
                                                                          QWidget* reusingView)
{
    return DormPickerPanel::rowLabel(reusingView, rowTitle(row, component));
}

void TeacherDormitoryScreenDetailViewController::pickerViewDidSelectRow(WheelPickerView* pickerView, int row,
                                                                        int component)
{
    if (component == 1) {
        // The day row is read before the reload, so the limit below works on the user's choice
        // whatever the reload does to the wheel.
        const int day = pickerView->selectedRowInComponent(2);
        m_days = DormDateWheel::days(AppClock::now().date().year(), m_months.value(row));
        pickerView->reloadComponent(2);
        // Going from January 31 to April, row 30 is limited to row 29, the 30th. A missing
        // selection of -1 becomes row 0.
        pickerView->selectRow(qBound(0, day, int(m_days.size()) - 1), 2, false);
    } else if (component == 0) {
        pickerView->reloadComponent(1);
    }
}

#include "moc_TeacherDormitoryScreenDetailViewController.cpp"
