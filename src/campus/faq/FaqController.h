#pragma once
// "常见问题": the questions the server keeps, numbered "1.", "2.", ... in its order, loaded once
// under the overlay; a tap opens the question's answer. The customer-service icon floating
// over the list opens the customer-service conversation, also when the list is empty or failed
// to load.
#include "campus/net/CampusModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

class UIButton;

class FaqController : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit FaqController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void startCustomService();

    const QList<FaqBO>& faqArray() const { return m_faqArray; }
    UITableView* questionTableView() const { return m_questionTableView; }
    UIButton* contactCustomServiceImageView() const { return m_contactCustomServiceImageView; }

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;

private:
    void load();
    void place();
    UITableView* m_questionTableView = nullptr;
    UIButton* m_contactCustomServiceImageView = nullptr;
    QList<FaqBO> m_faqArray;
};
