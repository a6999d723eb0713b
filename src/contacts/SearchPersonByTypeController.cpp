/*
 * Builds a two-section table form whose choices live in members, not in cells: a sheet's confirm
 * button writes its member and reloads the table, which rebuilds the row texts from it. The search
 * button turns the same members into a query, requests the first page and passes query and rows to
 * a results screen. The nick name is the exception: its text lives in one field widget that has to
 * exist before the table asks for cells. The school sheet is built only when its list arrives, so
 * code that touches it has to cope with null.
 */
#include "contacts/SearchPersonByTypeController.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchPersonHomeController.h"
#include "contacts/SearchPersonResultController.h"
#include "contacts/SearchQueries.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/pickers/PickerWithBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"
#include "session/service/IMHttpTool.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>
#include <utility>

namespace {
constexpr int kFormRowHeight = 40;
constexpr double kFormHeader = 22;
// Far below one pixel, so the footer of the nick name section takes no visible space.
constexpr double kFormHidden = 0.00001;
constexpr int kFormFooterHeight = 200;
constexpr int kSearchButtonInset = 16;
constexpr int kSearchButtonHeight = 41;
constexpr int kFieldLeftView = 37;
// Has to equal the page size of SearchPager::kPersonCondition, with which the results screen goes
// on: its page 2 holds people 11 to 20, so a first page of another size would skip or repeat some.
constexpr qint64 kFormPageSize = 10;

// Row indexes of section 1. The switches below reach the home row through their default branch.
enum FormRow { SexRow = 0, SchoolRow = 1, HomeRow = 2 };

// The row of the nick name field. The form keeps one field for its whole life and lends it to
// the row on screen (the table may build rows it never shows); a row going away hands the field
// back to `keeper`, so that the typed text outlives any reload.
class NickNameCell : public UITableViewCell {
public:
    NickNameCell(QWidget* field, QWidget* keeper) : m_field(field), m_keeper(keeper)
    {
        setBackgroundColor(Qt::white);
        setSelectionStyle(UITableViewCellSelectionStyle::None);
    }
    // Runs before the base class deletes the child widgets, so the field can still be moved out;
    // left in place, it would be deleted along with the row. A row that has already lost the field
    // to another one leaves it alone.
    ~NickNameCell() override
    {
        if (holdsField()) {
            m_field->hide();
            m_field->setParent(m_keeper);
        }
    }
    void layoutSubviews() override
    {
        UITableViewCell::layoutSubviews();
        if (holdsField()) m_field->setGeometry(contentView()->rect());
    }

protected:
    // The field is taken on show, not in the constructor, so a row that is built but never shown
    // cannot pull it out of the visible one. Changing a widget's parent hides it, hence the
    // explicit show(), and the layout at the end gives the newly arrived field its size.
    void showEvent(QShowEvent* event) override
    {
        UITableViewCell::showEvent(event);
        if (m_field && !holdsField()) {
            m_field->setParent(contentView());
            m_field->show();
        }
        layoutSubviews();
    }

private:
    // The field's parent is the only record of who holds it. Once the field is deleted the
    // QPointer is null and no row counts as holder.
    bool holdsField() const { return m_field && m_field->parentWidget() == contentView(); }

    QPointer<QWidget> m_field;
    QPointer<QWidget> m_keeper;
};
} // namespace

SearchPersonByTypeController::SearchPersonByTypeController(QObject* parent) : BaseViewController(parent)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

SearchPersonByTypeController::~SearchPersonByTypeController()
{
    // The field is the screen's own wherever it is lent: a row holding it would hand it back to
    // a keeper already gone, and it would outlive the screen.
    delete m_textField;
    // The keeper has no parent that would delete it. Both pointers are null if the view never
    // loaded, and deleting null does nothing.
    delete m_fieldKeeper;
}

PickerWithBar* SearchPersonByTypeController::sexPicker() const
{
    return m_sexPicker;
}

PickerWithBar* SearchPersonByTypeController::schoolPicker() const
{
    return m_schoolPicker;
}

QString SearchPersonByTypeController::getSexName(qint64 sex)
{
    return SearchQueries::sexName(sex);
}

