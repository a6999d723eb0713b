#pragma once
// The group creation form ("创建群"): a name, a type and one to three tags are required, an
// introduction is optional. "创建" checks them in that order ("请设置群组名称", "请设置群组类型",
// "请至少选择一个群组标签") and sends the group through the session, which stores it with the
// user as its owner and tells the group list. Any failure reads "创建群组失败,请稍后重试"; the
// form keeps its values. A group is created without a portrait (the profile editor sets it).
#include "contacts/GroupFormController.h"
#include "platform/ui/UIImageView.h"
#include "session/model/BaseGroupInfo.h"

#include <optional>

class CreateGroupController : public GroupFormController {
    Q_OBJECT
public:
    static const QString kFailed;   // "创建群组失败,请稍后重试"

    explicit CreateGroupController(QObject* parent = nullptr);

    // The first gap of the form, in the order name, type, tags; empty when complete.
    static QString validate(const QString& groupName, const std::optional<EnumInfoBO>& groupType,
                            const QList<EnumInfoBO>& groupTagArray);
    // The record sent: creator, name, type and, only once the introduction was confirmed, its text.
    static BaseGroupInfo groupRecord(qint64 crtUserId, const QString& groupName, const EnumInfoBO& groupType,
                                     const std::optional<QString>& groupIntroduce);
    // The tag ids in the list's order.
    static QList<qint64> tagList(const QList<EnumInfoBO>& groupTagArray);

    const QString& groupName() const { return m_groupName; }
    const std::optional<EnumInfoBO>& groupType() const { return m_groupType; }
    const QList<EnumInfoBO>& groupTagArray() const { return m_groupTagArray; }
    const std::optional<QString>& groupIntroduce() const { return m_groupIntroduce; }
    UIImageView* groupPortrait() const { return m_groupPortrait; }

    // "创建".
    void createGroup();

    void viewDidLoad() override;
    void doneSelcetType(const EnumInfoBO& type) override;
    void doneSelectGroupTag(const QList<EnumInfoBO>& tags) override;

protected:
    QString nameRowText() const override;
    QString typeRowText() const override;
    QList<EnumInfoBO> formTags() const override { return m_groupTagArray; }
    QString introText() const override { return m_groupIntroduce.value_or(QString()); }
    void nameConfirmed(const QString& text) override { m_groupName = text; }
    void introConfirmed(const QString& text) override { m_groupIntroduce = text; }

private:
    QString m_groupName;
    std::optional<EnumInfoBO> m_groupType;
    QList<EnumInfoBO> m_groupTagArray;
    std::optional<QString> m_groupIntroduce;   // set once the introduction editor was confirmed
    QPointer<UIImageView> m_groupPortrait;
    bool m_sending = false;
};
