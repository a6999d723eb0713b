#pragma once
// "补签详情": one re-sign request in full for the teacher or counselor who decides it, built once
// for both kinds; each kind derives from AgainSignDetailPage<Model> and hands over its request,
// its decision, its content and sign-state cells and what the shared applicant and handling
// cells show.
//
// pageState "Now" gives the pending form (applicant, content, sign state; a 150-pt footer with
// "拒绝" and "同意"), anything else the handled form (and the handling row, no buttons). The
// request loads on every appearance under the overlay; a failed load shows an alert whose "确定"
// pops. A decision takes the request's id from the loaded request and goes without asking, under
// an overlay that takes every tap: success shows "处理成功,已经拒绝" / "处理成功,已经同意" and pops;
// failure shows the toast and both buttons stay usable. A button pressed before the request has
// loaded waits for it (the last one pressed counts) and goes once it has come; a failed load
// drops it with the page. A loaded request that lacks what the decision needs says
// "返回数据格式错误" and sends nothing. Replies after the page has gone are dropped.
//
//   auto* d = new TeacherCourseAgainSignDetailPageViewController;
//   d->setPageState(QStringLiteral("Now"));  d->setReqId(reqId);   // the row's own request id
//   showViewController(d, true);
#include "foundation/net/ServiceCall.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"
#include "sign/resign/AgainSignCells.h"

#include <QJsonValue>
#include <QPointer>
#include <functional>
#include <optional>

class UIButton;

// What the applicant row shows (the page writes "无" for an empty phone).
struct AgainSignApplicant {
    QString photoUrl;
    QString stdName;
    QString className;
    QString tel;
    QString stuNum;
};

// What the handling row shows.
struct AgainSignHandling {
    QString dealStatusName;
    std::optional<QString> dealTime;
};

class AgainSignDetailPageViewController : public BaseViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kPageStateNow = QStringLiteral("Now");
    static inline const QString kPageStateThen = QStringLiteral("Then");
    static constexpr int kFooterHeight = 150;

    explicit AgainSignDetailPageViewController(QObject* parent = nullptr);

    QString pageState() const { return m_pageState; }
    void setPageState(const QString& state) { m_pageState = state; }
    qint64 reqId() const { return m_reqId; }
    void setReqId(qint64 id) { m_reqId = id; }
    bool isPendingForm() const { return m_pageState == kPageStateNow; }

    UITableView* myTableView() const { return m_myTableView; }
    UIButton* refuseButton() const { return m_refuseBtn; }
    UIButton* agreeButton() const { return m_agreeBtn; }
    virtual bool hasModelData() const = 0;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void clickedJuJueBtnAction();
    void clickedSureBtnAction();
    // Sends the decision (3 refuse, 2 agree); `text` is the success toast.
    void theChuLiWithTheErqstaus(qint64 code, const QString& text);
    void backButtonAboutSelfBar();

    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView*, int) override { return 0.01; }
    double heightForFooterInSection(UITableView*, int) override { return 0.01; }
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

protected:
    using Failure = ServiceCall::Failure;
    // Kept by AgainSignDetailPage<Model>: the load stores the model before `loaded` runs.
    virtual void requestDetail(std::function<void()> loaded, Failure failed) = 0;
    virtual bool sendDecision(qint64 code, std::function<void()> done, Failure failed) = 0;
    virtual AgainSignApplicant applicant() const = 0;
    virtual AgainSignHandling handling() const = 0;
    // The kind's.
    virtual QString reuseSuffix() const { return QString(); }
    virtual void registerKindCells(UITableView* tableView) = 0;
    virtual UITableViewCell* contentCell(UITableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual UITableViewCell* stateCell(UITableView* tableView, const NSIndexPath& indexPath, bool pending) = 0;
    virtual double stateRowHeight(bool pending) const = 0;

private:
    void load();
    void buildFooter();
    struct Decision {
        qint64 code = 0;
        QString text;
    };
    QString personId() const;
    QString handlingId() const;

    QString m_pageState;
    qint64 m_reqId = 0;
    bool m_closing = false;
    // A button pressed before the request had loaded.
    std::optional<Decision> m_waitingDecision;
    UITableView* m_myTableView = nullptr;
    QWidget* m_footer = nullptr;
    UIButton* m_refuseBtn = nullptr;
    UIButton* m_agreeBtn = nullptr;
};

template <class Model>
class AgainSignDetailPage : public AgainSignDetailPageViewController {
public:
    using ModelSuccess = std::function<void(const Model&)>;
    using JsonSuccess = std::function<void(const QJsonValue&)>;

    using AgainSignDetailPageViewController::AgainSignDetailPageViewController;

    // Empty until the first reply; replaced by every later one.
    const std::optional<Model>& modelData() const { return m_modelData; }
    bool hasModelData() const override { return m_modelData.has_value(); }

protected:
    virtual void fetchDetail(ModelSuccess ok, Failure failed) = 0;
    // Sends the decision for the loaded request; false when it lacks what the call needs.
    virtual bool decide(const Model& model, qint64 code, JsonSuccess ok, Failure failed) = 0;
    // The model shown: the loaded one, or an empty one until then.
    Model shown() const { return m_modelData.value_or(Model()); }

    void requestDetail(std::function<void()> loaded, Failure failed) override
    {
        QPointer<AgainSignDetailPageViewController> self(this);
        fetchDetail(
            [self, loaded](const Model& model) {
                auto* page = static_cast<AgainSignDetailPage<Model>*>(self.data());
                if (!page) return;
                page->m_modelData = model;
                loaded();
            },
            std::move(failed));
    }
    bool sendDecision(qint64 code, std::function<void()> done, Failure failed) override
    {
        if (!m_modelData) return false;
        return decide(*m_modelData, code, [done](const QJsonValue&) { done(); }, std::move(failed));
    }

private:
    std::optional<Model> m_modelData;
};
