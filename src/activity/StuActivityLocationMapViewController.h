#pragma once
// Stands in for the sign-in map until it is built: its name, the values the student activity
// detail sets (the sign place, the chosen role and the sign type) and its title "地图定位".
#include "foundation/ui/FeaturePendingViewController.h"

class StuActivityLocationMapViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit StuActivityLocationMapViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("地图定位"), parent)
    {
    }
    qint64 addressId() const { return m_addressId; }
    void setAddressId(qint64 addressId) { m_addressId = addressId; }
    qint64 actRoleId() const { return m_actRoleId; }
    void setActRoleId(qint64 actRoleId) { m_actRoleId = actRoleId; }
    qint64 signType() const { return m_signType; }
    void setSignType(qint64 signType) { m_signType = signType; }

private:
    qint64 m_addressId = 0;
    qint64 m_actRoleId = 0;
    qint64 m_signType = 0;
};
