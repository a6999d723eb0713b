#pragma once
// "通知详情": one notice in full (title, the publishing unit with the time, the body) in a
// scroll area. Its publisher gets "编辑", a sheet of "取消", "修改" (the publish form in change
// mode) and "删除" (at once, without a question).
//
// The publisher is the session user whose staff record's id equals the notice's staffId; both
// must be present. A user without a staff record (every student) never gets "编辑", also on a
// notice that names no publisher.
#include "campus/net/CampusModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ScrollColumn.h"

class UILabel;
class UIScrollView;

class NotificationDetailController : public BaseViewController {
    Q_OBJECT
public:
    explicit NotificationDetailController(QObject* parent = nullptr);

    void setNotification(const NotificationBO& notification) { m_notification = notification; }
    const NotificationBO& notification() const { return m_notification; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    void showEditActionSheet();

    // Whether the session user published the notice (see above).
    static bool isPublisher(const std::optional<qint64>& sessionStaffId, const std::optional<qint64>& noticeStaffId);
    // The body as shown: every backslash followed by "n" becomes a line break (CR LF).
    static QString bodyText(const QString& noticeContent);
    // "%@ 发布于: %@" with the unit and the time as sent; a missing one is empty.
    static QString publisherLine(const NotificationBO& notification);

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* orgAndTimeLabel() const { return m_orgAndTimeLabel; }
    UILabel* contentLabel() const { return m_contentLabel; }
    UIScrollView* scrollView() const { return m_column ? m_column->scrollView() : nullptr; }

private:
    void modify();
    void deleteNotification();
    void place();
    NotificationBO m_notification;
    qint64 m_curUserId = 0;
    ScrollColumn* m_column = nullptr;
    UILabel* m_titleLabel = nullptr;
    UILabel* m_orgAndTimeLabel = nullptr;
    UILabel* m_contentLabel = nullptr;
};
