/*
 * Edits a group's profile on a working copy, so the loaded group isn't touched by the pickers.
 * viewDidLoad fills m_modifyInfo and m_modifyTagArray, the rows read them, and modifyGroupInfo
 * sends both in one request. The portrait takes its own path: pick, crop, upload, and only then
 * does the new path enter the working copy. m_sending holds back a second submit while one is
 * running, and m_pickRun with m_cropOpened lets each pick open at most one crop screen.
 */
#include "contacts/GroupSettingViewController.h"
#include "contacts/ContactsResources.h"
#include "foundation/media/ImagePipeline.h"
#include "foundation/store/EnumResService.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/ImageCropViewController.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITapGestureRecognizer.h"
#include "session/service/IMHttpTool.h"

#include <QBuffer>
#include <QImageReader>

namespace {
constexpr int kSettingPortraitSide = 80;
constexpr int kSettingPortraitOffset = 40;   // the portrait's centre lies this far left of the header's
constexpr int kSettingLabelGap = 4;
const QString kSettingUploaded = QStringLiteral("图片上传成功");
const QString kSettingUploadFailed = QStringLiteral("图片上传失败");

// The uploaded bytes as the header shows them: decoded at about the portrait's size.
QPixmap portraitOf(const QByteArray& jpeg)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The size is read before decoding, and the scaled size must be set before read(). A 1000 x
    // 800 picture is decoded at 160 x 128; one no wider than 160, or of unknown size, is decoded
    // as it is.
    if (size.isValid() && size.width() > 2 * kSettingPortraitSide) {
        reader.setScaledSize(size.scaled(2 * kSettingPortraitSide, 2 * kSettingPortraitSide, Qt::KeepAspectRatio));
    }
    return QPixmap::fromImage(reader.read());
}
} // namespace

ImageCropViewController* GroupSettingViewController::cropController() const
{
    return m_crop;
}

GroupSettingViewController::GroupSettingViewController(QObject* parent) : GroupFormController(parent)
{
    ContactsResources::ensureLoaded();
}

BaseGroupInfo GroupSettingViewController::workingCopy(const BaseGroupInfo& group)
{
    // Only these five fields enter the copy. Another field to be edited needs its own line here,
    // or it would start out unset. The tags are kept apart, in m_modifyTagArray.
    BaseGroupInfo copy;
    copy.groupId = group.groupId;
    copy.groupName = group.groupName;
    copy.groupFlag = group.groupFlag;
    copy.groupType = group.groupType;
    copy.groupDesc = group.groupDesc;
    return copy;
}

QList<EnumInfoBO> GroupSettingViewController::tagsOf(const BaseGroupInfo& group)
{
    QList<EnumInfoBO> tags;
    for (const qint64 key : group.tagKeys()) {
        // A key without an entry is skipped, so the result can be shorter than the list of keys.
        if (const auto entry = EnumResService::getInstance().getGroupTagByKey(key)) tags << *entry;
    }
    return tags;
}

void GroupSettingViewController::viewDidLoad()
{
    GroupFormController::viewDidLoad();
    QPointer<GroupSettingViewController> self(this);
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("提交"), [self] {
        if (self) self->modifyGroupInfo();
    }));
    setTitle(QStringLiteral("编辑群资料"));

    // The copy must be filled before the reload at the end, because the rows show the copy and not
    // the group.
    if (m_groupInfoBO) {
        m_modifyInfo = workingCopy(*m_groupInfoBO);
        m_modifyTagArray = tagsOf(*m_groupInfoBO);
    }

    QWidget* header = makeHeader();
    auto* portrait = new UIImageView(header);
    portrait->setCornerRadius(4);
    portrait->setContentMode(UIViewContentMode::ScaleAspectFill);
    ViewUtil::setImageWithAddress(portrait, m_groupInfoBO ? m_groupInfoBO->groupFlag.value_or(QString()) : QString(),
                                  UIImage::imageNamed(ContactsResources::kDefaultGroupPortrait));
    auto* change = new UILabel(QStringLiteral("更换头像"), header);
    change->setFont(UIFont::systemFontOfSize(11));
    change->setTextColor(Palette::textDark());
    change->sizeToFit();
    // The whole header reacts to a tap, not just the portrait or its label.
    UITapGestureRecognizer::addTo(header, [self](QWidget*) {
        if (self) self->startImagePicker();
    });
    m_header = header;
    m_groupPortrait = portrait;
    m_changeLabel = change;
    // This needs the three members assigned just above; before that it returns without doing
    // anything.
    placeHeader();
    tableView()->setTableHeaderView(header);
    tableView()->reloadData();
}

