#pragma once
// The body of both activity detail screens, in a vertical scroll area: the poster ("PlaceHolder"
// until it arrives, and when there is none), the status badge, the name, the link "点此查看活动参加
// 详情 >", the rows of time, host, level, type and place, the heading "活动详情" with the
// description between two rules, and the person in charge. The scrolled content is as tall as
// the laid-out texts, never less than the screen, so a long description stays in reach.
//
//   m_body = new ActivityDetailView(view());
//   m_body->signUpButton()->addTarget(this, [this] { openSignUps(); });
//   ... on the reply: m_body->fill(detail);
//   ... in viewWillLayoutSubviews(): m_body->place(view()->rect());
//
// A value missing from a template ("主办方：", "级别：", "类型：", the place) reads as empty text.
#include "activity/ActivityModels.h"

#include <QObject>
#include <QRect>

class QWidget;
class UIButton;
class UIImageView;
class UILabel;
class UIScrollView;

class ActivityDetailView : public QObject {
    Q_OBJECT
public:
    // The scroll area is made inside `parent` and owns this object.
    explicit ActivityDetailView(QWidget* parent);

    void fill(const ActivityDetail& detail);
    // Lays the scroll area over `rect`; returns the content height.
    int place(const QRect& rect);

    // The texts of the detail.
    static QString processNilString(const std::optional<QString>& text);   // "未填写" when missing or empty
    static QString periodText(const ActivityDetail& detail);
    static QString hostText(const ActivityDetail& detail);
    static QString levelText(const ActivityDetail& detail);
    static QString typeText(const ActivityDetail& detail);
    static QString placeText(const ActivityDetail& detail);
    static QString descriptionText(const ActivityDetail& detail);   // "暂无活动介绍" when missing or empty
    static QString managerText(const ActivityDetail& detail);

    UIScrollView* scrollView() const { return m_scrollView; }
    UIImageView* pictureView() const { return m_pictureView; }
    UIButton* statuBtn() const { return m_statuBtn; }
    UIButton* signUpButton() const { return m_signUpButton; }
    UILabel* titleLabel() const { return m_titleLabel; }
    UILabel* timeLabel() const { return m_timeLabel; }
    UILabel* zhubanfangLabel() const { return m_zhubanfangLabel; }
    UILabel* levelLabel() const { return m_levelLabel; }
    UILabel* classLabel() const { return m_classLabel; }
    UILabel* addressDetailLabel() const { return m_addressDetailLabel; }
    UILabel* detailLabel() const { return m_detailLabel; }
    UILabel* startUser() const { return m_startUser; }

private:
    QRect m_placedRect;
    UIScrollView* m_scrollView = nullptr;
    UIImageView* m_pictureView = nullptr;
    UIButton* m_statuBtn = nullptr;
    UILabel* m_titleLabel = nullptr;
    UIButton* m_signUpButton = nullptr;
    UIImageView* m_timeIcon = nullptr;
    UILabel* m_timeCaption = nullptr;
    UILabel* m_timeLabel = nullptr;
    UIImageView* m_hostIcon = nullptr;
    UILabel* m_zhubanfangLabel = nullptr;
    UIImageView* m_levelIcon = nullptr;
    UILabel* m_levelLabel = nullptr;
    UIImageView* m_typeIcon = nullptr;
    UILabel* m_classLabel = nullptr;
    UIImageView* m_placeIcon = nullptr;
    UILabel* m_placeCaption = nullptr;
    UILabel* m_addressDetailLabel = nullptr;
    UILabel* m_heading = nullptr;
    QWidget* m_rule = nullptr;
    UILabel* m_detailLabel = nullptr;
    QWidget* m_ruleTwo = nullptr;
    UILabel* m_startUser = nullptr;
};
