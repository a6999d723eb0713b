#include "enrollment/registration/WriteStdInfoController.h"

#include "enrollment/registration/RegRecordCardsView.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "foundation/model/LeadingInteger.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/ProvinceInfoService.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "platform/ui/UITextField.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString kFormNil = QStringLiteral("未填写");
constexpr int kFormMargin = 18;
constexpr int kTitleMaxWidth = 60;
constexpr int kDistMaxWidth = 220;
constexpr int kPortraitSide = 54;
constexpr int kFieldTrailingRoom = 4;   // what a line edit keeps after right-aligned text

qint64 readInt(const QString& text) { return LeadingInteger::read(text).value; }

QWidget* separator(QWidget* parent)
{
    auto* line = ViewUtil::panel(parent, Palette::pickerFrame());
    line->setFixedHeight(1);
    return line;
}

} // namespace

WriteStdInfoController::WriteStdInfoController(QObject* parent) : BaseViewController(parent)
{
    ShellResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

// ---- rules

int WriteStdInfoController::keyboardShift(double viewHeight, double keyboardHeight, double fieldTopInWindow)
{
    return int(std::trunc((fieldTopInWindow - 32) - (viewHeight - std::trunc(keyboardHeight))));
}

int WriteStdInfoController::daysInMonth(int monthRow, int yearRow)
{
    switch (monthRow) {
    case 0: case 2: case 4: case 6: case 7: case 9: case 11: return 31;
    case 1: return yearRow % 4 == 0 ? 29 : 28;
    default: return 30;
    }
}

WriteStdInfoController::DistRows WriteStdInfoController::distRows(const QList<ProvinceBO>& provinces,
                                                                  std::optional<qint64> distId)
{
    DistRows rows;
    const qint64 d = distId.value_or(0);
    for (int p = 0; p < provinces.size(); ++p) {
        if (readInt(provinces[p].provCode) != d / 10000) continue;
        rows.province = p;
        const QList<CityBO> cities = provinces[p].cityList.value_or(QList<CityBO>());
        for (int c = 0; c < cities.size(); ++c) {
            if (readInt(cities[c].cityCode) == d / 100) {
                rows.city = c;
                break;
            }
        }
        break;
    }
    return rows;
}

QString WriteStdInfoController::processDist(const QList<ProvinceBO>& provinces, std::optional<qint64> distId,
                                            const std::optional<QString>& fallback)
{
    if (!distId) return kFormNil;
    const qint64 d = *distId;
    for (const ProvinceBO& province : provinces) {
        if (readInt(province.provCode) != d / 10000) continue;
        for (const CityBO& city : province.cityList.value_or(QList<CityBO>())) {
            if (readInt(city.cityCode) == d / 100) {
                return city.cityName.isEmpty() ? province.provName
                                               : QStringLiteral("%1-%2").arg(province.provName, city.cityName);
            }
        }
        return province.provName;
    }
    // A province the list does not know (or no list yet): the server's own text.
    return fallback.value_or(kFormNil);
}

std::optional<WriteStdInfoController::DistChoice>
WriteStdInfoController::distChoice(const QList<ProvinceBO>& provinces, int provinceRow, int cityRow)
{
    if (provinceRow < 0 || provinceRow >= provinces.size()) return std::nullopt;
    const ProvinceBO& province = provinces[provinceRow];
    const QList<CityBO> cities = province.cityList.value_or(QList<CityBO>());
    if (cityRow < 0 || cityRow >= cities.size()) return std::nullopt;
    const CityBO& city = cities[cityRow];
    DistChoice choice;
    choice.distId = readInt(city.cityCode) * 100;
    choice.distName = city.cityName.isEmpty() ? province.provName : QStringLiteral("%1-%2").arg(province.provName, city.cityName);
    return choice;
}

std::optional<QString> WriteStdInfoController::firstFailingCheck(const StdRegWholeInfo& r)
{
    const auto noText = [](const std::optional<QString>& t) { return !t || t->isEmpty(); };
    const auto noId = [](const std::optional<qint64>& v) { return !v || *v == 0; };
    if (noText(r.stdName)) return QStringLiteral("请填写姓名");
    if (noId(r.sexId)) return QStringLiteral("请填写性别");
    if (noId(r.nationId)) return QStringLiteral("请填写民族");
    if (noText(r.birthday)) return QStringLiteral("请填写生日");
    if (noId(r.domicileDistId)) return QStringLiteral("请填写籍贯");
    if (noId(r.politicalStatusId)) return QStringLiteral("请填写政治面貌");
    if (noText(r.tel)) return QStringLiteral("请填写联系电话");
    if (noText(r.weChat)) return QStringLiteral("请填写微信号");
    if (noText(r.qq)) return QStringLiteral("请填写企鹅号");
    if (noText(r.familyAddress)) return QStringLiteral("请填写家庭住址");
    if (noText(r.fatherName)) return QStringLiteral("请填写父亲姓名");
    if (noText(r.fatherTel)) return QStringLiteral("请填写父亲联系方式");
    if (noText(r.fatherJob)) return QStringLiteral("请填写父亲工作单位");
    if (noText(r.fatherAddr)) return QStringLiteral("请填写父亲联系地址");
    if (noText(r.motherName)) return QStringLiteral("请填写母亲姓名");
    if (noText(r.motherTel)) return QStringLiteral("请填写母亲联系方式");
    if (noText(r.motherJob)) return QStringLiteral("请填写母亲工作单位");
    if (noText(r.motherAddr)) return QStringLiteral("请填写母亲联系地址");
    return std::nullopt;
}

QString WriteStdInfoController::processNil(const std::optional<QString>& text)
{
    return text ? *text : kFormNil;
}

QString WriteStdInfoController::processBirth(const std::optional<QString>& text)
{
    if (!text) return kFormNil;
    return RegRecordCardsView::processBirth(text);
}

// ---- building

void WriteStdInfoController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    QPointer<WriteStdInfoController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("保存"), [self] {
        if (self) self->saveStdInfo();
    }));
    setTitle(QStringLiteral("信息填报"));
    ViewUtil::setBackgroundColor(view(), Palette::background());

    m_tableView = new UITableView(UITableViewStyle::Grouped, view());
    m_tableView->setBackgroundColor(Palette::background());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setEstimatedRowHeight(48);
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    auto* header = ViewUtil::panel(nullptr, Palette::background());
    header->setFixedHeight(48);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(kFormMargin, 16, kFormMargin, 0);
    UILabel* notice = ViewUtil::label(header, Palette::kFontDetail, Palette::textDark(),
                                      QStringLiteral("为确保您入学信息正确，请如实填写以下信息"));
    notice->setNumberOfLines(0);
    notice->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    headerLayout->addWidget(notice);
    headerLayout->addStretch();
    m_tableView->setTableHeaderView(header);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();

    m_sexPicker = makePicker();
    m_nationPicker = makePicker();
    m_birthPicker = makePicker();
    m_distPicker = makePicker();
    m_politicalPicker = makePicker();
    m_curYear = AppClock::today().year();

    // The input method reports the keyboard's rectangle; a desktop has none, so this stays idle.
    if (QInputMethod* im = QGuiApplication::inputMethod()) {
        connect(im, &QInputMethod::keyboardRectangleChanged, this, [self] {
            QInputMethod* method = QGuiApplication::inputMethod();
            if (self && method && method->isVisible() && method->keyboardRectangle().height() > 0)
                self->keyboardWillShow(method->keyboardRectangle().height());
        });
    }
}