void GroupSettingViewController::viewWillLayoutSubviews()
{
    GroupFormController::viewWillLayoutSubviews();
    placeHeader();
}

void GroupSettingViewController::placeHeader()
{
    // A layout pass can come before viewDidLoad has built the header.
    if (!m_header || !m_groupPortrait || !m_changeLabel) return;
    const int w = m_header->width();
    const int h = m_header->height();
    // For a header of 320 x 100 the left edge is 160 - 40 - 40 = 80 and the top is (100 - 80) / 2
    // = 10. The portrait then spans 80 to 160, with its centre 40 left of the middle, and the
    // label starts at 80 + 80 + 4 = 164.
    const int portraitLeft = w / 2 - kSettingPortraitOffset - kSettingPortraitSide / 2;
    m_groupPortrait->setGeometry(portraitLeft, (h - kSettingPortraitSide) / 2, kSettingPortraitSide, kSettingPortraitSide);
    m_changeLabel->move(portraitLeft + kSettingPortraitSide + kSettingLabelGap, (h - m_changeLabel->height()) / 2);
}

QString GroupSettingViewController::typeRowText() const
{
    // An unset type and a key without an entry both leave the row's text empty.
    if (!m_modifyInfo.groupType) return {};
    const auto entry = EnumResService::getInstance().getGroupTypeByKey(*m_modifyInfo.groupType);
    return entry ? entry->enumValue : QString();
}

void GroupSettingViewController::doneSelcetType(const EnumInfoBO& type)
{
    // Only the key is stored; typeRowText looks up its name during the reload that follows.
    m_modifyInfo.groupType = type.enumKey;
    reloadAndPop();
}

void GroupSettingViewController::doneSelectGroupTag(const QList<EnumInfoBO>& tags)
{
    m_modifyTagArray = tags;
    // Unlike the type's answer, this one reloads without popping anything.
    if (tableView()) tableView()->reloadData();
}

// ---- submitting ----

void GroupSettingViewController::modifyGroupInfo()
{
    // Further taps are ignored until the running request has answered.
    if (m_sending) return;
    if (m_modifyInfo.groupName.value_or(QString()).isEmpty()) {
        AlertUtil::alert(QStringLiteral("群组名称不能为空"), this);
        return;
    }
    QList<qint64> tags;
    for (const EnumInfoBO& tag : std::as_const(m_modifyTagArray)) tags << tag.enumKey;
    const ScreenSave save(this);
    // The flag is set only after the name check, so a refused empty name doesn't block the next
    // try. Success and failure both clear it.
    m_sending = true;
    WholeUserInfoService::getInstance().modifyWholeGroupInfo(
        m_modifyInfo, tags,
        [this, save] {
            // The callback holds a plain this, so the member is written only while the save still
            // counts as live.
            if (save.isLive()) m_sending = false;
            save.succeed(QStringLiteral("修改群组信息成功"), save.leave());
        },
        save.failed([this] { m_sending = false; }));
}

// ---- the portrait ----

