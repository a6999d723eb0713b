/*
 * Declares the menu's row cell and the controller that acts as both data source and delegate of
 * its table. The controller does not use the ids and the school name for itself: it keeps them for
 * the screen that a tap opens, so the opener has to set them before then.
 */
#pragma once
// A two-row leave menu: "递交请假条申请" opens the form, "查询请假条记录" the student's list.
// No route opens it; the home menu opens the list directly.
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

// Forward declarations are enough here, as the header holds only pointers to these types.
class UILabel;
class UIImageView;

class StudentAskLeavePageMainTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StudentAskLeavePageMainTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                  const QString& reuseIdentifier = QString(),
                                                  QWidget* parent = nullptr);
    UILabel* cellTitleL() const { return m_cellTitleL; }
    UIImageView* cellImgv() const { return m_cellImgv; }
    void layoutSubviews() override;

private:
    // These have no initializers because the constructor assigns all three; the label and the
    // arrow are children of m_backView, so they move with it and Qt deletes them with it.
    QWidget* m_backView;
    UILabel* m_cellTitleL;
    UIImageView* m_cellImgv;
};

class StudentAskLeavePageMainTableViewController : public UIViewController,
                                                   public UITableViewDataSource,
                                                   public UITableViewDelegate {
    Q_OBJECT
public:
    explicit StudentAskLeavePageMainTableViewController(QObject* parent = nullptr);

    qint64 userId() const { return m_userId; }
    void setUserId(qint64 value) { m_userId = value; }
    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    QString schoolName() const { return m_schoolName; }
    void setSchoolName(const QString& value) { m_schoolName = value; }
    UITableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    // The count goes with the choice between row 0 and the rest in the two row methods; a third
    // row would get the second row's title and action.
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 2; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    // The height includes the one-pixel divider below the white panel.
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 44; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    // An id that the opener never sets stays 0 and is passed on as 0, without a check.
    qint64 m_userId = 0;
    qint64 m_schoolId = 0;
    qint64 m_termId = 0;
    QString m_schoolName;
    // Null until viewDidLoad has run, and so is what tableView() returns.
    UITableView* m_tableView = nullptr;
};