void WriteStdInfoController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->resize(view()->size());
}

KWZ_PickerViewController* WriteStdInfoController::makePicker()
{
    auto* picker = new KWZ_PickerViewController(this);
    picker->setDataSource(this);
    picker->setDelegate(this);
    picker->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    return picker;
}

UITextField* WriteStdInfoController::makeField(QWidget* parent, const std::optional<QString>& value,
                                               std::optional<QString> StdRegInfo::*member)
{
    auto* field = new UITextField(parent);
    field->setBorderStyle(UITextBorderStyle::None);
    field->setFont(Palette::font(Palette::kFontDetail));
    field->setTextColor(Palette::textMedium());
    field->setTintColor(Palette::theme());
    field->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A line edit keeps a margin and the caret's room after right-aligned text: given back, so
    // the value ends on the same edge as the picked values above and below it.
    field->setTextMargins(0, 0, -kFieldTrailingRoom, 0);
    field->setPlaceholder(kFormNil);
    field->setText(value.value_or(QString()));
    QPointer<WriteStdInfoController> self(this);
    QPointer<UITextField> guard(field);
    field->setShouldBeginEditing([self, guard] {
        if (self) self->m_curTextField = guard;
        return true;
    });
    field->setShouldReturn([guard] {
        if (guard) guard->resignFirstResponder();
        return true;
    });
    field->setDidEndEditing([self, guard, member] {
        if (self && guard) self->fieldDidEndEditing(guard, member);
    });
    return field;
}

