/*
 * Shows one student record as a table whose cells are built on request from a single stored reply.
 * viewDidLoad creates the table, makes this object its data source and delegate, then starts the
 * request. Until the reply arrives m_stdInfo is empty, and the same code draws the captions with
 * blank values. A successful reply replaces m_stdInfo and reloads the table. The certificate list
 * decides both the lines of section 2 and that row's height, so both are read from m_stdInfo.
 */
#include "profile/records/StudentDetailInfoTableViewController.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "profile/records/RecordDetailCell.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

namespace {
// Turns a missing field into an empty text, so a row keeps its caption and only its value is
// blank.
QString shown(const std::optional<QString>& v)
{
    return v.value_or(QString());
}
} // namespace

StudentDetailInfoTableViewController::StudentDetailInfoTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

// Cuts by position and parses nothing: "2001-09-15 00:00:00" gives "2001-09-15", and a text in
// another format is cut at the same place.
QString StudentDetailInfoTableViewController::birthdayText(const std::optional<QString>& birthday)
{
    // The date part of a date-time text; a shorter text shows whole.
    return birthday.value_or(QString()).left(10);
}

QString StudentDetailInfoTableViewController::gradeText(const std::optional<qint64>& grade)
{
    // The test is for presence, not value: 2016 gives "2016级", a stored 0 gives "0级", and only a
    // missing grade is blank.
    return grade ? QStringLiteral("%1级").arg(*grade) : QString();
}

double StudentDetailInfoTableViewController::sectionHeight(int section, int certificates)
{
    // These heights are fixed by hand and no cell is measured, so a change to the rows built in
    // cellForRowAtIndexPath may need a new number here.
    switch (section) {
    case 0: return 440;
    case 1: return 330;
    // Three certificates give 26 * 3 + 48 = 126; an empty list still leaves 48.
    case 2: return 26.0 * certificates + 48;
    default: return 240;
    }
}

void StudentDetailInfoTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("学生详情"));
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    RecordDetailCell::dressRecordTable(view(), m_tableView);
    // Comes last because the success reply uses m_tableView without a null check.
    load();
}

void StudentDetailInfoTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The pointer is null until viewDidLoad has made the table, so an earlier layout pass has
    // nothing to place.
    if (m_tableView) {
        m_tableView->setGeometry(view()->rect());
    }
}

void StudentDetailInfoTableViewController::load()
{
    // QPointer turns null when this object is destroyed, so a reply that comes later finds no
    // screen instead of a dangling pointer.
    QPointer<StudentDetailInfoTableViewController> self(this);
    // The account id, as the record service takes it for the student's own record.
    CommonHttpTool::getStdWholeInfoWithId(
        WholeUserInfoService::getInstance().curUserId(),
        [self](const GetStdWholeInfoResult& result) {
            if (!self) return;
            // Stored before the reload, because the cells and heights are worked out from
            // m_stdInfo.
            self->m_stdInfo = result;
            self->m_tableView->reloadData();
        },
        [self](qint64, const QString& message) {
            // A screen that has left shows nothing.
            if (self && self->navigationController()) AlertUtil::alert(message, self);
        });
}

// Gives null before the table exists and also when the table's answer is not a RecordDetailCell;
// qobject_cast lets a null pass through, so callers must check the result.
RecordDetailCell* StudentDetailInfoTableViewController::sectionCell(int section) const
{
    return m_tableView ? qobject_cast<RecordDetailCell*>(m_tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)))
                       : nullptr;
}

