/*
 * Shows one conversation as a table of message rows and keeps it in step with the kit's store.
 * History pages are read on a background queue and put in above the rows held in m_models, while
 * received and sent messages are appended below. After a change to the rows the time and name
 * flags are worked out again before the table reloads, since row heights depend on them. Answers
 * from the relay find their row again through indexOfSent. Registered, custom and unknown messages
 * take separate routes to a cell and a size. The handlers expect the GUI thread, and the table
 * exists only once the view has loaded.
 */
#include "platform/im/ui/IMConversationViewController.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMKitResources.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/im/ui/IMScreenNotifications.h"
#include "platform/im/ui/IMTimeFormatter.h"
#include "platform/media/MediaPicker.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/time/PlatformDayChange.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"

#include <QDesktopServices>
#include <QEvent>
#include <QTimer>

namespace {

// Keeps the reuse identifiers made from object names apart from the identifiers a subclass chooses
// for its own cells.
const QString kRegistryPrefix = QStringLiteral("IMKit.message:");
// The count must be greater than this: 10 unread messages show no button, 11 do.
constexpr int kUnreadIconThreshold = 10;

// The full picture of a picture message over everything; a tap closes it.
class IMImagePreviewViewController : public UIViewController {
public:
    explicit IMImagePreviewViewController(const IMImageMessage& image) : m_image(image) {}

    // Puts the thumbnail up as the placeholder while the full picture is fetched from imageUri.
    // Without a uri the thumbnail is all that is shown.
    void viewDidLoad() override
    {
        view()->setAttribute(Qt::WA_StyledBackground, true);
        view()->setStyleSheet(QStringLiteral("background-color: black;"));
        m_tap = new IMTapView(view());
        m_tap->setTapAction([this] { dismissViewControllerAnimated(true); });
        m_picture = new UIImageView(m_tap);
        m_picture->setContentMode(UIViewContentMode::ScaleAspectFit);
        // The picture covers the whole tap view, so it has to let mouse events through or the
        // closing tap would never reach m_tap.
        m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QPixmap thumb = m_image.thumbnailImage.isNull() ? QPixmap() : QPixmap::fromImage(m_image.thumbnailImage);
        if (!m_image.imageUri.isEmpty()) {
            m_picture->setImageWithURL(QUrl(m_image.imageUri), thumb);
        } else {
            m_picture->setImage(thumb);
        }
        layout();
    }
    void viewWillLayoutSubviews() override { layout(); }

private:
    // A layout pass may come before viewDidLoad has made the views, hence the check. m_picture is
    // a child of m_tap, so its rectangle is in the coordinates of m_tap.
    void layout()
    {
        if (m_tap) {
            m_tap->setGeometry(view()->rect());
            m_picture->setGeometry(m_tap->rect());
        }
    }
    IMImageMessage m_image;
    IMTapView* m_tap = nullptr;
    UIImageView* m_picture = nullptr;
};

// Shared look of the two "new messages" buttons. They start hidden, and the corner radius of 15 is
// half the height of 30 that layoutViews gives them, which makes the ends round.
UIButton* makeIndicatorButton(QWidget* parent)
{
    auto* button = new UIButton(parent);
    button->setTitleColor(QColor(0x00, 0xbb, 0x9c));
    button->setTitleFont(UIFont::systemFontOfSize(13));
    button->setBackgroundColor(Qt::white);
    button->setCornerRadius(15);
    button->setBorder(0.5, QColor(0xd9, 0xd9, 0xd9));
    button->hide();
    return button;
}

} // namespace

// The built-in cells go into the same registry as later ones, so registering the same object name
// again replaces them. There is no table yet: the entries wait in m_registry until viewDidLoad.
IMConversationViewController::IMConversationViewController(int conversationType, const QString& targetId, QObject* parent)
    : UIViewController(parent), m_conversationType(conversationType), m_targetId(targetId)
{
    registerClassForMessage<IMTextMessageCell>(IMTextMessage::getObjectName());
    registerClassForMessage<IMImageMessageCell>(IMImageMessage::getObjectName());
    registerClassForMessage<IMLocationMessageCell>(IMLocationMessage::getObjectName());
}

IMConversationViewController::~IMConversationViewController() = default;

IMClient& IMConversationViewController::client() const
{
    return IMKit::getInstance().client();
}

// view() is called for its effect: the table is made along with the screen's view, so asking for
// it early loads the view.
UITableView* IMConversationViewController::conversationMessageCollectionView()
{
    view();
    return m_table;
}

IMChatSessionInputBarControl* IMConversationViewController::chatSessionInputBarControl()
{
    view();
    return m_inputBar;
}