void WriteStdInfoController::fieldDidEndEditing(UITextField* field, std::optional<QString> StdRegInfo::*member)
{
    std::optional<QString>& slot = static_cast<StdRegInfo&>(m_stdWholeInfo).*member;
    const QString text = field->text();
    // An untouched empty field keeps an absent value absent.
    if (!(text.isEmpty() && !slot)) slot = text;
    moveTable(0);
}

void WriteStdInfoController::endEditing()
{
    if (m_curTextField && m_curTextField->hasFocus()) m_curTextField->resignFirstResponder();
}

void WriteStdInfoController::moveTable(int y)
{
    if (!m_tableView || m_tableView->y() == y) return;
    UIAnimation::animate(m_tableView, "pos", m_tableView->pos(), QPoint(0, y), kKeyboardAnimationMs);
}

void WriteStdInfoController::keyboardWillShow(double keyboardHeight)
{
    m_keyBoardHeight = int(keyboardHeight);
    if (!m_curTextField || !isViewLoaded() || !view()->window()) return;
    const double top = m_curTextField->mapTo(view()->window(), QPoint(0, 0)).y();
    const int shift = keyboardShift(view()->height(), m_keyBoardHeight, top);
    if (shift >= 1) moveTable(-shift);
}

UITableViewCell* WriteStdInfoController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // A new cell each time: the controls always belong to the blocks built last.
    auto* cell = new UITableViewCell(UITableViewCellStyle::Default, QString());
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    cell->setBackgroundColor(Palette::panel());
    auto* layout = new QVBoxLayout(cell->contentView());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildBlock(indexPath.row, cell->contentView()));
    return cell;
}

