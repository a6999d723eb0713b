#pragma once
// Two cells of the activity feature that no screen uses yet.
//   StuActivityRecDetailVCCell   draws nothing: every layout pass calls drawLabelAll, which
//                                is empty.
//   StuActivityCheckTeamsVCCell  a team's name on a white panel over the grey "#ebeced", with
//                                an arrow; every layout pass sets the colours and the name's
//                                font (15 points, theme colour).
#include "platform/ui/UITableViewCell.h"

class UILabel;
class UIImageView;

class StuActivityRecDetailVCCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StuActivityRecDetailVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                        const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void layoutSubviews() override;
    void drawLabelAll() {}
};

class StuActivityCheckTeamsVCCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit StuActivityCheckTeamsVCCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                         const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    UILabel* teamL() const { return m_teamL; }
    UIImageView* jiantouTuimgv() const { return m_jiantouTuimgv; }
    QWidget* cellBackView() const { return m_cellBackView; }
    void layoutSubviews() override;

private:
    void setTeamLabelFormat();
    UILabel* m_teamL = nullptr;
    UIImageView* m_jiantouTuimgv = nullptr;
    QWidget* m_cellBackView = nullptr;
};
