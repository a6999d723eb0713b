/*
 * Collects a new group's name, type, tags and introduction and submits them. The confirm callbacks
 * fill the members, the row text methods read them back for the table, and createGroup() validates
 * them, turns them into a record and a list of tag ids, and passes both to the session service.
 * While a request is under way m_sending makes further taps do nothing.
 */
#include "contacts/CreateGroupController.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr int kCreatePortraitSide = 80;
const QString kCreateUnset = QStringLiteral("未设置");
} // namespace

const QString CreateGroupController::kFailed = QStringLiteral("创建群组失败,请稍后重试");

CreateGroupController::CreateGroupController(QObject* parent) : GroupFormController(parent)
{
    ContactsResources::ensureLoaded();
}

// The result doubles as the alert text, so the user is told of one gap at a time: with a name but
// neither type nor tags, only the type is asked for.
QString CreateGroupController::validate(const QString& groupName, const std::optional<EnumInfoBO>& groupType,
                                        const QList<EnumInfoBO>& groupTagArray)
{
    if (groupName.isEmpty()) return QStringLiteral("请设置群组名称");
    if (!groupType) return QStringLiteral("请设置群组类型");
    if (groupTagArray.isEmpty()) return QStringLiteral("请至少选择一个群组标签");
    return {};
}

// An introduction that was never confirmed leaves groupDesc as the record's default, while one
// confirmed as empty text is stored as an empty string.
BaseGroupInfo CreateGroupController::groupRecord(qint64 crtUserId, const QString& groupName, const EnumInfoBO& groupType,
                                                 const std::optional<QString>& groupIntroduce)
{
    BaseGroupInfo group;
    group.crtUserId = crtUserId;
    group.groupName = groupName;
    group.groupType = groupType.enumKey;
    if (groupIntroduce) group.groupDesc = *groupIntroduce;
    return group;
}

QList<qint64> CreateGroupController::tagList(const QList<EnumInfoBO>& groupTagArray)
{
    QList<qint64> ids;
    for (const EnumInfoBO& tag : groupTagArray) ids << tag.enumKey;
    return ids;
}

void CreateGroupController::viewDidLoad()
{
    GroupFormController::viewDidLoad();
    QPointer<CreateGroupController> self(this);
    // The closure holds a weak pointer, so a tap that arrives after the controller is gone does
    // nothing.
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("创建"), [self] {
        if (self) self->createGroup();
    }));
    setTitle(QStringLiteral("创建群"));

    QWidget* header = makeHeader();
    auto* portrait = new UIImageView(UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait), header);
    portrait->setCornerRadius(4);
    // Centred in the header: at a width of 320 the left edge is (320 - 80) / 2 = 120.
    portrait->setGeometry((header->width() - kCreatePortraitSide) / 2, (header->height() - kCreatePortraitSide) / 2, kCreatePortraitSide,
                          kCreatePortraitSide);
    m_groupPortrait = portrait;
    tableView()->setTableHeaderView(header);
    tableView()->reloadData();
}

QString CreateGroupController::nameRowText() const
{
    return m_groupName.isEmpty() ? kCreateUnset : m_groupName;
}

QString CreateGroupController::typeRowText() const
{
    return m_groupType ? m_groupType->enumValue : kCreateUnset;
}

void CreateGroupController::doneSelcetType(const EnumInfoBO& type)
{
    // Stored before the reload, because the rows read the type back through typeRowText().
    m_groupType = type;
    reloadAndPop();
}

void CreateGroupController::doneSelectGroupTag(const QList<EnumInfoBO>& tags)
{
    // The picker closes itself.
    m_groupTagArray = tags;
    if (tableView()) tableView()->reloadData();
}

void CreateGroupController::createGroup()
{
    if (m_sending) return;
    const QString gap = validate(m_groupName, m_groupType, m_groupTagArray);
    if (!gap.isEmpty()) {
        AlertUtil::alert(gap, this);
        return;
    }
    WholeUserInfoService& svc = WholeUserInfoService::getInstance();
    const UserInfoPtr me = svc.curUserInfo();
    // Dereferencing the type relies on validate() having returned empty, which it does only with a
    // type set. The creator is the loaded user's id, or 0 if that record has none; curUserId()
    // serves only when no user is loaded.
    const BaseGroupInfo record = groupRecord(me ? me->userId.value_or(0) : svc.curUserId(), m_groupName, *m_groupType,
                                             m_groupIntroduce);
    const ScreenSave save(this);
    // Raised before the call: if a callback ran at once, setting the flag afterwards would leave
    // the form blocked.
    m_sending = true;
    svc.createGroup(
        record, tagList(m_groupTagArray),
        [this, save] {
            // The reply can arrive after the screen has gone, so the member is written only while
            // it is live.
            if (save.isLive()) m_sending = false;
            save.succeed(QStringLiteral("创建群组成功"), save.leave());
        },
        // Whatever the server said, the user reads one text.
        save.failedSaying(kFailed, [this] { m_sending = false; }));
}

#include "moc_CreateGroupController.cpp"