QWidget* WriteStdInfoController::buildBlock(int block, QWidget* parent)
{
    QPointer<WriteStdInfoController> self(this);
    auto* box = new QWidget(parent);
    auto* col = new QVBoxLayout(box);
    col->setSpacing(0);
    const StdRegWholeInfo& r = m_stdWholeInfo;
    const auto tapLabel = [self](UILabel* label, std::function<void(WriteStdInfoController*)> action) {
        UITapGestureRecognizer::addTo(label, [self, action](QWidget*) {
            if (self) action(self);
        });
    };
    // A line with its title and value, then its separator.
    const auto addLine = [&](const QString& title, QWidget* value, bool first, int gapBefore) {
        if (!first) col->addSpacing(gapBefore);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kFormMargin);
        UILabel* t = ViewUtil::label(box, Palette::kFontDetail, Palette::textDark(), title);
        t->setMaximumWidth(kTitleMaxWidth + 40);
        t->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        row->addWidget(t, 0, Qt::AlignVCenter);
        row->addWidget(value, 1, Qt::AlignVCenter);
        col->addLayout(row);
        col->addSpacing(4);
        col->addWidget(separator(box));
    };
    const auto fieldLine = [&](const QString& title, QPointer<UITextField>& slot, std::optional<QString> StdRegInfo::*member,
                               bool first = false, int gap = 12) {
        UITextField* f = makeField(box, r.*member, member);
        slot = f;
        addLine(title, f, first, gap);
    };
    const auto labelLine = [&](const QString& title, QPointer<UILabel>& slot, const QString& text, bool wraps,
                               std::function<void(WriteStdInfoController*)> action, bool first = false, int gap = 12) {
        UILabel* l = ViewUtil::label(box, Palette::kFontDetail, Palette::textMedium(), text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setNumberOfLines(wraps ? 0 : 1);
        l->setMinimumHeight(22);
        slot = l;
        tapLabel(l, std::move(action));
        addLine(title, l, first, gap);
        return l;
    };

    switch (block) {
    case 0: {
        col->setContentsMargins(kFormMargin, 16, kFormMargin, kFormMargin);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* left = new QVBoxLayout;
        left->setSpacing(4);
        auto* portrait = new UIImageView(box);
        portrait->setFixedSize(kPortraitSide, kPortraitSide);
        portrait->setCornerRadius(4);
        portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
        const QPixmap placeholder = UIImage::imageNamed(QStringLiteral("PlaceHolder"));
        if (r.photoUrl && !r.photoUrl->isEmpty()) portrait->setImageWithURL(QUrl(*r.photoUrl), placeholder);
        else portrait->setImage(placeholder);
        UITapGestureRecognizer::addTo(portrait, [self](QWidget*) {
            if (self) self->showBigPortrait();
        });
        m_portraitImageView = portrait;
        left->addWidget(portrait, 0, Qt::AlignHCenter);
        UILabel* caption = ViewUtil::label(box, 11, Palette::textLight(), QStringLiteral("点击修改"));
        caption->setAlignment(Qt::AlignHCenter);
        left->addWidget(caption, 0, Qt::AlignHCenter);
        left->addStretch();
        row->addLayout(left);
        auto* right = new QVBoxLayout;
        right->setSpacing(0);
        right->addSpacing(4);
        UITextField* name = makeField(box, r.stdName, &StdRegInfo::stdName);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        name->setPlaceholder(QStringLiteral("姓名"));
        m_nameField = name;
        right->addWidget(name);
        right->addSpacing(4);
        right->addWidget(separator(box));
        right->addSpacing(14);
        UILabel* sex = ViewUtil::label(box, Palette::kFontDetail, Palette::textMedium(), processNil(r.sexName));
        sex->setMinimumHeight(22);
        m_sexLabel = sex;
        tapLabel(sex, [](WriteStdInfoController* f) { f->showSexPicker(); });
        right->addWidget(sex);
        right->addSpacing(4);
        right->addWidget(separator(box));
        right->addStretch();
        row->addLayout(right, 1);
        col->addLayout(row);
        break;
    }
    case 1: {
        col->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);
        labelLine(QStringLiteral("民族"), m_nationLabel, processNil(r.nationName), false,
                  [](WriteStdInfoController* f) { f->showNationPicker(); }, true);
        labelLine(QStringLiteral("出生日期"), m_birthLabel, processBirth(r.birthday), false,
                  [](WriteStdInfoController* f) { f->showBirthPicker(); });
        UILabel* home = labelLine(QStringLiteral("户籍所在地"), m_homeLabel,
                                  processDist(provinces(), r.domicileDistId, r.domicileDistName), false,
                                  [](WriteStdInfoController* f) { f->showDistPicker(); });
        home->setMaximumWidth(kDistMaxWidth);
        labelLine(QStringLiteral("政治面貌"), m_politicalLabel, processNil(r.politicalStatusName), false,
                  [](WriteStdInfoController* f) { f->showPoliticalPicker(); });
        break;
    }
    case 2:
        col->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);
        fieldLine(QStringLiteral("电话号"), m_telField, &StdRegInfo::tel, true);
        fieldLine(QStringLiteral("微信号"), m_wcField, &StdRegInfo::weChat);
        fieldLine(QStringLiteral("企鹅号"), m_qqField, &StdRegInfo::qq);
        break;
    default:
        col->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);
        labelLine(QStringLiteral("家庭住址"), m_addrLabel, processNil(r.familyAddress), true,
                  [](WriteStdInfoController* f) { f->showEditAddrController(1); }, true);
        fieldLine(QStringLiteral("父亲姓名"), m_dadNameField, &StdRegInfo::fatherName, false, 36);
        fieldLine(QStringLiteral("联系方式"), m_dadTelField, &StdRegInfo::fatherTel);
        fieldLine(QStringLiteral("工作单位"), m_dadComField, &StdRegInfo::fatherJob);
        labelLine(QStringLiteral("联系地址"), m_dadContactAddrLabel, processNil(r.fatherAddr), true,
                  [](WriteStdInfoController* f) { f->showEditAddrController(2); });
        fieldLine(QStringLiteral("母亲姓名"), m_momNameField, &StdRegInfo::motherName, false, 36);
        fieldLine(QStringLiteral("联系方式"), m_momTelField, &StdRegInfo::motherTel);
        fieldLine(QStringLiteral("工作单位"), m_momComField, &StdRegInfo::motherJob);
        labelLine(QStringLiteral("联系地址"), m_momContactAddrLabel, processNil(r.motherAddr), true,
                  [](WriteStdInfoController* f) { f->showEditAddrController(3); });
        break;
    }
    return box;
}