// Before the view has loaded only the switch is stored; the flags of the rows are then set when
// the first page is applied.
void IMConversationViewController::setDisplayUserNameInCell(bool display)
{
    if (m_displayUserName == display) {
        return;
    }
    m_displayUserName = display;
    if (m_table) {
        updateDisplayFlags();
        m_table->reloadData();
    }
}

// Works before and after the view has loaded. The registry entry is always kept, because kindOf
// and the row height read it; the table is told at once if it exists, otherwise viewDidLoad passes
// the entry on.
void IMConversationViewController::registerCellFactory(const QString& objectName, CellFactory factory, CellSize size)
{
    const QString identifier = kRegistryPrefix + objectName;
    m_registry.insert(objectName, Registration{factory, std::move(size)});
    if (m_table) {
        m_table->registerFactory(identifier, [factory, identifier] { return factory(identifier); });
    }
}

// Returns null when the cell under this identifier is not an IMMessageBaseCell, so a caller has to
// check the result.
IMMessageBaseCell* IMConversationViewController::dequeueReusableMessageCell(const QString& identifier,
                                                                            const NSIndexPath& indexPath)
{
    return dynamic_cast<IMMessageBaseCell*>(
        conversationMessageCollectionView()->dequeueReusableCellWithIdentifier(identifier, indexPath));
}

// ---- life cycle ------------------------------------------------------------------------

void IMConversationViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The screen's own ground only: a rule without a selector would reach every view inside it,
    // and put boxes of this colour behind the labels of the input panel.
    view()->setObjectName(QStringLiteral("IMConversationView"));
    view()->setAttribute(Qt::WA_StyledBackground, true);
    view()->setStyleSheet(QStringLiteral("#IMConversationView { background-color: #f8f9fa; }"));

    m_table = new UITableView(UITableViewStyle::Plain, view());
    m_table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
    m_table->setBackgroundColor(QColor(0xf8, 0xf9, 0xfa));
    m_table->setAllowsSelection(false);
    m_table->setAlwaysBounceVertical(true);
    // Passes on the registrations made before the table existed. This has to happen before the
    // data source is set and rows are asked for.
    for (auto it = m_registry.cbegin(); it != m_registry.cend(); ++it) {
        const QString identifier = kRegistryPrefix + it.key();
        const CellFactory factory = it.value().factory;
        m_table->registerFactory(identifier, [factory, identifier] { return factory(identifier); });
    }
    // The fallback cell sits under its own identifier, outside the registry, so that
    // cellForRowAtIndexPath can turn to it whatever the object name is.
    m_table->registerClass<IMUnknownMessageCell>(IMUnknownMessageCellIdentifier);
    m_table->setDataSource(this);
    m_table->setDelegate(this);

    m_inputBar = new IMChatSessionInputBarControl(view());
    // Lets eventFilter see the bar being shown or hidden, which changes the height left for the
    // table.
    m_inputBar->installEventFilter(this);
    IMPluginBoardView* board = m_inputBar->pluginBoardView();
    board->insertItemWithImage(IMKitResources::image(QStringLiteral("IMKitPluginAlbum")), QStringLiteral("照片"),
                               IMPluginBoardItemAlbumTag);
    board->insertItemWithImage(IMKitResources::image(QStringLiteral("IMKitPluginCamera")), QStringLiteral("拍摄"),
                               IMPluginBoardItemCameraTag);
    board->insertItemWithImage(IMKitResources::image(QStringLiteral("IMKitPluginLocation")), QStringLiteral("位置"),
                               IMPluginBoardItemLocationTag);
    // The board is closed first, so it is already out of the way when the hook opens a picker or
    // another screen.
    board->setItemTapped([this](int tag) {
        m_inputBar->setPluginBoardVisible(false);
        pluginBoardViewDidClickItemWithTag(tag);
    });
    m_inputBar->setSendText([this](const QString& text) { sendMessage(IMTextMessage::messageWithContent(text), {}); });
    // A taller bar takes its height from the table, so the rows are laid out again and the newest
    // one is brought back above the bar.
    m_inputBar->setHeightChanged([this] {
        layoutViews();
        scrollToBottomAnimated(false);
    });

    m_unreadButton = makeIndicatorButton(view());
    m_unreadButton->addTarget(this, [this] { jumpToFirstUnread(); });
    m_newComingButton = makeIndicatorButton(view());
    m_newComingButton->addTarget(this, [this] {
        m_newComingButton->hide();
        m_newComingCount = 0;
        scrollToBottomAnimated(true);
    });

    // A negative count means the opener set none. It has to be read now, because viewDidAppear
    // clears the unread state in the store.
    if (m_unReadMessage < 0) {
        m_unReadMessage = client().getUnreadCount(m_conversationType, m_targetId);
    }
    // The name may arrive late and on another thread. setName therefore holds only a guarded
    // pointer, moves to the main queue, and looks at the title again there, so that a title set in
    // the meantime is kept.
    if (title().isEmpty()) {
        QPointer<IMConversationViewController> guard(this);
        auto setName = [guard](const QString& name) {
            Dispatch::mainAsync([guard, name] {
                if (guard && guard->title().isEmpty()) {
                    guard->setTitle(name);
                }
            });
        };
        if (m_conversationType == IMConversationTypeGroup) {
            IMKit::getInstance().groupInfo(m_targetId, [setName](const std::optional<IMGroupInfo>& g) {
                if (g) {
                    setName(g->groupName);
                }
            });
        } else if (m_conversationType == IMConversationTypePrivate) {
            IMKit::getInstance().userInfo(m_targetId, [setName](const std::optional<IMUserInfo>& u) {
                if (u) {
                    setName(u->name);
                }
            });
        }
    }

    // The kit reports on its own thread; the handlers run on the GUI thread.
    using IMScreenNotifications::observeOnMain;
    // Every received message comes through here, whichever conversation it belongs to;
    // handleReceived picks out the ones for this screen.
    observeOnMain(this, kIMDispatchMessageNotification,
                  [this](const Notification& n) { handleReceived(n.object.value<IMMessage>()); });
    IMScreenNotifications::observeOnMainCoalesced(this, kIMUnreadCountChangedNotification,
                                                  [this](const Notification&) { notifyUpdateUnreadMessageCount(); });
    for (const QString& name : {kIMUserInfoUpdatedNotification, kIMGroupUserInfoUpdatedNotification}) {
        IMScreenNotifications::observeOnMainCoalesced(this, name, [this](const Notification&) { m_table->reloadData(); });
    }
    // The time labels say "昨天" from midnight on: they are written again as the day turns.
    connect(&PlatformDayChange::shared(), &PlatformDayChange::dayChanged, this, [this] { m_table->reloadData(); });

    layoutViews();
    // An id of 0 asks for the latest page. The read is asynchronous, so the list stays empty until
    // applyHistoryPage runs.
    loadPage(0);
}

void IMConversationViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    layoutViews();
}

// Clears the count in the store but leaves m_unReadMessage alone, so the button can still offer
// the way to messages that were unread on opening. The first page may already be in by now, so the
// button is worked out again here.
void IMConversationViewController::viewDidAppear(bool animated)
{
    UIViewController::viewDidAppear(animated);
    clearUnread();
    updateUnreadButton();
}

void IMConversationViewController::viewWillDisappear(bool animated)
{
    UIViewController::viewWillDisappear(animated);
    if (m_inputBar) {
        m_inputBar->inputTextView()->clearFocus();
    }
}

void IMConversationViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    layoutViews();
}

// Hiding the bar gives its height to the table, and showing it takes the height back. The layout
// waits for the next turn of the event loop, so it does not run inside the bar's own show or hide.
// The event itself is passed on as usual.
bool IMConversationViewController::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_inputBar && (e->type() == QEvent::ShowToParent || e->type() == QEvent::HideToParent)) {
        QTimer::singleShot(0, this, [this] { layoutViews(); });
    }
    return UIViewController::eventFilter(watched, e);
}

// Divides the view between table and input bar. It is called from several places, some of which
// may run before viewDidLoad has made the table, and then does nothing.
void IMConversationViewController::layoutViews()
{
    if (!m_table) {
        return;
    }
    const QRect area = view()->rect();
    const bool bar = !m_inputBar->isHidden();
    const int barHeight = bar ? m_inputBar->preferredHeight() : 0;
    // Has to be read before the table changes size: a shorter table has a larger maximum offset,
    // and a list that stood at its end would no longer count as being there.
    const bool wasAtBottom = isAtBottom();
    m_table->setGeometry(0, 0, area.width(), area.height() - barHeight);
    if (bar) {
        m_inputBar->setGeometry(0, area.height() - barHeight, area.width(), barHeight);
    }
    // 140 wide but placed 130 from the right edge, so the last 10 run off the screen and the
    // button seems to grow out of the side. In a view 375 wide it starts at 245 and ends at 385.
    m_unreadButton->setGeometry(area.width() - 130, 14, 140, 30);
    m_newComingButton->setGeometry(area.width() - 130, area.height() - barHeight - 44, 140, 30);
    if (wasAtBottom) {
        scrollToBottomAnimated(false);
    }
}

