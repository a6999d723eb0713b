#pragma once
// The expandable report list that every drill-down level shares: one titled row per unit (a
// major, a class, a student, a course) with its sign rate, which opens in place to one sub-row
// of its six counts; only that sub-row opens the next level. A screen of the family gives its
// request, its summary cell and height, the name of its rows, its next screen and, where it
// has them, a header line and the "返回" back item.
//
//   bool request(Loaded loaded, Failed failed) override
//   {
//       return Tool::leadHisSignGetStdSumWithUserId(curUserId, ...,
//           keep(m_records, &StdSumList::stdSumList, &StdSum::stdName, loaded), failed);
//   }
//
// The list loads on every appearance under the overlay; a failure shows the toast and keeps
// the rows; a request that lacks a value sends nothing and shows the empty list. One section
// only while there are rows; rows start collapsed. Open rows stay open across the reload that
// follows coming back: the table keeps them by position, so after a reply with fewer rows the
// open rows that still exist stay open and the others are dropped.
#include "coursesign/reports/CourseSignFigures.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIExpandableTableView.h"

#include <QPointer>
#include <functional>
#include <optional>

class ProgressHUD;

class CourseSignReportTreeController : public BaseViewController, public UIExpandableTableViewDelegate {
    Q_OBJECT
public:
    // What a summary row and its sub-row show.
    struct Row {
        QString name;
        QString rate;   // "签到率：%.1f%%"
        std::optional<qint64> shouldSignCnt, signCnt, leaveCnt, lateCnt, earlyCnt, unSignCnt;
    };
    template <class R, class Name> static QList<Row> rowsOf(const QList<R>& records, Name name)
    {
        QList<Row> out;
        out.reserve(records.size());
        for (const R& r : records) {
            out << Row{std::optional<QString>(std::invoke(name, r)).value_or(QString()), CourseSignFigures::rateText(r.signRate),
                       r.shouldSignCnt, r.signCnt, r.leaveCnt, r.lateCnt, r.earlyCnt, r.unSignCnt};
        }
        return out;
    }
    using Loaded = std::function<void(const QList<Row>& rows)>;
    using Failed = std::function<void(qint64 code, const QString& message)>;
    enum class SummaryCell { Class, Std };   // CourseSignClassSummaryCell, CourseSignStdSummaryCell

    explicit CourseSignReportTreeController(QObject* parent = nullptr);

    UIExpandableTableView* tableView() const { return m_tableView; }
    const QList<Row>& rows() const { return m_rows; }
    // The header line ("%@年级"), or null when the screen has none.
    QWidget* headerView() const { return m_header; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    int numberOfSectionsInTableView(UIExpandableTableView* tableView) override;
    int numberOfRowsInSection(UIExpandableTableView* tableView, int section) override;
    int numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) override;
    UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                              int subRow) override;
    double heightForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return m_rowHeight; }
    double heightForSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath&, int) override { return 76; }
    QString keyForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UIExpandableTableView*, int) override { return 0.0001; }
    double heightForFooterInSection(UIExpandableTableView*, int) override { return 0.0001; }
    void didSelectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) override;

protected:
    // Set by the screens when they are made.
    SummaryCell m_summaryCell = SummaryCell::Class;
    double m_rowHeight = 60;
    bool m_backReturn = true;   // the screens pushed from here show "返回"

    // The header line, or empty text for none (asked when the view loads).
    virtual QString headerText() const { return QString(); }
    // Sends the screen's request; false when a value is missing and nothing was sent.
    virtual bool request(Loaded loaded, Failed failed) = 0;
    // The sub-row of the `entry`-th row was tapped (entry is within the screen's records).
    virtual void openEntry(int entry) = 0;
    // The reply callback of a request whose records (the list's `records`) this screen keeps in
    // `store` and shows, each row named by `name` (a member of the record or a function of it);
    // a reply after the screen is gone is dropped.
    template <class List, class R, class Name>
    std::function<void(const List&)> keep(QList<R>& store, std::optional<QList<R>> List::*records, Name name, Loaded loaded)
    {
        QPointer<CourseSignReportTreeController> self(this);
        QList<R>* target = &store;
        return [self, target, records, name, loaded](const List& list) {
            if (!self) return;
            *target = (list.*records).value_or(QList<R>());
            loaded(rowsOf(*target, name));
        };
    }
    // Titles `next` and pushes it on this screen's stack (animated); frees it when the screen
    // is on no stack.
    void pushNext(UIViewController* next, const QString& title);
    // An id as its decimal text, empty when there is none ("%@级", "%@年级").
    static QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QString(); }

private:
    UIExpandableTableView* m_tableView = nullptr;
    QWidget* m_header = nullptr;
    QList<Row> m_rows;
};
