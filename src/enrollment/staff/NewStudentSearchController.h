#pragma once
// "搜索结果": one new student found by student number or ID-card number, with the state of one
// enrollment step. One implementation, three members (information form, registration, bed):
//   - a white screen with a 5-point strip at the top, the search bar ("请输入学号或者身份证号",
//     with "取消") below it and the result table below the bar;
//   - the bar takes the focus on every appearance;
//   - the keyboard's search key gives the focus up, empties the list, shows the overlay and
//     sends the text exactly as typed (an empty text too); no match shows "没有搜索到结果", a
//     failure the failure toast, and the list stays empty; only the latest search's reply counts;
//   - a tap acts as in the class lists; "取消" goes back.
#include "enrollment/staff/NewStudentListController.h"
#include "foundation/ui/SearchBarScreen.h"

#include <optional>

class NewStudentSearchController : public SearchBarScreen {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 5;

    const NewStudentStep& step() const { return m_member.step; }
    // The current result; absent until the first reply.
    const std::optional<QList<RegStdInfo>>& searchResult() const { return m_searchResult; }

    void viewDidLoad() override;

    // UITableViewDataSource / UITableViewDelegate
    int numberOfRowsInSection(UITableView*, int) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

signals:
    // A search's reply was applied (true) or failed (false); for tests.
    void searchFinished(bool ok);

protected:
    // The member's step; its rows open what makeTarget makes (the reuse id is the one for all).
    explicit NewStudentSearchController(NewStudentListController::Member member, QObject* parent = nullptr);

    QString placeholder() const override { return QStringLiteral("请输入学号或者身份证号"); }
    void search(const QString& typed) override;

private:
    NewStudentListController::Member m_member;
    std::optional<QList<RegStdInfo>> m_searchResult;
};
