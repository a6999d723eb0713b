#pragma once
// "课程评价": the student rates one lesson with one to five stars and at least one of the
// school's tags, sent in one call. Opened with the student's plan id of the lesson and the
// course name, from the evaluation centre, the course sign-in answer screen and the course
// notice conversation (the last two through the router's makeCourseEvaluation). The school's
// tags load first; without them the form closes. The choices live only in the form.
#include "evaluation/EvaluationModels.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ViewsWithObj.h"

#include <QMap>
#include <optional>

class UIButton;
class ProgressHUD;

class StdCouresEvaluateViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit StdCouresEvaluateViewController(QObject* parent = nullptr);

    qint64 stdPlanId() const { return m_stdPlanId; }
    void setStdPlanId(qint64 stdPlanId) { m_stdPlanId = stdPlanId; }
    QString courseName() const { return m_courseName; }
    void setCourseName(const QString& courseName) { m_courseName = courseName; }

    void viewDidLoad() override;

    // Builds the whole form once the tags are known (tags without an id or a name are left out).
    void initAllViewsWithTagArray(const QList<StdEvaTagDetail>& tags);
    // The taps: a star fills the row up to it; a tag toggles; the button submits.
    void changeStar(QWidget* star);
    void selectTag(QWidget* label);
    void commentTeach();

    const QList<ImageViewWithObj*>& starViewArray() const { return m_starViewArray; }
    const QList<LabelWithObj*>& tagLabelArray() const { return m_tagLabelArray; }
    const QMap<qint64, StdEvaTagDetail>& selectTagDict() const { return m_selectTagDict; }
    std::optional<int> startPoint() const { return m_startPoint; }
    UIButton* submitButton() const { return m_submitButton; }

private:
    void loadTags();
    void paintTag(LabelWithObj* label, bool chosen);
    qint64 m_stdPlanId = 0;
    QString m_courseName;
    QList<ImageViewWithObj*> m_starViewArray;
    QList<LabelWithObj*> m_tagLabelArray;
    QMap<qint64, StdEvaTagDetail> m_selectTagDict;
    std::optional<int> m_startPoint;
    UIButton* m_submitButton = nullptr;
    QWidget* m_form = nullptr;
};
