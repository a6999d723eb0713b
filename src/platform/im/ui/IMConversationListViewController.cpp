#include "platform/im/ui/IMConversationListViewController.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMScreenNotifications.h"
#include "platform/time/PlatformDayChange.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationItem.h"

#include <QTimer>

IMConversationListViewController::IMConversationListViewController(const QList<int>& displayConversationTypes,
                                                                   QObject* parent)
    : UIViewController(parent), m_types(displayConversationTypes)
{
}

IMConversationListViewController::~IMConversationListViewController() = default;

IMClient& IMConversationListViewController::client() const
{
    return IMKit::getInstance().client();
}

void IMConversationListViewController::setDisplayConversationTypes(const QList<int>& types)
{
    if (types == m_types) {
        return;   // the list read already shows these
    }
    m_types = types;
    if (m_table) {
        refreshConversationTableViewIfNeeded();
    }
}

UITableView* IMConversationListViewController::conversationListTableView()
{
    view();
    return m_table;
}

void IMConversationListViewController::setEmptyConversationView(QWidget* emptyView)
{
    if (m_emptyView && m_emptyView != emptyView) {
        m_emptyView->deleteLater();
    }
    m_emptyView = emptyView;
    if (emptyView) {
        m_emptyViewFills = emptyView->width() <= 0 || emptyView->height() <= 0 ||
                           (!emptyView->testAttribute(Qt::WA_Resized) && !emptyView->testAttribute(Qt::WA_Moved));
        emptyView->setParent(view());
    }
    layoutViews();
    updateEmptyView();
}

QWidget* IMConversationListViewController::emptyConversationView()
{
    view();
    return m_emptyView;
}

void IMConversationListViewController::setShowConnectingStatusOnNavigatorBar(bool show)
{
    m_showConnecting = show;
    if (!m_statusTimer) {
        m_statusTimer = new QTimer(this);
        m_statusTimer->setInterval(500);
        connect(m_statusTimer, &QTimer::timeout, this, [this] { updateConnectionTitle(); });
    }
    if (show && isAppearing()) {
        m_statusTimer->start();
    } else {
        m_statusTimer->stop();
    }
    updateConnectionTitle();
}

void IMConversationListViewController::updateConnectionTitle()
{
    QString text = title();
    if (m_showConnecting && isAppearing()) {
        switch (client().getConnectionStatus()) {
        case IMConnectionStatusConnecting: text = QStringLiteral("连接中..."); break;
        case IMConnectionStatusNetworkUnavailable:
        case IMConnectionStatusUnconnected: text = QStringLiteral("未连接"); break;
        default: break;
        }
    }
    if (navigationItem()->title() != text) {
        navigationItem()->setTitle(text);
    }
}

// ---- life cycle ------------------------------------------------------------------------

void IMConversationListViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The screen's own ground only (a rule without a selector would reach every cell's labels).
    view()->setObjectName(QStringLiteral("IMConversationListView"));
    view()->setAttribute(Qt::WA_StyledBackground, true);
    view()->setStyleSheet(QStringLiteral("#IMConversationListView { background-color: white; }"));
    m_table = new UITableView(UITableViewStyle::Plain, view());
    m_table->setBackgroundColor(Qt::white);
    m_table->setSeparatorInset(12 + IMKit::getInstance().globalConversationPortraitSize().width() + 10);
    m_table->registerClass<IMConversationCell>(QStringLiteral("IMConversationCell"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    if (!m_emptyView) {
        auto* empty = new QWidget(view());
        empty->setAttribute(Qt::WA_StyledBackground, true);
        empty->setStyleSheet(QStringLiteral("background-color: white;"));
        auto* label = new UILabel(QStringLiteral("暂无消息"), empty);
        label->setObjectName(QStringLiteral("IMConversationListEmptyLabel"));
        label->setFont(UIFont::systemFontOfSize(15));
        label->setTextColor(QColor(0x9b, 0x9b, 0x9b));
        label->setTextAlignment(Qt::AlignCenter);
        label->setGeometry(0, 160, 375, 24);
        m_emptyView = empty;
        m_emptyViewFills = true;
        empty->hide();
    }

    // The kit reports on its own thread; the handlers run on the GUI thread.
    using IMScreenNotifications::observeOnMainCoalesced;
    // Each received message reaches the hook; a burst of them in one turn of the GUI thread
    // (the refresh they ask for is read once for all).
    IMScreenNotifications::observeOnMainInBursts(this, kIMDispatchMessageNotification,
                                                 [this](const Notification& n) { didReceiveMessageNotification(n); });
    observeOnMainCoalesced(this, kIMUnreadCountChangedNotification, [this](const Notification&) {
        refreshSoon();
        notifyUpdateUnreadMessageCount();
    });
    // A message of the user's was sent or failed: its row shows it.
    observeOnMainCoalesced(this, kIMSentStatusChangedNotification, [this](const Notification&) { refreshSoon(); });
    for (const QString& name : {kIMUserInfoUpdatedNotification, kIMGroupInfoUpdatedNotification}) {
        // Names and portraits changed: every row is drawn again with the next read of the list.
        observeOnMainCoalesced(this, name, [this](const Notification&) {
            m_redrawAll = true;
            refreshSoon();
        });
    }
    // The rows' times are written relative to today ("23:55", "昨天"): each row is written again
    // as the clock passes midnight, though no conversation changed.
    connect(&PlatformDayChange::shared(), &PlatformDayChange::dayChanged, this, [this] {
        m_redrawAll = true;
        refreshConversationTableViewIfNeeded();
    });
    layoutViews();
    refreshConversationTableViewIfNeeded();
}

void IMConversationListViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    // The first read, begun as the view loaded, is still under way: it reads what this one
    // would (a change stored after it began asks for a read again by itself).
    if (m_loading && !m_loadedOnce) {
        return;
    }
    refreshConversationTableViewIfNeeded();
}

void IMConversationListViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    if (m_showConnecting && m_statusTimer) {
        m_statusTimer->start();
        updateConnectionTitle();
    }
}

void IMConversationListViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (m_statusTimer) {
        m_statusTimer->stop();
    }
    if (m_showConnecting) {
        navigationItem()->setTitle(title());
    }
}

void IMConversationListViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    layoutViews();
}

void IMConversationListViewController::layoutViews()
{
    if (!m_table) {
        return;
    }
    m_table->setGeometry(view()->rect());
    if (m_emptyView && m_emptyViewFills) {
        m_emptyView->setGeometry(view()->rect());
        for (auto* label : m_emptyView->findChildren<UILabel*>(QStringLiteral("IMConversationListEmptyLabel"))) {
            label->setGeometry(0, view()->height() / 3, view()->width(), 24);
        }
    }
}

// ---- data ------------------------------------------------------------------------------

void IMConversationListViewController::refreshConversationTableViewIfNeeded()
{
    refresh(false);
}

void IMConversationListViewController::refreshSoon()
{
    refresh(true);
}

void IMConversationListViewController::refresh(bool throttled)
{
    if (!m_table) {
        return;
    }
    if (m_loading) {
        m_loadAgain = true;
        m_loadAgainNow = m_loadAgainNow || !throttled;
        return;
    }
    if (m_refreshTimer && m_refreshTimer->isActive()) {
        if (throttled) {
            return;   // a read is already due
        }
        m_refreshTimer->stop();
    }
    // A notice storm asks for a read with every burst: the list is read and redrawn a few times
    // a second instead, the last time after the storm. A read the screen itself asks for (on
    // appearing, for other types) is not held back.
    if (throttled && m_lastRead.isValid() && m_lastRead.elapsed() < kRefreshIntervalMs) {
        if (!m_refreshTimer) {
            m_refreshTimer = new QTimer(this);
            m_refreshTimer->setSingleShot(true);
            connect(m_refreshTimer, &QTimer::timeout, this, [this] { refresh(false); });
        }
        m_refreshTimer->start(int(kRefreshIntervalMs - m_lastRead.elapsed()));
        return;
    }
    m_lastRead.start();
    m_loading = true;
    QPointer<IMConversationListViewController> guard(this);
    IMClient* c = &client();
    const QList<int> types = m_types;
    Dispatch::globalAsync([guard, c, types] {
        const QList<IMConversation> list = c->getConversationList(types);
        Dispatch::mainAsync([guard, list] {
            if (guard) {
                guard->applyList(list);
            }
        });
    });
}