// ---- editors and the photo screen

void WriteStdInfoController::showEditAddrController(int tag)
{
    if (!navigationController()) return;
    endEditing();
    auto* editor = new MultiTextEditViewController();
    static const QStringList titles{QStringLiteral("家庭住址"), QStringLiteral("父亲联系地址"), QStringLiteral("母亲联系地址")};
    const std::optional<QString> current = tag == 1 ? m_stdWholeInfo.familyAddress
                                           : tag == 2 ? m_stdWholeInfo.fatherAddr
                                                      : m_stdWholeInfo.motherAddr;
    editor->setTitle(titles.value(tag - 1));
    editor->setDelegate(this);
    editor->setInputMaxLength(kAddressMaxLength);
    editor->setCacheObj(tag);
    editor->setContent(current.value_or(QString()));
    m_multiTextEditController = editor;
    showViewController(editor, true);
}

void WriteStdInfoController::doneEdit(const QString& text)
{
    // The editor's tag says which address it edited.
    const int tag = m_multiTextEditController ? m_multiTextEditController->cacheObj().toInt() : 0;
    switch (tag) {
    case 1: m_stdWholeInfo.familyAddress = text; break;
    case 2: m_stdWholeInfo.fatherAddr = text; break;
    case 3: m_stdWholeInfo.motherAddr = text; break;
    default: return;
    }
    m_tableView->reloadData();
}

void WriteStdInfoController::showBigPortrait()
{
    if (!navigationController()) return;
    endEditing();
    auto* photo = new StdBigPortraitController();
    photo->setPortraitUrl(m_stdWholeInfo.photoUrl.value_or(QString()));
    photo->setStdId(m_stdWholeInfo.stdId);
    photo->setDelegate(this);
    m_stdBigPortraitController = photo;
    showViewController(photo, true);
}

void WriteStdInfoController::doneEditPortrait(const QString& path, const QImage& image)
{
    if (m_portraitImageView) m_portraitImageView->setImage(QPixmap::fromImage(image));
    m_stdWholeInfo.photoUrl = path;
}

// ---- pickers

