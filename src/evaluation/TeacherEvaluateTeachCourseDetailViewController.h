#pragma once
// The lessons of one of the session teacher's courses in a term, titled with the course name:
// time, classes, average level and number of evaluations, loaded once under the overlay. A
// failed load shows an alert whose "确定" goes back. A plain screen
// (BaseViewController.h).
#include "evaluation/EvaluationModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class TeacherEvaluateTeachCourseDetailViewController : public UIViewController,
                                                       public UITableViewDataSource,
                                                       public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 116;

    explicit TeacherEvaluateTeachCourseDetailViewController(QObject* parent = nullptr);

    qint64 courseId() const { return m_courseId; }
    void setCourseId(qint64 value) { m_courseId = value; }
    qint64 termId() const { return m_termId; }
    void setTermId(qint64 value) { m_termId = value; }
    QString titleName() const { return m_titleName; }
    void setTitleName(const QString& value) { m_titleName = value; }
    const QList<TchCourseEvaluateSum>& arrayData() const { return m_arrayData; }
    UITableView* myTableView() const { return m_myTableView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

private:
    void getDataFromService();
    qint64 m_courseId = 0;
    qint64 m_termId = 0;
    QString m_titleName;
    QList<TchCourseEvaluateSum> m_arrayData;
    UITableView* m_myTableView = nullptr;
};