void IMConversationListViewController::applyList(const QList<IMConversation>& conversations)
{
    m_loading = false;
    m_loadedOnce = true;
    if (m_loadAgain) {
        // Something changed while this list was read: read it once more.
        m_loadAgain = false;
        refresh(!std::exchange(m_loadAgainNow, false));
    }
    QList<IMConversationModel> models;
    for (const IMConversation& c : conversations) {
        models << IMConversationModel::modelWithConversation(c);
    }
    // An unchanged list is not redrawn, so a row being swiped or touched stays as it is.
    const auto same = [](const IMConversationModel& a, const IMConversationModel& b) {
        return a.conversationType == b.conversationType && a.targetId == b.targetId &&
               a.conversationTitle == b.conversationTitle && a.unreadMessageCount == b.unreadMessageCount &&
               a.isTop == b.isTop && a.sentTime == b.sentTime && a.lastestMessageId == b.lastestMessageId &&
               a.objectName == b.objectName && a.sentStatus == b.sentStatus;
    };
    const bool changed = !std::equal(models.cbegin(), models.cend(), m_models.cbegin(), m_models.cend(), same);
    const auto sameRow = [](const IMConversationModel& a, const IMConversationModel& b) {
        return a.conversationType == b.conversationType && a.targetId == b.targetId;
    };
    const bool sameRows = std::equal(models.cbegin(), models.cend(), m_models.cbegin(), m_models.cend(), sameRow);
    QList<NSIndexPath> redrawn;
    if (changed && sameRows) {
        // The same conversations in the same order (new counts, newer messages): only the rows
        // on screen that changed are drawn again.
        for (const NSIndexPath& ip : m_table->indexPathsForVisibleRows()) {
            if (ip.section == 0 && ip.row >= 0 && ip.row < models.size() && !same(models[ip.row], m_models[ip.row])) {
                redrawn << ip;
            }
        }
    }
    m_models = models;
    if (std::exchange(m_redrawAll, false) || (changed && !sameRows)) {
        m_table->reloadData();
    } else if (!redrawn.isEmpty()) {
        m_table->reloadRowsAtIndexPaths(redrawn);
    }
    updateEmptyView();
}

bool IMConversationListViewController::isRefreshing() const
{
    return m_loading || (m_refreshTimer && m_refreshTimer->isActive());
}

void IMConversationListViewController::updateEmptyView()
{
    if (!m_emptyView) {
        return;
    }
    const bool empty = m_loadedOnce && m_models.isEmpty();
    m_emptyView->setVisible(empty);
    if (empty) {
        m_emptyView->raise();
    }
}

void IMConversationListViewController::didReceiveMessageNotification(const Notification&)
{
    refreshSoon();
}

int IMConversationListViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_models.size());
}

UITableViewCell* IMConversationListViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<IMConversationCell>(QStringLiteral("IMConversationCell"), indexPath);
    cell->setDataModel(m_models.value(indexPath.row));
    return cell;
}

void IMConversationListViewController::willDisplayCell(UITableView*, UITableViewCell* cell, const NSIndexPath& indexPath)
{
    if (auto* c = dynamic_cast<IMConversationCell*>(cell)) {
        willDisplayConversationTableCell(c, indexPath);
    }
}

void IMConversationListViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_models.size()) {
        return;
    }
    const IMConversationModel model = m_models.at(indexPath.row);
    onSelectedTableRow(model.conversationModelType, model, indexPath);
}

void IMConversationListViewController::commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style,
                                                          const NSIndexPath& indexPath)
{
    if (style != UITableViewCellEditingStyle::Delete || indexPath.row < 0 || indexPath.row >= m_models.size()) {
        return;
    }
    const IMConversationModel model = m_models.takeAt(indexPath.row);
    client().removeConversation(model.conversationType, model.targetId);
    tableView->deleteRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::Automatic);
    updateEmptyView();
    didDeleteConversationCell(model);
}

#include "moc_IMConversationListViewController.cpp"