WriteStdInfoController::Kind WriteStdInfoController::kindOf(WheelPickerView* pickerView) const
{
    if (!pickerView) return Kind::None;
    if (m_sexPicker && pickerView == m_sexPicker->kwz_pickerView()) return Kind::Sex;
    if (m_nationPicker && pickerView == m_nationPicker->kwz_pickerView()) return Kind::Nation;
    if (m_birthPicker && pickerView == m_birthPicker->kwz_pickerView()) return Kind::Birth;
    if (m_distPicker && pickerView == m_distPicker->kwz_pickerView()) return Kind::Dist;
    if (m_politicalPicker && pickerView == m_politicalPicker->kwz_pickerView()) return Kind::Political;
    return Kind::None;
}

QList<EnumInfoBO> WriteStdInfoController::enumsOf(Kind kind) const
{
    const EnumResService& enums = EnumResService::getInstance();
    switch (kind) {
    case Kind::Sex: return enums.getSexArray().value_or(QList<EnumInfoBO>());
    case Kind::Nation: return enums.getNationArray().value_or(QList<EnumInfoBO>());
    case Kind::Political: return enums.getPoliticalArray().value_or(QList<EnumInfoBO>());
    default: return {};
    }
}

QList<ProvinceBO> WriteStdInfoController::provinces() const
{
    return ProvinceInfoService::getInstance().provinceArray().value_or(QList<ProvinceBO>());
}

QList<CityBO> WriteStdInfoController::citiesOfRow(int provinceRow) const
{
    const QList<ProvinceBO> list = provinces();
    if (provinceRow < 0 || provinceRow >= list.size()) return {};
    return list[provinceRow].cityList.value_or(QList<CityBO>());
}

int WriteStdInfoController::kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView* pickerView)
{
    switch (kindOf(pickerView)) {
    case Kind::Birth: return 3;
    case Kind::Dist: return 2;
    case Kind::None: return 0;
    default: return 1;
    }
}

int WriteStdInfoController::kwz_pickerViewNumberOfRowsInComponent(WheelPickerView* pickerView, int component)
{
    const Kind kind = kindOf(pickerView);
    switch (kind) {
    case Kind::Birth:
        if (component == 0) return qMax(0, m_curYear - kFirstYear + 1);
        if (component == 1) return 12;
        return daysInMonth(qMax(0, pickerView->selectedRowInComponent(1)), qMax(0, pickerView->selectedRowInComponent(0)));
    case Kind::Dist:
        if (component == 0) return int(provinces().size());
        return int(citiesOfRow(pickerView->selectedRowInComponent(0)).size());
    case Kind::None: return 0;
    default: return int(enumsOf(kind).size());
    }
}

QString WriteStdInfoController::kwz_pickerViewTitleForRow(WheelPickerView* pickerView, int row, int component)
{
    const Kind kind = kindOf(pickerView);
    switch (kind) {
    case Kind::Birth:
        if (component == 0) return QStringLiteral("%1年").arg(kFirstYear + row);
        if (component == 1) return QStringLiteral("%1月").arg(row + 1, 2, 10, QLatin1Char('0'));
        return QStringLiteral("%1日").arg(row + 1, 2, 10, QLatin1Char('0'));
    case Kind::Dist: {
        if (component == 0) {
            const QList<ProvinceBO> list = provinces();
            return row >= 0 && row < list.size() ? list[row].provName : QString();
        }
        const QList<CityBO> cities = citiesOfRow(pickerView->selectedRowInComponent(0));
        return row >= 0 && row < cities.size() ? cities[row].cityName : QString();
    }
    case Kind::None: return {};
    default: {
        const QList<EnumInfoBO> list = enumsOf(kind);
        return row >= 0 && row < list.size() ? list[row].enumValue : QString();
    }
    }
}

