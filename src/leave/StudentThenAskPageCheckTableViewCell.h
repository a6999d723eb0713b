#pragma once
// A row of the student's leave list: a white panel on grey with the leave type, the begin and
// the end, and the request's state in its colour.
#include "platform/ui/UITableViewCell.h"

class UILabel;

class StudentThenAskPageCheckTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static constexpr double kRowHeight = 91;

    explicit StudentThenAskPageCheckTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                  const QString& reuseIdentifier = QString(),
                                                  QWidget* parent = nullptr);

    // The texts the screen hands over, then copied into the labels.
    QString beginTiemStr;
    QString endTiemStr;
    QString kindStr;
    QString stateStr;   // the request state as decimal text
    void getValueOutOfStudentThenAskPageCheckTableViewCell();
    // Shows the state's text in its colour; other states show nothing and keep the colour.
    void getExamineStateWithState(const QString& state);

    QWidget* backView() const { return m_backView; }
    UILabel* jiaSampTextL() const { return m_jiaSampTextL; }
    UILabel* beginTextL() const { return m_beginTextL; }
    UILabel* endTextL() const { return m_endTextL; }
    UILabel* workStateL() const { return m_workStateL; }

    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_jiaSampTextL;
    UILabel* m_beginTimeL;
    UILabel* m_beginTextL;
    UILabel* m_endTimeL;
    UILabel* m_endTextL;
    UILabel* m_workStateL;
};
