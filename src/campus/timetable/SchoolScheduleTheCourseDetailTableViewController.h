#pragma once
// "课程详情": one lesson of the timetable, its course, teacher, date and times, place and weekday,
// and an empty "课程介绍". A plain screen (BaseViewController.h). The place
// name comes from the school's cached places: at once when they are cached, else when they
// arrive; a failed lookup shows the failure toast and closes the screen.
#include "campus/timetable/TimetableModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class ProgressHUD;

class SchoolScheduleTheCourseDetailTableViewController : public UIViewController,
                                                         public UITableViewDataSource,
                                                         public UITableViewDelegate {
    Q_OBJECT
public:
    explicit SchoolScheduleTheCourseDetailTableViewController(QObject* parent = nullptr);
    ~SchoolScheduleTheCourseDetailTableViewController() override;

    const CourseBO& courseBO() const { return m_courseBO; }
    void setCourseBO(const CourseBO& course) { m_courseBO = course; }
    QString addressName() const { return m_addressName; }
    UITableView* tableView() const { return m_tableView; }

    // 1 "星期一" .. 7 "星期日"; anything else the empty text.
    static QString getTheWeekNameWithId(std::optional<qint64> weekId);
    // "yyyy年MM月dd日 HH:mm-HH:mm" of two "yyyy-MM-dd HH:mm:ss" texts; empty when either does not read.
    static QString getTheWantTimeWithTimeBegin(const std::optional<QString>& begin, const std::optional<QString>& end);
    // The place row: the place's name directly followed by the classroom, or the classroom alone
    // for a lesson without a place id.
    static QString placeText(const CourseBO& course, const QString& addressName);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfSectionsInTableView(UITableView* tableView) override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void setTheBackButThePage();
    void backButtonAboutSelfBar();

    CourseBO m_courseBO;
    QString m_addressName;
    UITableView* m_tableView = nullptr;
};