// ---- loading ---------------------------------------------------------------------------

void IMConversationViewController::loadPage(qint64 olderThanMessageId)
{
    m_loading = true;
    // Each load takes a new number, and a result is applied only while its number is the latest.
    // If load 2 starts before load 1 has answered, the page of load 1 is dropped.
    const quint64 generation = ++m_generation;
    QPointer<IMConversationViewController> guard(this);
    IMClient* c = &client();
    const int type = m_conversationType;
    const QString target = m_targetId;
    // No message id: the latest page.
    Dispatch::globalAsync([guard, generation, c, type, target, olderThanMessageId] {
        // Runs off the GUI thread, so it uses only the values captured above; the guarded pointer
        // is not looked at until the block on the main queue.
        const QList<IMMessage> page = c->getHistoryMessages(type, target, olderThanMessageId, kMessagePageSize);
        Dispatch::mainAsync([guard, generation, page, olderThanMessageId] {
            if (guard && guard->m_generation == generation) {
                guard->applyHistoryPage(page, olderThanMessageId <= 0);
            }
        });
    });
}

// Pages back from the smallest message id among the rows. A pull that cannot start a load still
// ends the refresh, so the header does not stay open.
void IMConversationViewController::loadMoreHistoryMessage()
{
    if (m_loading || !m_hasMore || !m_table) {
        if (m_table) {
            m_table->endRefreshing();
        }
        return;
    }
    qint64 oldest = 0;
    // Rows without a positive id cannot mark a place in the store and are passed over. With ids 0,
    // 57 and 41 the next page is the one before 41.
    for (const IMMessageModel& m : std::as_const(m_models)) {
        if (m.messageId > 0 && (oldest == 0 || m.messageId < oldest)) {
            oldest = m.messageId;
        }
    }
    // There are rows, but none has an id to page from, so paging ends here. An empty list goes on
    // instead and asks for the latest page with 0.
    if (oldest == 0 && !m_models.isEmpty()) {
        m_hasMore = false;
        m_table->endRefreshing();
        m_table->removeRefreshHeader();
        return;
    }
    loadPage(oldest);
}

// Puts a page above the present rows. The first page ends at the newest row; a later one leaves
// the reader at the same message.
void IMConversationViewController::applyHistoryPage(const QList<IMMessage>& newestFirst, bool first)
{
    m_loading = false;
    m_loadedOnce = true;
    QList<IMMessageModel> older;
    // The store answers newest first while the rows run oldest first, so the page is walked
    // backwards.
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it) {
        // A message that arrived while the page loaded is already a row.
        if (indexOfSent(it->messageId, -1) >= 0) {
            continue;
        }
        older << IMMessageModel(*it);
    }
    // A full page means there may be more. The count is taken from the page as read, not from the
    // rows added, so skipped duplicates do not end the paging. If exactly 20 older messages were
    // left, one more, empty page settles it.
    m_hasMore = newestFirst.size() >= kMessagePageSize;
    // Keep the first row in view where it is while older rows go in above it.
    const double offsetBefore = m_table->contentOffset().y();
    const double firstTopBefore = m_models.isEmpty() ? 0 : m_table->rectForRowAtIndexPath({0, 0}).top();
    m_models = older + m_models;
    updateDisplayFlags();
    m_table->endRefreshing();
    if (m_hasMore) {
        m_table->setRefreshHeader([this] { loadMoreHistoryMessage(); });
    } else {
        m_table->removeRefreshHeader();
    }
    m_table->reloadData();
    if (first) {
        scrollToBottomAnimated(false);
        updateUnreadButton();
    } else if (!older.isEmpty()) {
        // The row that was first now has the index older.size(). If its top was at 0 with the list
        // scrolled to 30, and its top is now at 900, the new offset is 30 - 0 + 900 = 930 and the
        // same message stays in place.
        const double firstTopAfter = m_table->rectForRowAtIndexPath({0, int(older.size())}).top();
        m_table->setContentOffset(QPointF(0, qMax(0.0, offsetBefore - firstTopBefore + firstTopAfter)), false);
    }
}