QWidget* WriteStdInfoController::kwz_pickerViewViewForRow(WheelPickerView* pickerView, int row, int component,
                                                          QWidget* reusingView)
{
    return KWZ_PickerViewController::fittingRowLabel(pickerView, kwz_pickerViewTitleForRow(pickerView, row, component),
                                                     reusingView);
}

void WriteStdInfoController::kwz_pickerViewDidSelectRow(WheelPickerView* pickerView, int, int component)
{
    const auto reloadKeeping = [pickerView](int column) {
        const int selected = pickerView->selectedRowInComponent(column);
        pickerView->reloadComponent(column);
        const int rows = pickerView->numberOfRowsInComponent(column);
        if (rows > 0) pickerView->selectRow(qBound(0, selected, rows - 1), column, false);
    };
    switch (kindOf(pickerView)) {
    case Kind::Birth:
        if (component == 0 || component == 1) reloadKeeping(2);
        break;
    case Kind::Dist:
        if (component == 0) reloadKeeping(1);
        break;
    default: break;
    }
}

void WriteStdInfoController::presentPicker(KWZ_PickerViewController* picker, std::function<void()> afterShown)
{
    endEditing();
    presentViewController(picker, true, std::move(afterShown));
}

void WriteStdInfoController::selectEnumRow(KWZ_PickerViewController* picker, Kind kind, std::optional<qint64> key)
{
    const QList<EnumInfoBO> list = enumsOf(kind);
    int row = 0;
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].enumKey == key.value_or(0)) {
            row = i;
            break;
        }
    }
    WheelPickerView* wheel = picker->kwz_pickerView();
    if (!wheel) return;
    wheel->reloadAllComponents();
    if (!list.isEmpty()) wheel->selectRow(row, 0, false);
}

void WriteStdInfoController::showSexPicker()
{
    presentPicker(m_sexPicker, {});
    selectEnumRow(m_sexPicker, Kind::Sex, m_stdWholeInfo.sexId);
}

void WriteStdInfoController::showNationPicker()
{
    presentPicker(m_nationPicker, {});
    selectEnumRow(m_nationPicker, Kind::Nation, m_stdWholeInfo.nationId);
}

void WriteStdInfoController::showPoliticalPicker()
{
    presentPicker(m_politicalPicker, {});
    selectEnumRow(m_politicalPicker, Kind::Political, m_stdWholeInfo.politicalStatusId);
}

void WriteStdInfoController::showBirthPicker()
{
    QPointer<WriteStdInfoController> self(this);
    presentPicker(m_birthPicker, [self] {
        if (!self || !self->m_birthPicker) return;
        WheelPickerView* wheel = self->m_birthPicker->kwz_pickerView();
        if (!wheel) return;
        // A birthday that cannot be read, or lies outside the year column, opens on row 0.
        const QDate date = RegRecordCardsView::birthDate(self->m_stdWholeInfo.birthday);
        const bool inRange = date.isValid() && date.year() >= kFirstYear && date.year() <= self->m_curYear;
        wheel->reloadAllComponents();
        wheel->selectRow(inRange ? date.year() - kFirstYear : 0, 0, true);
        wheel->selectRow(inRange ? date.month() - 1 : 0, 1, true);
        wheel->reloadComponent(2);
        wheel->selectRow(inRange ? date.day() - 1 : 0, 2, true);
    });
}

void WriteStdInfoController::showDistPicker()
{
    QPointer<WriteStdInfoController> self(this);
    presentPicker(m_distPicker, [self] {
        if (!self || !self->m_distPicker) return;
        WheelPickerView* wheel = self->m_distPicker->kwz_pickerView();
        if (!wheel) return;
        const DistRows rows = distRows(self->provinces(), self->m_stdWholeInfo.domicileDistId);
        wheel->reloadAllComponents();
        if (wheel->numberOfRowsInComponent(0) == 0) return;
        // At once: the city column reads the province row, and an animated move sets it only at its end.
        wheel->selectRow(rows.province, 0, false);
        wheel->reloadComponent(1);
        if (wheel->numberOfRowsInComponent(1) > 0) wheel->selectRow(rows.city, 1, false);
    });
}

