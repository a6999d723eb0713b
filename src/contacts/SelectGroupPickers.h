#pragma once
// The two pickers of the group forms. The type picker ("选择类型") lists the group types of the
// enumeration cache and hands the tapped one back at once; the tag picker ("选择标签") lists the
// group tags, toggles up to three of them ("群组标签最多可选择3个" refuses a fourth) and hands
// them back on "确认" in the enumeration's order, whatever the order of the taps. Both open
// with nothing chosen and change nothing themselves. Leaving by the back button hands nothing
// back. The delegate is not retained; a delegate that is a QObject counts as gone once destroyed.
#include "foundation/model/EnumProvinceModels.h"
#include "foundation/ui/BaseTableViewController.h"

#include <QMap>
#include <QPointer>

class SelectGroupTypeDelegate {
public:
    virtual ~SelectGroupTypeDelegate() = default;
    virtual void doneSelcetType(const EnumInfoBO& type) = 0;
};

class SelectGroupTagDeleagate {
public:
    virtual ~SelectGroupTagDeleagate() = default;
    virtual void doneSelectGroupTag(const QList<EnumInfoBO>& tags) = 0;
};

class SelectGroupTypeController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit SelectGroupTypeController(QObject* parent = nullptr);
    SelectGroupTypeDelegate* delegate() const { return m_delegateGuard ? m_delegate : nullptr; }
    void setDelegate(SelectGroupTypeDelegate* delegate);
    const QList<EnumInfoBO>& groupTypeArray() const { return m_groupTypeArray; }

    void viewDidLoad() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    SelectGroupTypeDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    QList<EnumInfoBO> m_groupTypeArray;
};

class SelectGroupTagController : public BaseTableViewController {
    Q_OBJECT
public:
    static constexpr int kMaxTags = 3;

    explicit SelectGroupTagController(QObject* parent = nullptr);
    SelectGroupTagDeleagate* delegate() const { return m_delegateGuard ? m_delegate : nullptr; }
    void setDelegate(SelectGroupTagDeleagate* delegate);
    const QList<EnumInfoBO>& groupTagArray() const { return m_groupTagArray; }
    // Row index -> 0 or 1, for every row.
    const QMap<int, int>& selectDict() const { return m_selectDict; }
    // The chosen tags in the enumeration's order.
    QList<EnumInfoBO> chosenTags() const;
    // "确认".
    void doneSelect();

    void viewDidLoad() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    SelectGroupTagDeleagate* m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    QList<EnumInfoBO> m_groupTagArray;
    QMap<int, int> m_selectDict;
};
