#pragma once
// The leaders' first screen of today's course sign figures, shared by the school leader's
// (menu code 16) and the academy leader's (code 17) twins: titled with today ("MM月dd日"), a
// header line with the unit's name, a hairline, six rows of a title, a bar and a count (应签到,
// 签到, 迟到, 早退, 请假, 未签到) and the unit's name once more as a button under them.
// "历史查询" opens the history filter. The twins differ in their request, when they make it and
// what the name button does.
//
// Each bar is its count over the due count (`shouldSignCnt`), the due bar always full. A due
// count of 0 or none leaves the five other bars empty; the counts still show.
#include "coursesign/reports/CourseSignReportRecords.h"
#include "foundation/ui/BaseViewController.h"

#include <functional>
#include <optional>

class UILabel;
class UIButton;
class UIProgressView;

class CourseSignTodayOverviewController : public BaseViewController {
    Q_OBJECT
public:
    // The six counts of the unit and its name.
    struct Figures {
        QString name;
        std::optional<qint64> shouldSignCnt, signCnt, lateCnt, earlyCnt, leaveCnt, unSignCnt;
    };
    // The fraction of `count` over `due`, taken in single precision; 0 when either is missing
    // or the due count is not above 0. The bar pins it to 0..1.
    static float fraction(const std::optional<qint64>& count, const std::optional<qint64>& due);

    explicit CourseSignTodayOverviewController(QObject* parent = nullptr);

    // In the rows' order: should sign, signed, late, early, on leave, not signed.
    UIProgressView *shouldPrgView = nullptr, *signPrgView = nullptr, *latePrgView = nullptr, *earlyPrgView = nullptr,
                   *leavePrgView = nullptr, *notPrgView = nullptr;
    UILabel *shouldNumLabel = nullptr, *signNumLabel = nullptr, *lateNumLabel = nullptr, *earlyNumLabel = nullptr,
            *leaveNumLabel = nullptr, *notNumLabel = nullptr;
    std::optional<qint64> schoolId, curUserId;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // "历史查询": pushes the history filter.
    void gotoHistory();

protected:
    UILabel* nameLabel() const { return m_nameLabel; }
    UIButton* nameButton() const { return m_nameButton; }
    // Asks for today's figures under the overlay and shows the first row.
    void load();
    // Sends the twin's request; `shown` gets the first row (none: the list was empty).
    using Shown = std::function<void(const std::optional<Figures>& first)>;
    using Failed = std::function<void(qint64 code, const QString& message)>;
    virtual void request(Shown shown, Failed failed) = 0;
    // Called after a reply was shown (the name button's action, if any).
    virtual void replyShown() {}
    void initViewsWith(const Figures& figures);

private:
    void layoutRows();
    UILabel* m_nameLabel = nullptr;
    UIButton* m_nameButton = nullptr;
    QWidget* m_separator = nullptr;
    QList<UILabel*> m_titles;
};
