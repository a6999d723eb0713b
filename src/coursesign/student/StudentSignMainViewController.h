#pragma once
// The older today sign screen, titled "上课签到": the student's academy, major and class, today
// with its weekday, today's lessons in begin-time order (rows of 120 points), the lesson that
// can be signed now, a location button that opens the place step of that lesson and a history
// button that opens the term courses. A presenter sets userId, termId and schooId and pushes it.
//
// The moment is judged on the device with AppClock::now(): windows are open strictly between
// their bounds, and the last lesson in begin-time order whose window holds the moment gives
// the sign type (else "unSign"). The lesson handed on is that same lesson; with no window open
// it is the last lesson whose whole span (start-of-class begin to end-of-class end) holds the
// moment, or none, marked by the plan id 3.14 (the place step refuses both markers). A lesson
// that someone else changed answers the location button with "上课状态已经被修改".
//
// A pull of 60 points reloads: the first after the screen appeared always, later ones only 5
// seconds after the last accepted load, whose time is kept in the settings store under
// "NOW_TIME_CHU" across restarts; else "刷新太频繁,请稍后刷新".
#include "sign/StdSignModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

#include <QDateTime>
#include <optional>

class UILabel;
class UIButton;
class UIImageView;

class StudentSignMainViewController : public BaseViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNowTimeKey = QStringLiteral("NOW_TIME_CHU");
    static constexpr double kNoLessonMarker = 3.14;
    static constexpr double kPullDistance = 60;
    static constexpr qint64 kRefreshSeconds = 5;

    explicit StudentSignMainViewController(QObject* parent = nullptr);

    // Inputs, set by the presenter.
    qint64 userId = 0;
    qint64 termId = 0;
    qint64 schooId = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // Actions.
    void signInWithLocationAndFace();   // the location button
    void signScoredIntable();           // the history button
    void backButtonAboutSelfBar();
    void backButtonToBeforePage();
    // The evaluation for a moment.
    void getTheSignTypeAndstdPlanId(const QDateTime& moment);
    // Begin-time order, by exchange: a later lesson that begins earlier than or at the same
    // time as the one at i trades places with it.
    static QList<StdSignDetailDTO> getTheAscendingWithAnArray(QList<StdSignDetailDTO> lessons);

    // What the screen holds and shows.
    const QList<StdSignDetailDTO>& arrTodayAllKe() const { return m_arrTodayAllKe; }
    const std::optional<QString>& signType() const { return m_signType; }
    const QString& theCurSignEnd() const { return m_theCurSignEnd; }
    const QString& timeReplaceNow() const { return m_timeReplaceNow; }
    const std::optional<double>& stdPlanId() const { return m_stdPlanId; }
    const std::optional<qint64>& addressId() const { return m_addressId; }
    const std::optional<QString>& cureseName() const { return m_cureseName; }
    const std::optional<qint64>& biaoCourseId() const { return m_biaoCourseId; }
    const std::optional<qint64>& updUserIdNum() const { return m_updUserIdNum; }
    qint64 curRefreshNum() const { return m_curRefreshNum; }
    UITableView* mytableView() const { return m_mytableView; }
    UIButton* addButton() const { return m_addButton; }
    UIButton* signHisBtn() const { return m_signHisBtn; }
    UILabel* classCourseContent() const { return m_classCourseContent; }
    UILabel* xueyuanL() const { return m_xueyuanL; }
    UILabel* weekDayL() const { return m_weekDayL; }
    UILabel* dayTimeL() const { return m_dayTimeL; }
    UILabel* titleAletNotCourse() const { return m_titleAletNotCourse; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

private:
    void getDataWithUserId();
    void getTheStuDetailInformation();
    void getNowTimeOnView();
    void setTheBackButThePage();
    void storeLoadTime();

    QList<StdSignDetailDTO> m_arrTodayAllKe;
    std::optional<QString> m_signType;
    QString m_theCurSignEnd;
    QString m_timeReplaceNow;
    std::optional<double> m_stdPlanId;
    std::optional<qint64> m_addressId;
    std::optional<QString> m_cureseName;
    std::optional<qint64> m_biaoCourseId;
    std::optional<qint64> m_updUserIdNum;
    std::optional<QString> m_addressStrName;
    qint64 m_curRefreshNum = -1;
    qint64 m_stdId = 0;

    QWidget* m_topView = nullptr;
    UIImageView* m_imgClassBKG = nullptr;
    QWidget* m_bianView = nullptr;
    UITableView* m_mytableView = nullptr;
    UIButton* m_addButton = nullptr;
    UIButton* m_signHisBtn = nullptr;
    UILabel* m_classCourseContent = nullptr;
    UILabel* m_xueyuanL = nullptr;
    UILabel* m_weekDayL = nullptr;
    UILabel* m_dayTimeL = nullptr;
    UILabel* m_titleAletNotCourse = nullptr;
};