// Returns a copy, which stays valid when the school list is replaced. Before the list has arrived
// the result is empty for every id.
std::optional<Organization> SearchPersonByTypeController::getOrg(qint64 orgId) const
{
    for (const Organization& org : m_schoolArray) {
        if (org.orgId == orgId) return org;
    }
    return std::nullopt;
}

// The name is read from the field at the moment of the call, while the other conditions are the
// ones last confirmed: turning a wheel without confirming changes nothing here.
PersonQueryParam SearchPersonByTypeController::query() const
{
    SearchQueries::Conditions conditions;
    conditions.nickName = m_textField ? m_textField->text() : QString();
    conditions.sex = m_searchSex;
    conditions.schoolId = m_searchSchoolId;
    conditions.home = m_homeId;
    return SearchQueries::conditionQuery(conditions);
}

// The rows form a single column, component 0, which is the one both confirm handlers read.
PickerWithBar* SearchPersonByTypeController::makeSheet(const QStringList& rows)
{
    auto* sheet = new PickerWithBar(view());
    sheet->setParentView(view());
    sheet->setDataSource({rows});
    sheet->show();
    placeSheet(sheet);
    return sheet;
}

// Does nothing for a missing sheet, as the school sheet is until its list comes, or for one in
// motion, which would otherwise jump in the middle of its slide.
void SearchPersonByTypeController::placeSheet(PickerWithBar* sheet)
{
    // A sheet at rest lies on the view's bottom when shown, right below it when hidden.
    if (!sheet || !sheet->isAnimFinished()) return;
    const int w = view()->width();
    const int h = view()->height();
    // With a view 600 high, a hidden sheet starts at y = 600 and a shown one at 600 minus its own
    // height.
    sheet->setGeometry(0, sheet->isPickerViewShow() ? h - PickerWithBar::kHeight : h, w, PickerWithBar::kHeight);
    sheet->raise();
}

void SearchPersonByTypeController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("分类搜索"));
    // Without a current user the home keeps its empty default, which leaves the home row blank.
    if (const UserInfoPtr me = WholeUserInfoService::getInstance().curUserInfo()) m_homeId = me->userHome;

    // The keeper is never shown, so the field under it stays invisible until a row takes it in
    // showEvent.
    m_fieldKeeper = new QWidget();
    auto* field = new UITextField(m_fieldKeeper);
    QPalette fieldPalette = field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::white);
    field->setPalette(fieldPalette);
    field->setFont(UIFont::systemFontOfSize(15));
    field->setPlaceholder(QStringLiteral("请输入搜索昵称"));
    auto* left = new QWidget();
    left->resize(kFieldLeftView, kFormRowHeight);
    auto* icon = new UIImageView(UIImage::imageNamed(QStringLiteral("GreySearchIcon"), QSize(14, 14)), left);
    icon->setGeometry(18, (kFormRowHeight - 14) / 2, 14, 14);
    field->setLeftView(left);
    // Must be set before the table gets its data source: the nick name row copies this pointer
    // when it is built and does not look it up again.
    m_textField = field;

    auto* table = new UITableView(UITableViewStyle::Grouped, view());
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    m_tableView = table;

    // The callbacks below may run after the screen is gone; the QPointer is then null and they do
    // nothing.
    QPointer<SearchPersonByTypeController> self(this);
    m_sexPicker = makeSheet({QStringLiteral("不限"), QStringLiteral("男"), QStringLiteral("女")});
    // Each confirm action is attached once, so one press runs it once however often the sheet opened.
    m_sexPicker->doneButton()->addTarget(this, [self] {
        if (self) self->sexPickerDoneBtnClicked();
    });
    // Gives the new table its frame at once, since a layout pass before this point would have
    // returned early for lack of a table.
    viewWillLayoutSubviews();

    CommonCacheService::getInstance().getSchoolList(
        [self](const GetSchoolList& list) {
            // A list delivered a second time is ignored, so no second sheet is stacked over the
            // first.
            if (!self || self->m_schoolPicker) return;
            self->m_schoolArray = list.schoolList.value_or(QList<Organization>());
            // Row 0 stands for no restriction, which puts school i of the array at row i + 1.
            // schoolPickerDoneBtnClicked takes that 1 off again.
            QStringList rows{QStringLiteral("不限")};
            for (const Organization& org : std::as_const(self->m_schoolArray)) rows << org.orgName;
            self->m_schoolPicker = self->makeSheet(rows);
            self->m_schoolPicker->doneButton()->addTarget(self, [self] {
                if (self) self->schoolPickerDoneBtnClicked();
            });
            // makeSheet has just raised the school sheet. The sex sheet may be open by now, so it
            // goes back on top.
            if (self->m_sexPicker) self->m_sexPicker->raise();
        },
        [self](qint64, const QString&) {
            if (!self) return;
            AlertUtil::alert(kSchoolListFailed, self, [self] {
                // The form closes, with whatever it opened on top of it (a search's results).
                if (self) self->popWithScreensAbove();
            });
        });
}