void GroupSettingViewController::startImagePicker()
{
    QPointer<GroupSettingViewController> self(this);
    // Each pick gets its own number, by which openCrop recognises pictures that belong to an
    // earlier one.
    const int run = ++m_pickRun;
    m_cropOpened = false;
    MediaPicker::pickAssets(this, 1, [self, run](const QList<PhotoAsset>& assets) {
        if (!self || assets.isEmpty()) return;
        assets.first().requestImage(QSize(), PhotoContentMode::AspectFill, [self, run](const QImage& image) {
            // The picture may arrive on another thread, and more than once: the first arrival
            // on the GUI thread opens the crop screen.
            Dispatch::onMain([self, run, image] {
                if (self) self->openCrop(image, run);
            });
        });
    });
}

void GroupSettingViewController::openCrop(const QImage& image, int run)
{
    // If pick 2 has begun, a late picture of pick 1 is dropped because 1 != 2. A null image is
    // dropped before m_cropOpened is set, so a later good one from the same pick can still open
    // the screen.
    if (run != m_pickRun || m_cropOpened || image.isNull()) return;
    m_cropOpened = true;
    auto* crop = new ImageCropViewController(image);
    crop->setTitle(QStringLiteral("图片剪裁"));
    crop->setKeepingCropAspectRatio(true);
    crop->setToolbarHidden(true);
    crop->setCropRect(ImagePipeline::centredSquare(image.size()));
    QPointer<GroupSettingViewController> self(this);
    // The closures are stored in the crop screen itself, so they refer to it through a guarded
    // pointer that doesn't own it.
    QPointer<ImageCropViewController> cropGuard(crop);
    crop->onFinished = [self, cropGuard](const QImage& cropped) {
        if (!self || !cropGuard) return;
        // The crop screen is where the user looks: the overlay covers it at once.
        const ScreenSave save(self, nullptr, cropGuard->view());
        // The upload starts in a later turn of the main queue, when the save already exists; the
        // closure carries its own copy of it.
        Dispatch::mainAsync([self, save, cropped] {
            if (self) self->uploadPortrait(save, cropped);
        });
    };
    crop->onCancelled = [cropGuard] {
        if (cropGuard) cropGuard->dismissStack(true);
    };
    // uploadPortrait takes the crop screen from this member, so it must be set before the user can
    // finish cropping.
    m_crop = crop;
    ImageCropViewController::present(this, crop);
}

void GroupSettingViewController::uploadPortrait(const ScreenSave& save, const QImage& cropped)
{
    // The outcome answers by the save's rule: on the crop screen while it stands, and on this
    // screen once the crop screen has gone (it showed nothing then).
    QPointer<GroupSettingViewController> self(this);
    // A local pointer ties the outcome to this crop screen, even if a later pick puts another one
    // into m_crop.
    QPointer<ImageCropViewController> crop(m_crop);
    const qint64 groupId = m_groupInfoBO ? m_groupInfoBO->groupId.value_or(0) : m_modifyInfo.groupId.value_or(0);
    // The generic parameters accept whatever a failure callback passes; the values aren't used.
    const auto failed = [crop, save](auto&&...) {
        // The crop screen stays for another try.
        if (crop) crop->reopenForAnswer();
        save.fail(kSettingUploadFailed);
    };
    // JPEG bytes, shrunk by the size of the bytes to be sent.
    ImagePipeline::uploadDataAsync(
        cropped, ImagePipeline::kDefaultQuality, ImagePipeline::kPictureShrinkStep,
        [self, crop, save, groupId, failed](const QByteArray& data) {
            IMHttpTool::uploadGroupPotrait(
                groupId, data,
                [self, crop, save, data](const UploadPortraitResult& result) {
                    const QString path = result.path;
                    save.succeed(kSettingUploaded, [self, crop, data, path] {
                        // The path goes into the working copy only and is sent along with the next
                        // submit.
                        self->m_modifyInfo.groupFlag = path;
                        // The header is drawn from the bytes just sent, so the picture needn't be
                        // loaded back from its new path.
                        if (self->m_groupPortrait) self->m_groupPortrait->setImage(portraitOf(data));
                        if (crop) crop->dismissStack(true);
                    });
                },
                failed);
        });
}

#include "moc_GroupSettingViewController.cpp"
