/*
 * Builds the labels of a leave row once in the constructor and fills them on demand. The owner
 * first writes the four public texts and then calls
 * getValueOutOfStudentThenAskPageCheckTableViewCell; setting the texts alone changes nothing on
 * screen. That call also passes the state text on to be turned into a caption and a colour.
 * Positions depend only on the content view's size, never on the texts.
 */
#include "leave/StudentThenAskPageCheckTableViewCell.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaveDisplay.h"
#include "platform/ui/UILabel.h"

StudentThenAskPageCheckTableViewCell::StudentThenAskPageCheckTableViewCell(UITableViewCellStyle style,
                                                                           const QString& reuseIdentifier,
                                                                           QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Palette::panelSeparator());
    setSelectionStyle(UITableViewCellSelectionStyle::None);
    m_backView = ViewUtil::panel(contentView(), Qt::white);
    m_jiaSampTextL = ViewUtil::label(m_backView, 16, Palette::textDark());
    m_beginTimeL = ViewUtil::label(m_backView, 14, Palette::textLight(), QStringLiteral("开始时间:"));
    m_beginTextL = ViewUtil::label(m_backView, 14, Palette::textLight());
    m_endTimeL = ViewUtil::label(m_backView, 14, Palette::textLight(), QStringLiteral("结束时间:"));
    m_endTextL = ViewUtil::label(m_backView, 14, Palette::textLight());
    m_workStateL = ViewUtil::label(m_backView, 15, Palette::textLight());
    m_workStateL->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void StudentThenAskPageCheckTableViewCell::layoutSubviews()
{
    UITableViewCell::layoutSubviews();
    const int w = contentView()->width();
    // The panel starts 5 below the row's top and ends flush with its bottom, so the grey strip
    // above each panel separates it from the row before.
    m_backView->setGeometry(10, 5, w - 20, contentView()->height() - 5);
    const int inner = m_backView->width();
    // Type and state share the first line without overlapping: for a panel 355 wide the type runs
    // from 15 to 250 and the state from 250 to 340.
    m_jiaSampTextL->setGeometry(15, 8, inner - 120, 24);
    m_workStateL->setGeometry(inner - 105, 8, 90, 24);
    m_beginTimeL->setGeometry(15, 35, 70, 20);
    m_beginTextL->setGeometry(85, 35, inner - 100, 20);
    m_endTimeL->setGeometry(15, 58, 70, 20);
    m_endTextL->setGeometry(85, 58, inner - 100, 20);
}

void StudentThenAskPageCheckTableViewCell::getValueOutOfStudentThenAskPageCheckTableViewCell()
{
    m_jiaSampTextL->setText(kindStr);
    m_beginTextL->setText(beginTiemStr);
    m_endTextL->setText(endTiemStr);
    getExamineStateWithState(stateStr);
}

void StudentThenAskPageCheckTableViewCell::getExamineStateWithState(const QString& state)
{
    bool ok = false;
    const qint64 code = state.toLongLong(&ok);
    // A text that is not a number becomes an empty optional rather than the 0 toLongLong returns,
    // so it is not mistaken for state 0.
    const std::optional<qint64> id = ok ? std::optional<qint64>(code) : std::nullopt;
    m_workStateL->setText(LeaveDisplay::stateText(id));
    if (const auto color = LeaveDisplay::stateColor(id)) {
        m_workStateL->setTextColor(*color);
    }
}

#include "moc_StudentThenAskPageCheckTableViewCell.cpp"
