#pragma once
// The group profile editor ("编辑群资料"): the creation form's rows over a working copy of the
// group (name, type, tags, introduction, portrait). The store's group is never touched here:
// "提交" sends the whole copy through the session ("群组名称不能为空" for an empty name), which
// changes the store once the server has confirmed. A tap on the header picks one picture from
// the album, crops it ("图片剪裁", square, from the largest centred square) and uploads it at
// once as JPEG; the returned path goes into the working copy only, so going back without
// "提交" leaves the group's portrait as it was.
#include "contacts/GroupFormController.h"
#include "platform/ui/UIImageView.h"
#include "session/service/WholeUserInfoService.h"

#include <QPointer>

class ScreenSave;

class ImageCropViewController;

class GroupSettingViewController : public GroupFormController {
    Q_OBJECT
public:
    explicit GroupSettingViewController(QObject* parent = nullptr);

    GroupInfoPtr groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(GroupInfoPtr value) { m_groupInfoBO = std::move(value); }
    const BaseGroupInfo& modifyInfo() const { return m_modifyInfo; }
    const QList<EnumInfoBO>& modifyTagArray() const { return m_modifyTagArray; }
    UIImageView* groupPortrait() const { return m_groupPortrait; }
    ImageCropViewController* cropController() const;

    // The working copy of `group`: its id, name, portrait, type and introduction, nothing else.
    static BaseGroupInfo workingCopy(const BaseGroupInfo& group);
    // The group's tags (BaseGroupInfo::tagKeys): keys the enumeration does not know are
    // skipped; the others in the text's order.
    static QList<EnumInfoBO> tagsOf(const BaseGroupInfo& group);

    // "提交".
    void modifyGroupInfo();
    // A tap on the header.
    void startImagePicker();
    // The crop screen's "完成": uploads the picture (JPEG, shrunk by the size of its bytes), its
    // outcome told by `save` (made over the crop screen).
    void uploadPortrait(const ScreenSave& save, const QImage& cropped);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void doneSelcetType(const EnumInfoBO& type) override;
    void doneSelectGroupTag(const QList<EnumInfoBO>& tags) override;

protected:
    QString nameRowText() const override { return m_modifyInfo.groupName.value_or(QString()); }
    QString typeRowText() const override;
    QList<EnumInfoBO> formTags() const override { return m_modifyTagArray; }
    QString introText() const override { return m_modifyInfo.groupDesc.value_or(QString()); }
    void nameConfirmed(const QString& text) override { m_modifyInfo.groupName = text; }
    void introConfirmed(const QString& text) override { m_modifyInfo.groupDesc = text; }

private:
    void openCrop(const QImage& image, int run);
    void placeHeader();

    GroupInfoPtr m_groupInfoBO;
    BaseGroupInfo m_modifyInfo;
    QList<EnumInfoBO> m_modifyTagArray;
    QPointer<QWidget> m_header;
    QPointer<UIImageView> m_groupPortrait;
    QPointer<UILabel> m_changeLabel;
    QPointer<ImageCropViewController> m_crop;
    int m_pickRun = 0;
    bool m_cropOpened = false;
    bool m_sending = false;
};
