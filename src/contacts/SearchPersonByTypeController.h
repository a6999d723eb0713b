#pragma once
// The condition form of the person search ("分类搜索"): the nick name field, "性别" and "高校" on
// wheel sheets ("不限" first) and "家乡" on a screen of its own, presented modally. "查找" sends
// only the conditions set (and always the home city, "0" without a home), page 1 of 10, and
// opens "查找结果" with the first page, or says "未搜索到任何结果". The school list comes from
// the cache; without it "高校" opens nothing, and a failure to get it closes the form after the
// alert "获取学校列表失败，请稍后重试". A tap on a row either opens one sheet or closes the open one.
#include "foundation/model/SchoolListModels.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

#include <QList>
#include <QPointer>
#include <optional>

class PickerWithBar;
struct PersonQueryParam;

class SearchPersonByTypeController : public BaseViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate {
    Q_OBJECT
public:
    static inline const QString kSchoolListFailed = QStringLiteral("获取学校列表失败，请稍后重试");

    explicit SearchPersonByTypeController(QObject* parent = nullptr);
    ~SearchPersonByTypeController() override;

    qint64 searchSex() const { return m_searchSex; }
    qint64 searchSchoolId() const { return m_searchSchoolId; }
    std::optional<qint64> homeId() const { return m_homeId; }
    // Written by the home screen's "完成"; the caller reloads the table.
    void setHomeId(std::optional<qint64> homeId) { m_homeId = homeId; }
    const QList<Organization>& schoolArray() const { return m_schoolArray; }
    PickerWithBar* sexPicker() const;
    PickerWithBar* schoolPicker() const;
    UITextField* textField() const { return m_textField; }
    UITableView* tableView() const { return m_tableView; }
    UIButton* searchButton() const { return m_searchButton; }

    // "男" for 1, "女" for 2, "不限" otherwise.
    static QString getSexName(qint64 sex);
    // The first school of the list with this id, or none.
    std::optional<Organization> getOrg(qint64 orgId) const;
    // The query of the form as it stands.
    PersonQueryParam query() const;

    void searchPersonByType();
    void sexPickerDoneBtnClicked();
    void schoolPickerDoneBtnClicked();
    void handleSingleTap();

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    int numberOfSectionsInTableView(UITableView* tableView) override { return 2; }
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    QWidget* viewForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    PickerWithBar* makeSheet(const QStringList& rows);
    void placeSheet(PickerWithBar* sheet);
    void toggleSheet(PickerWithBar* first, PickerWithBar* other);
    void openHome();

    qint64 m_searchSex = 0;
    qint64 m_searchSchoolId = 0;
    std::optional<qint64> m_homeId;
    QList<Organization> m_schoolArray;
    QPointer<PickerWithBar> m_sexPicker;
    QPointer<PickerWithBar> m_schoolPicker;
    QPointer<UITextField> m_textField;
    // Holds the nick name field while no row shows it; the screen's own, apart from its view.
    QPointer<QWidget> m_fieldKeeper;
    QPointer<UITableView> m_tableView;
    QPointer<UIButton> m_searchButton;
};
