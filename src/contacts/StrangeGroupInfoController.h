#pragma once
// The information screen of a group the user does not belong to: portrait, name, id and type,
// tags and introduction, and "申请加群", which sends a join request with the user's greeting.
// It keeps nothing and observes nothing; each tap sends a request.
#include "foundation/ui/BaseTableViewController.h"
#include "platform/ui/UIButton.h"
#include "session/model/BaseGroupInfo.h"

#include <QPointer>

class StrangeGroupInfoController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit StrangeGroupInfoController(QObject* parent = nullptr);

    const BaseGroupInfo& groupInfoBO() const { return m_groupInfoBO; }
    void setGroupInfoBO(const BaseGroupInfo& value) { m_groupInfoBO = value; }
    UIButton* firstBtn() const { return m_firstBtn; }
    // The greeting of the request: "你好,我是" and the nick name.
    static QString joinRequestText(const QString& nickName);

    void firstButtonClicked();

    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return false; }

private:
    BaseGroupInfo m_groupInfoBO;
    QPointer<UIButton> m_firstBtn;
};
