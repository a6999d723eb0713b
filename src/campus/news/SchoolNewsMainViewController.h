#pragma once
// "校园新闻": one tab per news column of the school, each an article list. The columns load once,
// under a white cover; a failure shows its message and "确定" leaves the screen. A school
// without columns shows an empty tab bar.
#include "campus/net/SchoolNewsModels.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class UITabPagerController;

class SchoolNewsMainViewController : public UIViewController {
    Q_OBJECT
public:
    explicit SchoolNewsMainViewController(QObject* parent = nullptr);
    ~SchoolNewsMainViewController() override;

    qint64 schoolId() const { return m_schoolId; }
    void setSchoolId(qint64 value) { m_schoolId = value; }
    const QList<SchoolNewsTitleDetail>& arrData() const { return m_arrData; }
    UITabPagerController* pager() const;
    QWidget* cover() const { return m_cover; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void getSchoolNewsColumn();
    void addCloseCard();
    void backButtonAboutSelfBar();
    void removeCover();

    qint64 m_schoolId = 0;
    QList<SchoolNewsTitleDetail> m_arrData;
    QPointer<UITabPagerController> m_pager;
    QPointer<QWidget> m_cover;
};
