#pragma once
// The rows of a check's results: an academy (expandable, with its expected and unsigned counts)
// and one of its classes (expected, signed and unsigned counts and the sign rate).
#include "dorm/check/DormitoryCheckRecords.h"
#include "platform/ui/UIExpandableTableView.h"

class UILabel;

class TeacherDormitoryHisAcademyListCell : public UIExpandableTableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryHisAcademyListCell");
    static constexpr double kRowHeight = 55;
    explicit TeacherDormitoryHisAcademyListCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    void setAcademy(const TeacherSignDorAcademySumDetail& academy);
    UILabel* nameLabel() const { return m_nameLabel; }
    UILabel* shouldSignTextL() const { return m_shouldSignTextL; }
    UILabel* unSignTextL() const { return m_unSignTextL; }
    void layoutSubviews() override;

private:
    UILabel* m_nameLabel;
    UILabel* m_shouldSignLabel;
    UILabel* m_shouldSignTextL;
    UILabel* m_unSignLabel;
    UILabel* m_unSignTextL;
};

class TeacherDormitoryCheckHistoryClassSecondTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TeacherDormitoryCheckHistoryClassSecondTableViewCell");
    static constexpr double kRowHeight = 55;
    explicit TeacherDormitoryCheckHistoryClassSecondTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                                                  const QString& reuseIdentifier = QString(),
                                                                  QWidget* parent = nullptr);
    // The sign rate as shown: signCnt / (shouldSignCnt + 0.00001) * 100, in single precision,
    // as "%.f%%" (so exact halves fall just below: 1 of 8 is "12%").
    static QString rateText(qint64 signCnt, qint64 shouldSignCnt);
    void setClass(const TeacherSignDorClassDetail& cls);
    UILabel* currentNameL() const { return m_currentNameL; }
    UILabel* startSignTextL() const { return m_startSignTextL; }
    UILabel* wantSignTextL() const { return m_wantSignTextL; }
    UILabel* unSignTextNumL() const { return m_unSignTextNumL; }
    UILabel* perNumL() const { return m_perNumL; }
    void layoutSubviews() override;

private:
    QWidget* m_backView;
    UILabel* m_currentNameL;
    UILabel* m_startSignNumL;
    UILabel* m_startSignTextL;
    UILabel* m_wantSignL;
    UILabel* m_wantSignTextL;
    UILabel* m_unSignNumL;
    UILabel* m_unSignTextNumL;
    UILabel* m_perNumL;
};