// Goes over all rows from the top, because whether a row shows its time depends on the last label
// above it. Call it after any change to the rows or their stamps and before the reload.
void IMConversationViewController::updateDisplayFlags()
{
    qint64 lastShown = 0;
    for (int i = 0; i < m_models.size(); ++i) {
        IMMessageModel& m = m_models[i];
        // A message without a sent time is placed by the time it was received.
        const qint64 t = m.sentTime > 0 ? m.sentTime : m.receivedTime;
        // The gap is measured from the last label, not from the row before. With labels due after
        // a gap G and messages at 0, 0.6G and 1.2G, the third gets a label although it follows the
        // second by only 0.6G.
        m.isDisplayMessageTime = i == 0 || qAbs(t - lastShown) > IMTimeFormatter::kTimeLabelGapMsecs;
        if (m.isDisplayMessageTime) {
            lastShown = t;
        }
        m.isDisplayNickname = m_displayUserName && m.messageDirection != IMMessageDirectionSend;
    }
}

// ---- rows ------------------------------------------------------------------------------

IMConversationViewController::Kind IMConversationViewController::kindOf(const IMMessageModel& model) const
{
    if (m_registry.contains(model.objectName) && !model.isUnknown()) {
        return Kind::Registered;
    }
    return model.isUnknown() ? Kind::Unknown : Kind::Custom;
}

int IMConversationViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_models.size());
}

double IMConversationViewController::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_models.size()) {
        return 0;
    }
    const IMMessageModel& model = m_models.at(indexPath.row);
    // The table may still have no width when sizes are first asked for; the width of the view
    // stands in for it.
    const double width = tableView->width() > 0 ? tableView->width() : view()->width();
    QSize size;
    switch (kindOf(model)) {
    case Kind::Registered: size = m_registry.value(model.objectName).size(model, width); break;
    case Kind::Unknown: size = sizeForUnknownMessageAtIndexPath(indexPath, width); break;
    case Kind::Custom: size = sizeForCustomMessageAtIndexPath(indexPath, width); break;
    }
    // Cell sizes cover the content alone, so the strip for the time label is added here for all
    // three kinds.
    return size.height() + (model.isDisplayMessageTime ? IMMessageBaseCell::kTimeLabelHeight : 0);
}

// Gets a cell by kind, falls back to the unknown cell when a hook returns none, and then makes
// sure the cell holds the right message.
UITableViewCell* IMConversationViewController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    const IMMessageModel model = m_models.value(indexPath.row);
    IMMessageBaseCell* cell = nullptr;
    switch (kindOf(model)) {
    case Kind::Registered:
        cell = dequeueReusableMessageCell(kRegistryPrefix + model.objectName, indexPath);
        break;
    case Kind::Unknown: cell = cellForUnknownMessageAtIndexPath(indexPath); break;
    case Kind::Custom: cell = cellForCustomMessageAtIndexPath(indexPath); break;
    }
    if (!cell) {
        cell = dequeueReusableMessageCell(IMUnknownMessageCellIdentifier, indexPath);
    }
    cell->setDelegate(this);
    // A registered cell is always filled here. A cell from a hook is filled only if it has no
    // model or holds another message, so changes the hook made to its own copy of the model, such
    // as showing the time, are kept.
    if (!cell->hasModel() || cell->model().messageId != model.messageId || kindOf(model) == Kind::Registered) {
        cell->setDataModel(model);
    }
    // A hook may show the time of a row the list had not marked: the row grows to fit it.
    if (cell->model().isDisplayMessageTime != model.isDisplayMessageTime && indexPath.row < m_models.size()) {
        // The row's flag follows the cell, so the next height request includes the label. The
        // reload waits for the event loop, as the table is in the middle of asking for this cell,
        // and the pending flag lets several such rows share one reload. Afterwards flag and cell
        // agree, so no further reload follows from this row.
        m_models[indexPath.row].isDisplayMessageTime = cell->model().isDisplayMessageTime;
        if (!m_flagsSyncPending) {
            m_flagsSyncPending = true;
            QTimer::singleShot(0, this, [this] {
                m_flagsSyncPending = false;
                const bool bottom = isAtBottom();
                m_table->reloadData();
                if (bottom) {
                    scrollToBottomAnimated(false);
                }
            });
        }
    }
    return cell;
}

void IMConversationViewController::willDisplayCell(UITableView*, UITableViewCell* cell, const NSIndexPath& indexPath)
{
    if (auto* messageCell = dynamic_cast<IMMessageBaseCell*>(cell)) {
        willDisplayMessageCell(messageCell, indexPath);
    }
}

// Falls through to the unknown-message hook, so a subclass that overrides only that one changes
// unregistered custom messages too. Cell and size hooks belong together: overriding one alone
// gives a row the height of a different cell.
IMMessageBaseCell* IMConversationViewController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    return cellForUnknownMessageAtIndexPath(indexPath);
}

QSize IMConversationViewController::sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width)
{
    return sizeForUnknownMessageAtIndexPath(indexPath, width);
}

