#pragma once
// "选择签到范围": the academies of the user's school (the cached school tree), each opening in
// place to all of its classes (grade by grade, major by major); academies and classes are
// chosen with their buttons. "完成" hands the chosen classes back in the order they were
// chosen (possibly none) and goes back; "返回" hands nothing back.
//
// Choosing an academy chooses it and every class of it, appending the classes not chosen yet;
// unchoosing it takes all of them out. Choosing a class chooses it and its academy; taking it
// out leaves the academy chosen. A class's state is one record shared by its academy and its
// row, so closing and opening an academy shows it as it was. A tree that cannot be had says so
// in an alert that goes back.
//
//   auto* s = new TeacherDormitoryScreenTheSignRangeDetailViewController;
//   s->blockArray = [](const QList<ClassBO>& classes) { ... };
#include "dorm/check/LeaderChooseClassCells.h"
#include "foundation/model/SchoolTreeModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class TeacherDormitoryScreenTheSignRangeDetailViewController : public UIViewController,
                                                               public UITableViewDataSource,
                                                               public UITableViewDelegate,
                                                               public LeaderChooseAllClassButtonDelegate,
                                                               public LeaderChooseClassChildButtonDelegate {
    Q_OBJECT
public:
    // A row's state: level "father" (academy) or "child" (class), isOpen "NO"/"YES",
    // isChoose "unGet"/"get".
    struct RowState {
        QString level;
        QString isOpen = QStringLiteral("NO");
        QString isChoose = QStringLiteral("unGet");
    };
    using StatePtr = std::shared_ptr<RowState>;

    explicit TeacherDormitoryScreenTheSignRangeDetailViewController(QObject* parent = nullptr);

    std::function<void(const QList<ClassBO>&)> blockArray;

    // The rows shown: an academy (classIndex -1) or a class of an open academy.
    struct Row {
        int academy = 0;
        int classIndex = -1;
    };
    const QList<Row>& rows() const { return m_rows; }
    StatePtr stateOfRow(int row) const;
    QString rowName(int row) const;
    const QList<ClassBO>& arrayToSever() const { return m_arrayToSever; }
    UITableView* myTableView() const { return m_tableView; }

    void viewDidLoad() override;

    // What the rows' buttons and taps do.
    void tapRow(int row);
    void chooseRow(int row);
    // "完成".
    void clickDone();

    void choseAllClassClickedAction(UIButton* sender) override;
    void choseAnClassTheChildCellClickedAction(UIButton* sender) override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return LeaderChooseRowCell::kRowHeight; }
    double heightForHeaderInSection(UITableView*, int) override { return 0.00001; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    struct Academy {
        AcademyBO academy;
        StatePtr state;
        QList<ClassBO> classes;
        QList<StatePtr> classStates;
    };
    void loadTree();
    void showTree(const SchoolBO& school);
    int rowOfButton(UIButton* sender) const;
    void addChosen(const ClassBO& c);
    void removeChosen(const ClassBO& c);

    QList<Academy> m_academies;
    QList<Row> m_rows;
    QList<ClassBO> m_arrayToSever;
    QPointer<UITableView> m_tableView;
};
