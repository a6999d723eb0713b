#pragma once
// One student's lessons of one course range over the term, every state listed, with the batch
// change of their states: "编辑"/"完成" ticks lessons (held as row numbers in tick order) and
// slides up the tool bar of four equal buttons. Loads (all states) when the view loads and
// after each successful change; a failed load, also the reload after a change, shows the toast
// and goes back to the student list.
#include "sign/TchSignModels.h"
#include "foundation/ui/BaseTableViewController.h"

class SignStateToolBar;
class UIBarButtonItem;

class TchHisStdDetailSummaryController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit TchHisStdDetailSummaryController(QObject* parent = nullptr);

    // Inputs.
    qint64 joinId = 0;
    qint64 curTermId = 0;
    qint64 courseId = 0;
    qint64 stdId = 0;
    QString classRangeId;

    qint64 curUserId() const { return m_curUserId; }
    const QList<TchGetSignStdDetail>& statisticArray() const { return m_statisticArray; }
    // The ticked rows' numbers, in tick order.
    QList<int> selectArrayIndex() const;
    bool isEditing() const;
    SignStateToolBar* toolView() const { return m_toolView; }

    void viewDidLoad() override;
    void showToolBar();
    void batchChange(qint64 signStatus);

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 146; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void initViews();

    qint64 m_curUserId = 0;
    QList<TchGetSignStdDetail> m_statisticArray;
    SignStateToolBar* m_toolView = nullptr;
    UIBarButtonItem* m_editItem = nullptr;
};