IMMessageBaseCell* IMConversationViewController::cellForUnknownMessageAtIndexPath(const NSIndexPath& indexPath)
{
    auto* cell = dequeueReusableMessageCell(IMUnknownMessageCellIdentifier, indexPath);
    if (cell && indexPath.row < m_models.size()) {
        cell->setDataModel(m_models.at(indexPath.row));
    }
    return cell;
}

QSize IMConversationViewController::sizeForUnknownMessageAtIndexPath(const NSIndexPath& indexPath, double width)
{
    return IMUnknownMessageCell::sizeForMessageModel(m_models.value(indexPath.row), width);
}

// Reaching the end by hand does the same as tapping the button: the new messages count as seen and
// the counter starts again. The button may not exist yet when the first scroll report comes.
void IMConversationViewController::scrollViewDidScroll(UIScrollView*)
{
    if (m_newComingButton && m_newComingButton->isVisible() && isAtBottom()) {
        m_newComingButton->hide();
        m_newComingCount = 0;
    }
}

// Allows 20 of slack, so a list whose maximum offset is 1000 counts as at the bottom from 980 on.
// Without a table the answer is true.
bool IMConversationViewController::isAtBottom() const
{
    if (!m_table) {
        return true;
    }
    return m_table->contentOffset().y() >= m_table->maxContentOffset().y() - 20;
}

void IMConversationViewController::scrollToBottomAnimated(bool animated)
{
    if (!m_table || m_models.isEmpty()) {
        return;
    }
    m_table->scrollToRowAtIndexPath({0, int(m_models.size()) - 1}, UITableViewScrollPosition::Bottom, animated);
}

// The caller has to work out scrollToEnd before it appends a row, since afterwards the old end is
// no longer the bottom.
void IMConversationViewController::reloadKeepingBottom(bool scrollToEnd)
{
    updateDisplayFlags();
    m_table->reloadData();
    if (scrollToEnd) {
        scrollToBottomAnimated(false);
    }
}

// ---- receiving -------------------------------------------------------------------------

void IMConversationViewController::handleReceived(const IMMessage& message)
{
    if (!m_table || message.conversationType != m_conversationType || message.targetId != m_targetId ||
        message.messageId <= 0) {
        return;   // another conversation's, or a message the kit does not keep
    }
    // Several kit clients may share the process (tests): show only what our store holds.
    const std::optional<IMMessage> stored = client().getMessage(message.messageId);
    // The same id can stand for another message in another client's store, so messageUId has to
    // match as well. The last test drops a message that is already a row, for example one that
    // came in with a history page.
    if (!stored || stored->messageUId != message.messageUId || indexOfSent(message.messageId, -1) >= 0) {
        return;
    }
    const bool atBottom = isAtBottom();
    IMMessageModel model(*stored);
    m_models.append(model);
    // The hook runs when the row is already in the repository but not yet drawn, so changes a
    // subclass makes to the rows are included in the reload that follows.
    didReceiveMessage(model);
    reloadKeepingBottom(atBottom);
    if (isOnScreen()) {
        clearUnread();
    }
    if (!atBottom && m_enableNewComingIcon) {
        ++m_newComingCount;
        showNewComingButton();
    }
}

void IMConversationViewController::showNewComingButton()
{
    m_newComingButton->setTitle(QStringLiteral("%1条新消息").arg(m_newComingCount));
    m_newComingButton->show();
    m_newComingButton->raise();
}

void IMConversationViewController::clearUnread()
{
    if (client().getUnreadCount(m_conversationType, m_targetId) > 0) {
        client().clearMessagesUnreadStatus(m_conversationType, m_targetId);
    }
}

// The first page and the appearance of the screen can come in either order, and each calls this.
// The button shows only once both have happened, the count is above the threshold and there is
// something to scroll.
void IMConversationViewController::updateUnreadButton()
{
    if (!m_unreadButton) {
        return;
    }
    const bool show = m_enableUnreadIcon && m_loadedOnce && m_unReadMessage > kUnreadIconThreshold && isOnScreen() &&
                      m_table->canScrollVertically();
    if (show) {
        m_unreadButton->setTitle(QStringLiteral("%1条新消息").arg(m_unReadMessage));
        m_unreadButton->show();
        m_unreadButton->raise();
    } else {
        m_unreadButton->hide();
    }
}

