/*
 * Builds a three-section staff record out of two independent replies. load() sends both requests
 * together, and each success fills its own optional and reloads the table, so the replies may
 * arrive in either order. Sections 0 and 2 read m_staffInfo, section 1 reads m_tchCourse, and
 * whatever has not arrived is drawn as missing. Both requests share one failure path, where
 * m_failed lets only the first alert through.
 */
#include "profile/records/TeacherDetailInfoTableViewController.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLeave.h"
#include "profile/records/RecordDetailCell.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QPalette>

const QString TeacherDetailInfoTableViewController::kNotFilled = QStringLiteral("未填写");

TeacherDetailInfoTableViewController::TeacherDetailInfoTableViewController(QObject* parent)
    : UIViewController(parent)
{
}

QString TeacherDetailInfoTableViewController::processNil(const std::optional<QString>& text)
{
    return text ? *text : kNotFilled;
}

QString TeacherDetailInfoTableViewController::courseLine(int index, const std::optional<QString>& courseName)
{
    // Index 0 with "高等数学" gives "1,高等数学"; index 2 without a name gives "3,". The name is put in
    // last, so a "%1" inside it is not taken for a place marker.
    return QStringLiteral("%1,%2").arg(index + 1).arg(courseName.value_or(QString()));
}

void TeacherDetailInfoTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("学工详情"));
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // This class overrides no heightForRowAtIndexPath, so the row heights come from this setting;
    // the 64 below is only the estimate.
    m_tableView->setRowHeight(UITableViewAutomaticDimension);
    m_tableView->setEstimatedRowHeight(64);
    RecordDetailCell::dressRecordTable(view(), m_tableView);
    // Comes last because both success replies use m_tableView without a null check.
    load();
}

void TeacherDetailInfoTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // Null until viewDidLoad has made the table.
    if (m_tableView) {
        m_tableView->setGeometry(view()->rect());
    }
}

void TeacherDetailInfoTableViewController::load()
{
    QPointer<TeacherDetailInfoTableViewController> self(this);
    // Both with the account id, which the staff services take for the staff member's own record.
    const qint64 id = WholeUserInfoService::getInstance().curUserId();
    // Passed to both requests, so failed() can run twice for one load. The QPointer is captured by
    // value and turns null with the screen, which makes a late failure harmless to a destroyed
    // object.
    const auto failure = [self](qint64, const QString& message) {
        if (self) self->failed(message);
    };
    CommonHttpTool::getStaffBaseInfoWithId(
        id,
        [self](const GetStaffBaseInfoResult& result) {
            if (!self) return;
            self->m_staffInfo = result;
            // Redraws all three sections, including the courses, which stay empty if their reply
            // is still on its way.
            self->m_tableView->reloadData();
        },
        failure);
    CommonHttpTool::getTchCourseInfoListWithId(
        id,
        [self](const GetTchCourseInfoListDetail& result) {
            if (!self) return;
            self->m_tchCourse = result;
            self->m_tableView->reloadData();
        },
        failure);
}

// A failure does not discard what the other request has stored. When the screen has no navigation
// controller the method returns before m_failed is set, so that failure does not use up the one
// alert.
void TeacherDetailInfoTableViewController::failed(const QString& message)
{
    // One alert, one way back: the second failure would pop the screen beneath too.
    if (m_failed || !navigationController()) return;   // a screen that has left shows nothing
    // Set before the alert opens, because the other request may fail while the alert is still up.
    m_failed = true;
    ScreenLeave::alertThenLeave(message, this);
}

// Gives null before the table exists or when the cell is of another type, so callers must check
// the result.
RecordDetailCell* TeacherDetailInfoTableViewController::sectionCell(int section) const
{
    return m_tableView ? qobject_cast<RecordDetailCell*>(
                             m_tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, section)))
                       : nullptr;
}

UITableViewCell* TeacherDetailInfoTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    static const QColor valueColor = Palette::textSoft();
    switch (indexPath.section) {
    case 0: {
        // Without a reply the default record has no texts, so processNil fills the rows with "未填写"
        // while the request is running, just as it does for fields the reply leaves out.
        const GetStaffBaseInfoResult info = m_staffInfo.value_or(GetStaffBaseInfoResult());
        auto* cell = new RecordDetailCell(QStringLiteral("基本信息"), RecordDetailCell::Separator::WidthRatio);
        cell->addPhoto(info.photoUrl.value_or(QString()));
        cell->setRows({{QStringLiteral("姓名"), processNil(info.staffName)},
                       {QStringLiteral("性别"), processNil(info.sexName)},
                       // The staff number is shown as it is: blank when missing.
                       {QStringLiteral("教工号"), info.staffCd.value_or(QString())},
                       {QStringLiteral("所属部门"), processNil(info.orgName)},
                       {QStringLiteral("民族"), processNil(info.nationName)},
                       {QStringLiteral("职称"), processNil(info.jobTitleName)},
                       {QStringLiteral("职位"), processNil(info.jobName)},
                       {QStringLiteral("联系方式"), processNil(info.tel)},
                       {QStringLiteral("QQ"), processNil(info.qq)},
                       {QStringLiteral("微信"), processNil(info.weChat)}},
                      valueColor);
        return cell;
    }
    case 1: {
        auto* cell = new RecordDetailCell(QStringLiteral("教授科目"), RecordDetailCell::Separator::WidthRatio);
        QList<RecordDetailCell::Line> lines;
        // A missing reply and a reply without a list both become an empty list, which gives a
        // section with no lines.
        const QList<TchCourseInfoListDetail> courses =
            m_tchCourse ? m_tchCourse->tchCourseInfoList.value_or(QList<TchCourseInfoListDetail>())
                        : QList<TchCourseInfoListDetail>();
        // Runs by index because courseLine numbers each course by its position in the reply. The
        // second part of each line is left out, as a course has only one text to show.
        for (int i = 0; i < courses.size(); ++i) {
            lines.append({courseLine(i, courses.at(i).courseName), std::nullopt});
        }
        cell->setLines(lines, 34, 30, 16, valueColor);
        return cell;
    }
    default: {
        auto* cell = new RecordDetailCell(QStringLiteral("简介"), RecordDetailCell::Separator::WidthRatio);
        // No reply and a reply without a summary both reach processNil as an empty optional and
        // read "未填写"; a summary that is present but empty stays blank.
        cell->setText(processNil(m_staffInfo ? m_staffInfo->summary : std::nullopt));
        return cell;
    }
    }
}

QWidget* TeacherDetailInfoTableViewController::viewForHeaderInSection(UITableView*, int)
{
    auto* band = new QWidget;
    band->setAttribute(Qt::WA_TranslucentBackground);
    return band;
}

#include "moc_TeacherDetailInfoTableViewController.cpp"
