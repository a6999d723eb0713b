#pragma once
// The student's course sign home, titled "上课签到" (menu code 20): a green header with the
// class and name, today's weekday and date and "签到记录"; a prompt bar naming the lesson that
// can be signed now; today's lessons on a time line; and a location pin that starts the sign of
// that lesson through the place step.
//
// Every appearance (also on return from the sign steps) asks for the student record and the
// day's lessons side by side and redraws once both of that appearance have come; a failure
// shows its message and keeps what was shown. A pull of 60 points reloads the lessons (and the
// record, while the one of this appearance has not shown), at most once in 30 seconds. Only
// the newest of these loads shows what it brings: an older reply, and an older failure, is
// dropped. The open window is chosen on the device with AppClock::now(): the first
// lesson in the reply's order whose start-of-class (tested first) or end-of-class window holds
// the moment, both bounds inside; a missing or unreadable window time counts as closed.
#include "sign/StdSignModels.h"
#include "foundation/model/RecordModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

#include <optional>

class UILabel;
class UIButton;
class UIImageView;

class StdCourseSignMainController : public BaseViewController,
                                    public UITableViewDataSource,
                                    public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 96;
    static constexpr double kPullDistance = 60;
    static constexpr qint64 kRefreshSeconds = 30;

    explicit StdCourseSignMainController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // What the screen holds and shows.
    const QList<StdSignDetailDTO>& courseArray() const { return m_courseArray; }
    const std::optional<QString>& signType() const { return m_signType; }
    const QString& theCurSignEnd() const { return m_theCurSignEnd; }
    const QString& timeReplaceNow() const { return m_timeReplaceNow; }
    qint64 lastUpdTime() const { return m_lastUpdTime; }
    UILabel* classNameLabel() const { return m_classNameLabel; }
    UILabel* weekdayLabel() const { return m_weekdayLabel; }
    UILabel* dateLabel() const { return m_dateLabel; }
    UILabel* promptLabel() const { return m_promptLabel; }
    UIButton* recordButton() const { return m_recordButton; }
    UITableView* tableView() const { return m_tableView; }
    UIImageView* locImageView() const { return m_locImageView; }

    // The lesson whose window is open now (rewrites the prompt and the hand-over values).
    std::optional<StdSignDetailDTO> checkValidCourse();
    // The user's actions.
    void gotoLoc();
    void gotoHis();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.0001; }
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

private:
    struct Run;
    // Asks for the day's lessons, and for the student record while the screen does not show the
    // one of this appearance.
    void load();
    void showRecord(const std::optional<StdInfoDetail>& info);
    void showDay();   // the weekday and date of the app clock's today
    void showLessons(const StdCourseTodayCheckDTO& courses);
    void pullToRefresh();

    qint64 m_curUserId = 0;
    qint64 m_stdId = 0;
    qint64 m_curTermId = 0;
    QList<StdSignDetailDTO> m_courseArray;
    std::optional<QString> m_signType;
    QString m_theCurSignEnd;
    QString m_timeReplaceNow;
    qint64 m_lastUpdTime = 0;
    bool m_recordShown = false;   // the record of this appearance is shown

    QWidget* m_header = nullptr;
    QWidget* m_timeLine = nullptr;
    QWidget* m_promptBar = nullptr;
    UILabel* m_classNameLabel = nullptr;
    UILabel* m_weekdayLabel = nullptr;
    UILabel* m_dateLabel = nullptr;
    UILabel* m_promptLabel = nullptr;
    UIButton* m_recordButton = nullptr;
    UITableView* m_tableView = nullptr;
    UIImageView* m_locImageView = nullptr;
};