// Pages back until as many rows are loaded as were unread, or the history ends. With 45 unread and
// pages of 20 the rows grow from 20 to 40 to 60, and row 60 - 45 = 15 is scrolled to the top.
void IMConversationViewController::jumpToFirstUnread()
{
    m_unreadButton->hide();
    const int wanted = m_unReadMessage;
    // Set to 0 so that a later updateUnreadButton does not bring the button back.
    m_unReadMessage = 0;
    // Load older pages until the first unread message is a row, then show it at the top.
    QPointer<IMConversationViewController> guard(this);
    auto step = std::make_shared<std::function<void()>>();
    *step = [guard, wanted, step] {
        if (!guard) {
            return;
        }
        if (guard->m_models.size() >= wanted || !guard->m_hasMore) {
            const int row = qMax(0, int(guard->m_models.size()) - wanted);
            guard->m_table->scrollToRowAtIndexPath({0, row}, UITableViewScrollPosition::Top, true);
            return;
        }
        // While a page is on its way the step only waits and looks again a little later; it asks
        // for the next page once the last one has been applied.
        if (!guard->m_loading) {
            guard->loadMoreHistoryMessage();
        }
        Dispatch::mainAfter(20, *step);
    };
    (*step)();
}

// ---- sending ---------------------------------------------------------------------------

void IMConversationViewController::sendMessage(IMMessageContentPtr content, const QString& pushContent)
{
    send(std::move(content), pushContent, false);
}

void IMConversationViewController::sendMediaMessage(IMMessageContentPtr content, const QString& pushContent)
{
    send(std::move(content), pushContent, true);
}

// Finds a row by its id, or, for a message without one, by its sent time among own messages that
// have no id either. The search runs from the end, where a message just sent is found soonest.
// Passing -1 as the time searches by id alone.
int IMConversationViewController::indexOfSent(qint64 messageId, qint64 sentTime) const
{
    for (int i = int(m_models.size()) - 1; i >= 0; --i) {
        const IMMessageModel& m = m_models.at(i);
        if (messageId > 0 ? m.messageId == messageId
                          : (m.messageId <= 0 && m.sentTime == sentTime && m.messageDirection == IMMessageDirectionSend)) {
            return i;
        }
    }
    return -1;
}

// The one route for text, media, camera photos and retries. Until the view has loaded nothing is
// sent, and willSendMessage may swap the content or stop the sending by returning none.
void IMConversationViewController::send(IMMessageContentPtr content, const QString& pushContent, bool media,
                                        const QImage& cameraPhoto)
{
    content = willSendMessage(std::move(content));
    if (!content || !m_table) {
        return;
    }
    QPointer<IMConversationViewController> guard(this);
    // Shared with the answer handlers because the sent time is known only after the client call
    // below returns, while the handlers have to be made before it.
    auto sentAt = std::make_shared<qint64>(0);
    // The relay's answer changes the one row it is about: its state, and once sent the relay's
    // stamp (handed over with the answer, as the peer and the messages tab show it). Only the
    // rows whose time label the new stamp moves are drawn again with it.
    auto outcome = [guard, sentAt, cameraPhoto](qint64 messageId, int status, qint64 stamp) {
        // The answer is queued rather than handled in place, so one that comes while the client
        // call is still running finds sentAt filled and the row appended.
        Dispatch::mainAsync([guard, sentAt, cameraPhoto, messageId, status, stamp] {
            if (!guard) {
                return;
            }
            const int row = guard->indexOfSent(messageId, *sentAt);
            // A message that was not kept has no row, and a row may have been removed since. In
            // both cases didSendMessage is not called.
            if (row < 0) {
                return;
            }
            IMMessageModel& model = guard->m_models[row];
            model.sentStatus = status;
            QList<NSIndexPath> redrawn{{0, row}};
            if (stamp > 0 && stamp != model.sentTime) {
                model.sentTime = stamp;
                QList<bool> shownBefore;
                for (const IMMessageModel& m : std::as_const(guard->m_models)) {
                    shownBefore << m.isDisplayMessageTime;
                }
                guard->updateDisplayFlags();
                // Only rows below need checking: the flags are worked out from the top, so a new
                // stamp cannot change the label of a row above it.
                for (int i = row + 1; i < guard->m_models.size(); ++i) {
                    if (guard->m_models.at(i).isDisplayMessageTime != shownBefore.at(i)) {
                        redrawn << NSIndexPath{0, i};
                    }
                }
            }
            const bool atBottom = guard->isAtBottom();
            guard->m_table->reloadRowsAtIndexPaths(redrawn);
            if (atBottom) {
                guard->scrollToBottomAnimated(false);   // a row that lost its time label is shorter
            }
            // The hook gets 0 for sent and 1 for failed, not the IMSentStatus value. It runs after
            // the row has been updated and redrawn.
            guard->didSendMessage(status == IMSentStatusSent ? 0 : 1, guard->m_models.at(row));
            if (status == IMSentStatusSent && !cameraPhoto.isNull() && guard->m_savePhotos) {
                guard->saveNewPhotoToLocalSystemAfterSendingSuccess(cameraPhoto);
            }
        });
    };
    IMClient::SendSuccess success = [outcome](qint64 messageId, qint64 stamp) {
        outcome(messageId, IMSentStatusSent, stamp);
    };
    // The client gives the error code first and the message id second, the other way round from
    // success. The stamp of 0 leaves the row's time as it was.
    IMClient::SendError error = [outcome](int, qint64 messageId) { outcome(messageId, IMSentStatusFailed, 0); };
    const IMMessage message =
        media ? client().sendMediaMessage(m_conversationType, m_targetId, content, pushContent, {}, success, error)
              : client().sendMessage(m_conversationType, m_targetId, content, pushContent, {}, success, error);
    *sentAt = message.sentTime;
    if (!(content->messagePersistent() & IMMessagePersistentPersisted)) {
        return;   // not kept, so not shown
    }
    m_models.append(IMMessageModel(message));
    // An own message brings the list to its end even if the reader had scrolled up.
    reloadKeepingBottom(true);
}

