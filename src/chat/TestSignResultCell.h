#pragma once
// The card of a trial-sign result: "模拟签到结果通知" over "签到成功 <dealMsg>" or
// "签到失败 <dealMsg>". Every decodable row of the trial-sign conversation takes it; a row
// of another type shows it empty. It opens nothing.
#include "chat/NoticeCardCell.h"

class TestSignResultCell : public NoticeCardCell {
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("test_sign_result_cell");

    explicit TestSignResultCell(const QString& reuseIdentifier = kReuseIdentifier, QWidget* parent = nullptr);
    TestSignResultCell(UITableViewCellStyle, const QString& reuseIdentifier) : TestSignResultCell(reuseIdentifier) {}

    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* contentLabel() const { return m_contentLabel; }

protected:
    void fillTexts(const IMMessageModel& model) override;
    void layoutCard(const QSize& cardSize) override;

private:
    UILabel* m_titleLabel = nullptr;
    UILabel* m_contentLabel = nullptr;
};
