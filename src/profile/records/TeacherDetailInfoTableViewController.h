#pragma once
// The logged-in staff member's own school record, read-only: a plain table screen titled
// "学工详情" of three self-sizing sections (basic information with the photo, the courses
// taught, the introduction). Both records are asked for at once with the account id; each
// success stores its part and redraws. The first failure shows the alert "提示" with its message
// and "确定" pops the screen; a later failure shows nothing more, so the user ends on the screen
// beneath (the me tab) after one alert. Replies after the screen has gone change nothing.
#include "foundation/model/RecordModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <optional>

class RecordDetailCell;

class TeacherDetailInfoTableViewController : public UIViewController,
                                             public UITableViewDataSource,
                                             public UITableViewDelegate {
    Q_OBJECT
public:
    static const QString kNotFilled;   // "未填写"

    explicit TeacherDetailInfoTableViewController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    UITableView* tableView() const { return m_tableView; }
    const std::optional<GetStaffBaseInfoResult>& staffInfo() const { return m_staffInfo; }
    const std::optional<GetTchCourseInfoListDetail>& tchCourse() const { return m_tchCourse; }
    RecordDetailCell* sectionCell(int section) const;

    // The text itself, "未填写" when there is none; an empty text stays empty.
    static QString processNil(const std::optional<QString>& text);
    // "%d,%@": the position from 1, a comma and the course's name (nothing after a missing name).
    static QString courseLine(int index, const std::optional<QString>& courseName);

    int numberOfSectionsInTableView(UITableView* tableView) override { return 3; }
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 22.5; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0; }
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return false; }

private:
    void load();
    void failed(const QString& message);

    UITableView* m_tableView = nullptr;
    std::optional<GetStaffBaseInfoResult> m_staffInfo;
    std::optional<GetTchCourseInfoListDetail> m_tchCourse;
    bool m_failed = false;
};