void SearchPersonByTypeController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    m_tableView->setGeometry(view()->rect());
    placeSheet(m_sexPicker);
    placeSheet(m_schoolPicker);
}

int SearchPersonByTypeController::numberOfRowsInSection(UITableView*, int section)
{
    return section == 0 ? 1 : 3;
}

// Each request builds a new cell from the current members, so a reload is enough to show a changed
// choice.
UITableViewCell* SearchPersonByTypeController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section == 0) {
        auto* cell = new NickNameCell(m_textField, m_fieldKeeper);
        cell->resize(tableView->width(), kFormRowHeight);
        cell->layoutSubviews();
        return cell;
    }
    auto* cell = new MyInfoTextCell();
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    switch (indexPath.row) {
    case SexRow:
        cell->headLabel->setText(QStringLiteral("性别"));
        cell->contentLabel->setText(getSexName(m_searchSex));
        break;
    case SchoolRow: {
        // The name is looked up in the loaded list, so an id the list lacks reads as "不限".
        const std::optional<Organization> org = getOrg(m_searchSchoolId);
        cell->headLabel->setText(QStringLiteral("高校"));
        cell->contentLabel->setText(org ? org->orgName : QStringLiteral("不限"));
        break;
    }
    default:
        cell->headLabel->setText(QStringLiteral("家乡"));
        // No home and a home the province service has no text for both give an empty label.
        cell->contentLabel->setText(m_homeId ? ProvinceInfoService::getInstance().getHomeString(*m_homeId).value_or(QString())
                                             : QString());
        break;
    }
    cell->resize(tableView->width(), kFormRowHeight);
    cell->layoutSubviews();
    return cell;
}

double SearchPersonByTypeController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return kFormRowHeight;
}

double SearchPersonByTypeController::heightForHeaderInSection(UITableView*, int)
{
    return kFormHeader;
}

double SearchPersonByTypeController::heightForFooterInSection(UITableView*, int section)
{
    return section == 1 ? kFormFooterHeight : kFormHidden;
}

// Only section 1 has a footer view. It is built anew on each call, so m_searchButton points to the
// latest button.
QWidget* SearchPersonByTypeController::viewForFooterInSection(UITableView* tableView, int section)
{
    if (section != 1) return nullptr;
    auto* footer = new QWidget();
    footer->resize(tableView->width(), kFormFooterHeight);
    QPointer<SearchPersonByTypeController> self(this);
    // The button ends at 16 + 41 = 57 of the footer's 200, which leaves 143 below it as free space
    // where a tap closes an open sheet.
    UITapGestureRecognizer::addTo(footer, [self](QWidget*) {
        if (self) self->handleSingleTap();
    });
    auto* button = new UIButton(QStringLiteral("查找"), footer);
    button->setBackgroundColor(Palette::theme());
    button->setCornerRadius(Palette::kButtonRadius);
    button->setTitleColor(Qt::white);
    button->setTitleFont(UIFont::systemFontOfSize(17));
    button->setGeometry(kSearchButtonInset, kSearchButtonInset, tableView->width() - 2 * kSearchButtonInset,
                        kSearchButtonHeight);
    button->addTarget(this, [self] {
        if (self) self->searchPersonByType();
    });
    m_searchButton = button;
    return footer;
}

