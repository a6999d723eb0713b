#pragma once
// The place step of an activity sign-in, "地图定位": the sign kit's place step with the
// activity's inputs. The sign place and its match radius come from the school's places (the
// last place with the activity's addressId wins; none leaves radius 0 at (0, 0), and every
// place is then too far). One search runs once both the sign place and the first position fix
// are known, around the fix with the radius cut to whole metres. A place farther than the
// radius from the sign place is refused with "距离签到地点误差较大,请重新定位" and its row stays
// selected; an accepted place opens the questions with the role and the sign type, the tab bar
// hidden. "返回", and "确定" of the alert when the school's places cannot be read, go back to
// the activity's detail. No coordinate goes to the server.
//
//   auto* map = new StuActivityLocationMapViewController;
//   map->setAddressId(detail.addressId);  map->setActRoleId(role.actRoleId);  map->setSignType(1);
//   showViewController(map, true);
#include "sign/SignPlaceStepController.h"

class StuActivityLocationMapViewController : public SignPlaceStepController {
    Q_OBJECT
public:
    static inline const QString kTooFar = QStringLiteral("距离签到地点误差较大,请重新定位");

    explicit StuActivityLocationMapViewController(QObject* parent = nullptr);

    // Inputs, set by the activity's detail.
    qint64 addressId() const { return m_addressId; }
    void setAddressId(qint64 addressId) { m_addressId = addressId; }
    qint64 actRoleId() const { return m_actRoleId; }
    void setActRoleId(qint64 actRoleId) { m_actRoleId = actRoleId; }
    qint64 signType() const { return m_signType; }
    void setSignType(qint64 signType) { m_signType = signType; }

protected:
    void loadReferencePlace() override { referencePlaceFromSchoolPlaces(m_addressId); }
    void goBack() override { popOneScreen(); }
    void placeAccepted(const MapCloudPOI& place) override;

private:
    qint64 m_addressId = 0;
    qint64 m_actRoleId = 0;
    qint64 m_signType = 0;
};
