#pragma once
// What the three room screens share: the title "宿舍详情" on the "#f8f9fa" background under an
// opaque bar, the room plan once its data has arrived, the alert "提示" of a failed load whose
// "确定" goes back, and the leaders' painting of the holders (red, the name as a last line,
// still tappable) with the tap that opens a holder's record through the router.
#include "dorm/allocation/BedAllocationRecords.h"
#include "dorm/allocation/BerthPlanView.h"
#include "foundation/ui/BaseViewController.h"

class BerthLayoutBaseController : public BaseViewController {
    Q_OBJECT
public:
    explicit BerthLayoutBaseController(QObject* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // nullptr until the data has arrived.
    BerthPlanView* planView() const { return m_plan; }
    // Empty until the plan is built.
    QList<ButtonWithObj*> berthArray() const;
    ButtonWithObj* operateButton() const;
    const QList<DormitoryBedInfo>& grabedInfoArray() const { return m_grabedInfoArray; }

protected:
    BerthPlanView* buildPlan(qint64 type, const BerthPlanView::Texts& texts);
    // The alert "提示" with `message`; "确定" goes back when this screen is still on top.
    void failAndPop(const QString& message);
    // The leaders' data step: every berth free and tappable, then each drawn entry red with
    // its holder's name appended (a berth two entries name shows both names).
    void paintHolders();
    // The leaders' tap: the record of the first entry that names berth `number`, through the
    // router; a free berth opens nothing.
    void openHolder(int number);

    QList<DormitoryBedInfo> m_grabedInfoArray;

private:
    BerthPlanView* m_plan = nullptr;
};