void WriteStdInfoController::kwz_pickerViewChoseClicked(UIButton* button)
{
    // A picker that has never been shown has neither button nor wheel yet.
    const auto pickerOf = [button](KWZ_PickerViewController* p) {
        return button && p && button == p->selectBtn() && p->kwz_pickerView();
    };
    const auto enumChoice = [](KWZ_PickerViewController* p, const QList<EnumInfoBO>& list) -> std::optional<EnumInfoBO> {
        const int row = p->kwz_pickerView()->selectedRowInComponent(0);
        if (row < 0 || row >= list.size()) return std::nullopt;   // no rows: nothing changes
        return list[row];
    };
    if (pickerOf(m_sexPicker)) {
        if (auto e = enumChoice(m_sexPicker, enumsOf(Kind::Sex))) {
            if (m_sexLabel) m_sexLabel->setText(e->enumValue);
            m_stdWholeInfo.sexName = e->enumValue;
            m_stdWholeInfo.sexId = e->enumKey;
        }
    } else if (pickerOf(m_nationPicker)) {
        if (auto e = enumChoice(m_nationPicker, enumsOf(Kind::Nation))) {
            if (m_nationLabel) m_nationLabel->setText(e->enumValue);
            m_stdWholeInfo.nationName = e->enumValue;
            m_stdWholeInfo.nationId = e->enumKey;
        }
    } else if (pickerOf(m_politicalPicker)) {
        if (auto e = enumChoice(m_politicalPicker, enumsOf(Kind::Political))) {
            if (m_politicalLabel) m_politicalLabel->setText(e->enumValue);
            m_stdWholeInfo.politicalStatusName = e->enumValue;
            m_stdWholeInfo.politicalStatusId = e->enumKey;
        }
    } else if (pickerOf(m_birthPicker)) {
        WheelPickerView* wheel = m_birthPicker->kwz_pickerView();
        const int y = wheel->selectedRowInComponent(0), m = wheel->selectedRowInComponent(1),
                  d = wheel->selectedRowInComponent(2);
        if (y < 0 || m < 0 || d < 0) return;
        const QString shown = QStringLiteral("%1-%2-%3")
                                  .arg(kFirstYear + y)
                                  .arg(m + 1, 2, 10, QLatin1Char('0'))
                                  .arg(d + 1, 2, 10, QLatin1Char('0'));
        if (m_birthLabel) m_birthLabel->setText(shown);
        m_stdWholeInfo.birthday = shown + QStringLiteral(" 00:00:00");
    } else if (pickerOf(m_distPicker)) {
        WheelPickerView* wheel = m_distPicker->kwz_pickerView();
        const auto choice = distChoice(provinces(), wheel->selectedRowInComponent(0), wheel->selectedRowInComponent(1));
        if (!choice) return;
        if (m_homeLabel) m_homeLabel->setText(choice->distName);
        m_stdWholeInfo.domicileDistId = choice->distId;
        m_stdWholeInfo.domicileDistName = choice->distName;
    }
}

// ---- saving

void WriteStdInfoController::saveStdInfo()
{
    // A field still being edited stores its text first.
    endEditing();
    if (const auto failed = firstFailingCheck(m_stdWholeInfo)) {
        AlertUtil::alert(*failed, this);
        return;
    }
    const ScreenSave save(this);
    WelcomeNewsHttpTool::updateStdRegInfo(
        m_stdWholeInfo,
        [this, save] {
            save.succeed(QStringLiteral("保存成功"), [this] { popWithScreensAbove(); });
            if (save.isLive()) emit saveFinished(true, QString());
        },
        [this, save](qint64, const QString& message) {
            save.fail(message, [this, message] { emit saveFinished(false, message); });
        });
}

#include "moc_WriteStdInfoController.cpp"
