#pragma once
// "学生档案", a sample academy view of the new students' information forms: a header with the
// academy's totals over one row per major, each opening into one row per class, every row with
// the same three counts. Every name and number is fixed sample text; it sends nothing to the
// server and no screen opens it yet.
//
// Major rows are LeaderNewsStuInfoOrangeDetailCell with a grey arrow (closed) or a green one
// (open); class rows are LeaderNewsStuInfoOrangeSecondDetailCell without the icon. Expanding
// puts the classes directly under their major; collapsing removes only that major's own run of
// class rows, so several majors can be open at once.
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

#include <QStringList>

class UILabel;

// The row-list edits, pure so that they can be read and tested alone. `arr_data` holds the name
// of each row, `arr_cell_kind` its kind, in step.
namespace ArchiveRows {
inline const QString kFather = QStringLiteral("father");
inline const QString kChild = QStringLiteral("child");
inline const QString kYes = QStringLiteral("YES");
inline const QString kNo = QStringLiteral("NO");
struct Kind {
    QString cell;     // "father" (a major) or "child" (a class)
    QString isOpen;   // "YES" while a major shows its classes; always "NO" for a class
    bool operator==(const Kind&) const = default;
};
// Opens the major at `row`: marks it open and puts `classes` right under it, in order.
// Returns false (and changes nothing) for a row that is not a closed major.
bool expand(QStringList& data, QList<Kind>& kinds, int row, const QStringList& classes);
// Closes the major at `row`: marks it closed and removes the class rows up to the next major
// (or the end). Returns false (and changes nothing) for a row that is not an open major.
bool collapse(QStringList& data, QList<Kind>& kinds, int row);
} // namespace ArchiveRows

class AcademyLeaderNewsStuInfoMainViewController : public BaseViewController,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 70;
    static constexpr int kHeaderHeight = 174;
    static const QStringList& sampleMajors();
    static const QStringList& sampleClasses();

    explicit AcademyLeaderNewsStuInfoMainViewController(QObject* parent = nullptr);
    ~AcademyLeaderNewsStuInfoMainViewController() override;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The sample majors, all closed, in place of whatever rows were shown (the ids change
    // nothing).
    void getTheDataWithUserId(qint64 userId, qint64 academyId);
    // The sample classes into arr_second_data, then `block` at once (the id changes nothing).
    void getTheClassListWith(qint64 majorId, const std::function<void()>& block);

    UILabel* newsNumLabel() const { return m_newsNum; }
    UILabel* writedNumLabel() const { return m_writedNum; }
    UILabel* restNumLabel() const { return m_restNum; }
    UITableView* tableView() const { return m_tableView; }
    const QStringList& arr_data() const { return m_data; }
    const QList<ArchiveRows::Kind>& arr_cell_kind() const { return m_kinds; }
    const QStringList& arr_second_data() const { return m_secondData; }

    int numberOfRowsInSection(UITableView*, int) override { return int(m_data.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QWidget* makeHeader();

    UILabel* m_newsNum = nullptr;
    UILabel* m_writedNum = nullptr;
    UILabel* m_restNum = nullptr;
    UITableView* m_tableView = nullptr;
    QWidget* m_header = nullptr;
    QStringList m_data;
    QList<ArchiveRows::Kind> m_kinds;
    QStringList m_secondData;
};
