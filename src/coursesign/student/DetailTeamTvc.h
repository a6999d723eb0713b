#pragma once
// The student's courses of a term with their sign sums, in the older design (opened by the
// older today screen). Titled with the session's current term whatever term it was given (kept
// as the older screen had it); loads once, at view load; a tap opens the course's lessons. A
// failed load shows its message, and "确定" leaves. A plain screen
// (BaseViewController.h).
#include "sign/StdSignModels.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"

class DetailTeamTvc : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit DetailTeamTvc(QObject* parent = nullptr);

    // Inputs.
    qint64 userId = 0;
    qint64 termId = 0;
    qint64 schoolId = 0;   // not used

    UITableView* tableView() const { return m_tableView; }
    const QList<StdTeamStdCourseDetailDTO>& arrayDataCur() const { return m_arrayDataCur; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void setTitleViewAlone();
    void thePageMBProgressHUDData();
    void backButtonAboutSelfBar();

    UITableView* m_tableView = nullptr;
    QList<StdTeamStdCourseDetailDTO> m_arrayDataCur;
};
