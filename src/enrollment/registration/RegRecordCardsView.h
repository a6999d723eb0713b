#pragma once
// A new student's registration record, read-only, as four cards in a grouped table: "基本信息"
// (photo, name, summary, domicile), "联系方式", "家庭信息" and a fourth block whose title the
// screen gives ("报到信息" for the student's own record). Every screen that shows a whole
// record uses it; rows are built anew whenever the table asks and react to no touch.
//
//   auto* cards = new RegRecordCardsView(view());
//   cards->setFourthTitle(QStringLiteral("报到信息"));
//   cards->setRecord(record);          // reloads
//
// Absent values read "未填写" (an empty text shows empty); the summary writes "未填写性别",
// "未填写民族", "未填写生日" and "未填写政治面貌" for its parts.
#include "enrollment/registration/RegistrationRecords.h"
#include "platform/ui/UITableView.h"

#include <QDate>
#include <QStringList>

// What the cards say about one record, line by line.
struct RegRecordTexts {
    QString name;          // the name as it is (no empty-value text)
    QString summary;       // "sex | nation | birth date | political status"
    QString domicile;      // "户籍：..."
    QStringList contact;   // account, phone, WeChat, QQ
    QString familyAddress;
    QString fatherName, fatherTel, fatherJob, fatherAddr;   // the job and address values alone
    QString motherName, motherTel, motherJob, motherAddr;
    QStringList registration;   // registered, fees paid, dormitory

    static RegRecordTexts of(const StdRegWholeInfo& record);
};

class RegRecordCardsView : public QWidget, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 32;
    static constexpr int kPhotoSide = 78;

    explicit RegRecordCardsView(QWidget* parent = nullptr);

    void setRecord(const StdRegWholeInfo& record);
    const StdRegWholeInfo& record() const { return m_record; }
    QString fourthTitle() const { return m_fourthTitle; }
    void setFourthTitle(const QString& title);
    UITableView* tableView() const { return m_tableView; }

    // "未填写" for an absent text; a present one, even empty, unchanged.
    static QString processNil(const std::optional<QString>& text);
    // The date of a "yyyy-MM-dd HH:mm:ss" text, read as written (no time zone involved);
    // invalid for anything else.
    static QDate birthDate(const std::optional<QString>& text);
    // "yyyy-MM-dd" of such a text; empty when absent or unreadable.
    static QString processBirth(const std::optional<QString>& text);
    static QStringList sectionTitles(const QString& fourthTitle);

    // UITableViewDataSource / UITableViewDelegate
    int numberOfSectionsInTableView(UITableView*) override { return 4; }
    int numberOfRowsInSection(UITableView*, int) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return UITableViewAutomaticDimension; }
    double heightForHeaderInSection(UITableView*, int) override { return kHeaderHeight; }
    double heightForFooterInSection(UITableView*, int) override { return 0.00001; }
    QWidget* viewForHeaderInSection(UITableView* tableView, int section) override;
    bool shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&) override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    UITableView* m_tableView = nullptr;
    StdRegWholeInfo m_record;
    QString m_fourthTitle = QStringLiteral("报到信息");
};
