#pragma once
// The form that group creation and group profile editing share: a portrait header (each screen
// builds its own), then "群名称", "群分类" and "群标签" (44 points each) and, in a section of its
// own, "群介绍" (88 points). A tap on a row opens its editor or picker: the name editor (one
// line, empty, "确认"), the type picker, the tag picker and the introduction editor (several
// lines, empty, "确认"). What a row shows and what a confirmed value changes is each screen's.
#include "contacts/SelectGroupPickers.h"
#include "foundation/ui/BaseTableViewController.h"

#include <QPointer>

class GroupFormController : public BaseTableViewController,
                            public SelectGroupTypeDelegate,
                            public SelectGroupTagDeleagate {
    Q_OBJECT
public:
    explicit GroupFormController(QObject* parent = nullptr);

    // The "确认" of the name and introduction editors on top of the stack.
    void doneEditName();
    void doneEditIntroduce();

    void viewDidLoad() override;
    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    // What the rows show.
    virtual QString nameRowText() const = 0;
    virtual QString typeRowText() const = 0;
    virtual QList<EnumInfoBO> formTags() const = 0;
    virtual QString introText() const = 0;
    // A confirmed value.
    virtual void nameConfirmed(const QString& text) = 0;
    virtual void introConfirmed(const QString& text) = 0;
    // Reloads and pops the editor or picker on top (animated).
    void reloadAndPop();
    // A header of the screen's width and 100 points on the form's background.
    QWidget* makeHeader();

private:
    void push(UIViewController* screen);
};
