#pragma once
// The base of the screens that show one new student's whole registration record as four
// cards (RegRecordCardsView). A member says where the student id comes from, the title, the
// fourth card's header and whether "编辑" may appear; the base does the rest:
//   - every appearance loads the record under one overlay, and only the latest load's reply
//     is applied; a failed load shows the failure toast, whose action pops the screen;
//   - "编辑" is offered when the loaded record's userId is the logged-in user's;
//   - "编辑" asks the server whether the record may still change (no overlay): a refusal shows
//     the server's reason in the "提示" alert, success opens "信息填报" on a copy of the record;
//   - without a student id no request goes out: the alert "该功能仅对新生开放" shows and
//     "确定" goes back.
#include "enrollment/registration/RegRecordCardsView.h"
#include "foundation/ui/BaseViewController.h"

#include <functional>
#include <optional>

class WriteStdInfoController;

class RegRecordController : public BaseViewController {
    Q_OBJECT
public:
    struct Settings {
        std::function<std::optional<qint64>()> studentId;   // asked when the view loads
        QString title;
        QString fourthTitle;
        bool mayEdit = false;
    };

    std::optional<qint64> stdId() const { return m_stdId; }
    std::optional<qint64> curUserId() const { return m_curUserId; }
    const StdRegWholeInfo& stdWholeInfo() const { return m_stdWholeInfo; }
    RegRecordCardsView* cardsView() const { return m_cards; }
    UITableView* tableView() const { return m_cards ? m_cards->tableView() : nullptr; }
    // Whether the navigation bar carries "编辑" now.
    bool offersEdit() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    void loadRecord();
    void gotoWriteStdInfoController();

signals:
    // A load's reply was applied (true) or failed (false); for tests.
    void recordLoaded(bool ok);

protected:
    explicit RegRecordController(Settings settings, QObject* parent = nullptr);

private:
    void applyRecord(const StdRegWholeInfo& record);

    Settings m_settings;
    std::optional<qint64> m_stdId;
    std::optional<qint64> m_curUserId;
    StdRegWholeInfo m_stdWholeInfo;
    RegRecordCardsView* m_cards = nullptr;
    bool m_noStudentShown = false;
};