// Every call builds a new cell for the section and returns it to the table. Nothing is kept
// between calls, so a reload is enough to bring new data to the screen.
UITableViewCell* StudentDetailInfoTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Read from the palette on the first call and kept until the program ends; a later palette
    // change would not reach these cells.
    static const QColor valueColor = Palette::textLight();
    // Before the reply a default record stands in, so the rows below need no separate loading
    // state.
    const StdInfoDetail info = m_stdInfo ? m_stdInfo->stdInfo : StdInfoDetail();
    switch (indexPath.section) {
    case 0: {
        auto* cell = new RecordDetailCell(QStringLiteral("基本信息"));
        cell->addPhoto(shown(info.photoUrl));
        cell->setRows({{QStringLiteral("姓名"), shown(info.stdName)},
                       {QStringLiteral("性别"), shown(info.sexName)},
                       {QStringLiteral("身份证"), shown(info.idNumber)},
                       {QStringLiteral("出生日期"), birthdayText(info.birthday)},
                       {QStringLiteral("民族"), shown(info.nationName)},
                       {QStringLiteral("户籍所在地"), shown(info.domicileDistName)},
                       {QStringLiteral("政治面貌"), shown(info.politicalStatusName)},
                       {QStringLiteral("联系方式"), shown(info.tel)},
                       {QStringLiteral("QQ"), shown(info.qq)},
                       {QStringLiteral("微信"), shown(info.weChat)}},
                      valueColor);
        return cell;
    }
    case 1: {
        auto* cell = new RecordDetailCell(QStringLiteral("在校信息"));
        // The school's name comes from the app's configuration and not from the reply, so it can
        // show before the record has arrived.
        cell->setRows({{QStringLiteral("学号"), shown(info.stdCd)},
                       {QStringLiteral("生源地"), shown(info.sourceDistName)},
                       {QStringLiteral("学校"), AppConfig::instance().schoolName()},
                       {QStringLiteral("学院"), shown(info.academyName)},
                       {QStringLiteral("年级"), gradeText(info.grade)},
                       {QStringLiteral("专业"), shown(info.majorName)},
                       {QStringLiteral("班级"), shown(info.className)},
                       {QStringLiteral("辅导员"), shown(info.staffName)},
                       {QStringLiteral("所在寝室"), shown(info.dormAddress)},
                       {QStringLiteral("学费卡号"), shown(info.tuitionCartNo)}},
                      valueColor);
        return cell;
    }
    case 2: {
        auto* cell = new RecordDetailCell(QStringLiteral("等级考试信息"));
        QList<RecordDetailCell::Line> lines;
        // Two things can be missing, the whole reply or only its list; both end as an empty list
        // and a section without lines.
        const QList<StdCertificateDetail> certificates =
            m_stdInfo ? m_stdInfo->stdCertificateList.value_or(QList<StdCertificateDetail>()) : QList<StdCertificateDetail>();
        for (const StdCertificateDetail& c : certificates) {
            // Lines keep the order of the reply, and repeated certificates are not merged, which
            // keeps their number equal to the count used for the row height.
            lines.append({shown(c.certificateName), shown(c.certificateTypeName)});
        }
        cell->setLines(lines, 44, 26, 18, valueColor);
        return cell;
    }
    // Takes section 3, the last of the four, as the default branch of sectionHeight does.
    default: {
        auto* cell = new RecordDetailCell(QStringLiteral("联系人信息"));
        cell->setRows({{QStringLiteral("家庭住址"), shown(info.familyAddress)},
                       {QStringLiteral("父亲姓名"), shown(info.fatherName)},
                       {QStringLiteral("父亲工作单位"), shown(info.fatherJob)},
                       {QStringLiteral("父亲联系方式"), shown(info.fatherTel)},
                       {QStringLiteral("母亲姓名"), shown(info.motherName)},
                       {QStringLiteral("母亲工作单位"), shown(info.motherJob)},
                       {QStringLiteral("母亲联系方式"), shown(info.motherTel)}},
                      valueColor);
        return cell;
    }
    }
}

double StudentDetailInfoTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // Counts the same list that section 2 draws. No reply or no list counts as 0, so the row
    // starts at 48 and grows when the reload asks again.
    const int certificates =
        m_stdInfo && m_stdInfo->stdCertificateList ? int(m_stdInfo->stdCertificateList->size()) : 0;
    return sectionHeight(indexPath.section, certificates);
}

double StudentDetailInfoTableViewController::heightForHeaderInSection(UITableView*, int)
{
    // Follows the width of the view: 400 wide gives a band 24 high.
    return 0.06 * view()->width();
}

QWidget* StudentDetailInfoTableViewController::viewForHeaderInSection(UITableView*, int)
{
    // An empty clear band: the table's background shows between the sections.
    auto* band = new QWidget;
    band->setAttribute(Qt::WA_TranslucentBackground);
    return band;
}

#include "moc_StudentDetailInfoTableViewController.cpp"
