/*
 * Replaces the last section's footer with a widget that holds one label and places it again on
 * each resize. The prompt text is read when the table asks for that footer, so a footer already
 * built keeps its old text after setPromptString.
 */
#include "contacts/JoinGroupReqDealedController.h"

#include "foundation/ui/Palette.h"

#include <QResizeEvent>

namespace {
// The prompt under the table: 16 below the footer's top, centred.
class DealedPromptFooter : public QWidget {
public:
    explicit DealedPromptFooter(const QString& text)
    {
        m_label = new UILabel(text, this);
        m_label->setFont(UIFont::systemFontOfSize(15));
        m_label->setTextColor(Palette::textDark());
        m_label->setTextAlignment(Qt::AlignCenter);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The label takes the smaller of its text's width and the footer's. In a footer 320 wide,
        // a text of 100 starts at x = 110, while one of 400 starts at 0 and gets 320.
        const QSize s = m_label->sizeThatFits(0);
        const int w = std::min(s.width(), width());
        m_label->setGeometry((width() - w) / 2, 16, w, s.height());
    }

private:
    UILabel* m_label;
};
} // namespace

JoinGroupReqDealedController::JoinGroupReqDealedController(QObject* parent) : JoinGroupReqController(parent) {}

QStringList JoinGroupReqDealedController::notificationNameArray() const
{
    return {UserInfoNotifications::kUpdateUserInfo};
}

void JoinGroupReqDealedController::recvNotification(const Notification& notification)
{
    // A notification that comes before the table exists is dropped.
    if (notification.name == UserInfoNotifications::kUpdateUserInfo && tableView()) tableView()->reloadData();
}

QWidget* JoinGroupReqDealedController::viewForFooterInSection(UITableView* tableView, int section)
{
    if (!isLastSection(tableView, section)) return nullptr;
    return new DealedPromptFooter(m_promptString);
}

#include "moc_JoinGroupReqDealedController.cpp"
