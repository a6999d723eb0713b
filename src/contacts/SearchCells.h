#pragma once
// The rows of the search results, shared by the condition lists and the number searches:
//   SearchGroupCell   a group found: portrait, name, "(<groupId>)", type badge, introduction
//   SearchPersonCell  a person found: portrait, nick name, "(<userId>)", sex badge, school
// and the way a found person opens (SearchPersonRow::open).
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewCell.h"

#include <QColor>
#include <functional>
#include <optional>

class RoundedLabel;
class UIViewController;
struct BaseGroupInfo;
struct BaseUserInfoBO;

class SearchGroupCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseId = QStringLiteral("search_group_cell");
    static constexpr double kRowHeight = 90;

    explicit SearchGroupCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void bind(const BaseGroupInfo& group);
    void layoutSubviews() override;

    UIImageView* portraitImageView;
    UILabel* nameLabel;
    UILabel* idLabel;
    RoundedLabel* typeLabel;
    UILabel* introduceLabel;
};

class SearchPersonCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kReuseId = QStringLiteral("search_person_cell");
    static constexpr double kRowHeight = 68;

    struct SexBadge {
        QColor color;
        QString icon;
    };
    // "#18b4ed" with "iconfont-male" for sex 1; "#ff9999" with "iconfont-female" otherwise.
    static SexBadge sexBadge(const std::optional<qint64>& userSex);

    explicit SearchPersonCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                              const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void bind(const BaseUserInfoBO& user);
    void layoutSubviews() override;

    UIImageView* portraitImageView;
    UILabel* nameLabel;
    UILabel* idLabel;
    QWidget* sexBkgView;
    UIImageView* sexImageView;
    UILabel* schoolLabel;
    QColor sexBkgColor() const;
};

namespace SearchPersonRow {
// Opens a found person from a result list: the user's own profile (through the router), the
// friend screen with the session's friend object, or the stranger screen with the row. The
// screen's left item is "返回", running `backToSearch`; the navigation bar shows again.
void open(UIViewController* from, const BaseUserInfoBO& user, std::function<void()> backToSearch);
} // namespace SearchPersonRow