void SearchPersonByTypeController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.section != 1) return;
    switch (indexPath.row) {
    case SexRow:
        toggleSheet(m_sexPicker, m_schoolPicker);
        break;
    case SchoolRow:
        if (m_schoolPicker) toggleSheet(m_schoolPicker, m_sexPicker);   // nothing before the list came
        break;
    default:
        // An open sheet is sent away first, so that it is not still up when the user comes back
        // from the modal screen.
        handleSingleTap();
        openHome();
        break;
    }
}

// With the school sheet open, a tap on the sex row only closes it, and a further tap after the
// slide opens the sex sheet. This keeps the two from being up together.
void SearchPersonByTypeController::toggleSheet(PickerWithBar* first, PickerWithBar* other)
{
    // A sheet that is sliding takes no second order until it rests.
    if ((first && !first->isAnimFinished()) || (other && !other->isAnimFinished())) return;
    if (first && first->isPickerViewShow()) {
        first->dismissPickerView();
    } else if (other && other->isPickerViewShow()) {
        other->dismissPickerView();
    } else if (first) {
        first->raise();
        first->showPickerView();
    }
}

// Leaves a sheet in motion alone, so a tap during a slide neither reverses nor restarts it.
void SearchPersonByTypeController::handleSingleTap()
{
    for (PickerWithBar* sheet : {m_sexPicker.data(), m_schoolPicker.data()}) {
        if (sheet && sheet->isPickerViewShow() && sheet->isAnimFinished()) sheet->dismissPickerView();
    }
}

void SearchPersonByTypeController::sexPickerDoneBtnClicked()
{
    if (!m_sexPicker) return;
    // The wheel's rows are the sex codes themselves: 0 for no restriction, 1 for "男", 2 for "女".
    // The bounds turn a row of -1 into 0.
    m_searchSex = qBound(0, m_sexPicker->pickerView()->selectedRowInComponent(0), 2);
    m_sexPicker->dismissPickerView();
    m_tableView->reloadData();
}

void SearchPersonByTypeController::schoolPickerDoneBtnClicked()
{
    if (!m_schoolPicker) return;
    const int row = m_schoolPicker->pickerView()->selectedRowInComponent(0);
    // With 5 schools, row 1 gives index 0 and row 5 gives index 4. Row 0 and rows outside the list
    // give 0, which conditionQuery leaves out of the query.
    m_searchSchoolId = row >= 1 && row <= m_schoolArray.size() ? m_schoolArray.at(row - 1).orgId : 0;
    m_schoolPicker->dismissPickerView();
    m_tableView->reloadData();
}

void SearchPersonByTypeController::openHome()
{
    auto* home = new SearchPersonHomeController();
    // The home screen writes its choice back through this pointer. It also needs a navigation
    // controller of its own, whose bar carries the "完成" item.
    home->setSearchPersonByTpyeController(this);
    home->setTitle(QStringLiteral("家乡"));
    auto* modal = new UINavigationController(home);
    NavigationBarStyle::apply(modal);
    presentViewController(modal, true);
}

void SearchPersonByTypeController::searchPersonByType()
{
    // The query is taken once and given to both the request and the results screen, so later pages
    // ask for the same conditions even if the form changes meanwhile.
    const PersonQueryParam param = query();
    const ScreenLoad load(*this, "分类搜索");
    const auto found = load.done([this, param](const QList<BaseUserInfoBO>& rows) {
        auto* list = new SearchPersonResultController();
        list->setTitle(SearchQueries::kResultTitle);
        // Has to be set before the list asks for a further page, because its fetchPage sends this
        // query.
        list->setParam(param);
        list->setSearchResult(rows);
        showViewController(list, true);
    });
    IMHttpTool::searchPersonWithPara(
        param, 1, kFormPageSize,
        [load, found](const SearchPersonResult& result) {
            // A reply that carries no rows at all is treated like one with an empty list.
            const QList<BaseUserInfoBO> rows = result.userPage.rows.value_or(QList<BaseUserInfoBO>());
            // Nobody found is no failure: the text alone, and the form stays for another try.
            if (rows.isEmpty()) load.plainNotice(SearchQueries::kNothingFound);
            else found(rows);
        },
        load.toast());
}

#include "moc_SearchPersonByTypeController.cpp"