// A retry is a new message: the failed one leaves the rows and the store, and its content goes
// through send again, willSendMessage included, and appears at the end. The push text is not
// stored in the row, so the retry goes out without one.
void IMConversationViewController::didTapMessageFailedStatus(const IMMessageModel& model)
{
    if (model.messageDirection != IMMessageDirectionSend || model.sentStatus != IMSentStatusFailed || !model.content) {
        return;
    }
    const int row = indexOfSent(model.messageId, model.sentTime);
    if (row >= 0) {
        m_models.removeAt(row);
        if (model.messageId > 0) {
            client().deleteMessages({model.messageId});
        }
    }
    send(model.content, {}, model.contentIs<IMImageMessage>());
}

// ---- taps and plugins ------------------------------------------------------------------

void IMConversationViewController::didTapMessageCell(const IMMessageModel& model)
{
    if (model.contentIs<IMImageMessage>()) {
        presentImagePreviewController(model);
    } else if (const auto* location = model.contentAs<IMLocationMessage>()) {
        presentLocationViewController(*location);
    }
}

// Only http and https are opened, in any letter case. Other schemes such as file or tel are
// ignored, and so is an address written without a scheme.
void IMConversationViewController::didTapUrlInMessageCell(const QString& url, const IMMessageModel&)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
        QDesktopServices::openUrl(address);
    }
}

void IMConversationViewController::presentImagePreviewController(const IMMessageModel& model)
{
    if (const auto* image = model.contentAs<IMImageMessage>()) {
        presentViewController(new IMImagePreviewViewController(*image), true);
    }
}

// The pickers answer later, when the screen may be gone, so their handlers hold a guarded pointer.
// The location item falls to the default branch and does nothing here.
void IMConversationViewController::pluginBoardViewDidClickItemWithTag(int tag)
{
    QPointer<IMConversationViewController> guard(this);
    switch (tag) {
    case IMPluginBoardItemAlbumTag:
        MediaPicker::pickPhotos(view(), kMaxAlbumPhotos, [guard](const QList<QImage>& images) {
            for (const QImage& image : images) {
                // Checked for each picture, because the hooks run by sending one may close the
                // screen before the next.
                if (!guard) {
                    return;
                }
                guard->sendMediaMessage(IMImageMessage::messageWithImage(image), {});
            }
        });
        break;
    case IMPluginBoardItemCameraTag:
        MediaPicker::takePhoto(view(), [guard](const QImage& photo) {
            if (guard) {
                // Calls send directly instead of sendMediaMessage so that the photo travels with
                // the message and can be saved once the relay has accepted it. Album pictures
                // carry none and are not saved again.
                guard->send(IMImageMessage::messageWithImage(photo), {}, true, photo);
            }
        });
        break;
    default:
        break;
    }
}

void IMConversationViewController::saveNewPhotoToLocalSystemAfterSendingSuccess(const QImage& image)
{
    MediaPicker::saveImageToPhotosAlbum(image);
}

void IMConversationViewController::leftBarButtonItemPressed()
{
    if (UINavigationController* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

// For any other conversation type this does nothing and hasLeftCustomerService stays false. It
// does not close the screen; the caller does that.
void IMConversationViewController::customerServiceLeftCurrentViewController()
{
    if (m_conversationType != IMConversationTypeCustomerService) {
        return;
    }
    clearUnread();
    m_customerServiceLeft = true;
}

#include "moc_IMConversationViewController.cpp"
