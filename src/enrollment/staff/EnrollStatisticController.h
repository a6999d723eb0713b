#pragma once
// "信息统计", the booking statistics of one range: a white tab strip of two buttons, "接站统计"
// (chosen at the start) and "报到统计", with an underline that slides under the chosen one, over
// the two pages, StationStatisticView and EnrollStatisticView. Both pages are made when the view
// loads and live as long as the screen; a tab only shows one and hides the other, so each page
// loads the first time it shows and never again.
//
// The opener sets `academyId` (absent: every academy in the user's charge) and `rangeDesc` (the
// range's name, put in front of both page titles) before pushing.
#include "foundation/ui/BaseViewController.h"

#include <QPointer>
#include <optional>

class EnrollStatisticView;
class StationStatisticView;
class UIButton;
class UITabStrip;

class EnrollStatisticController : public BaseViewController {
    Q_OBJECT
public:
    explicit EnrollStatisticController(QObject* parent = nullptr);
    ~EnrollStatisticController() override;

    std::optional<qint64> academyId;
    QString rangeDesc;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The tab buttons' actions.
    void showStationView();
    void showEnrollView();

    QWidget* tabBarBkgView() const;
    UIButton* stationBtn() const;
    UIButton* enrollBtn() const;
    QWidget* tabLine() const;
    StationStatisticView* stationStatisticView() const { return m_stationView; }
    EnrollStatisticView* enrollStatisticView() const { return m_enrollView; }

private:
    void chooseTab(bool station);

    UITabStrip* m_strip = nullptr;   // the station left, the registration right
    StationStatisticView* m_stationView = nullptr;
    EnrollStatisticView* m_enrollView = nullptr;
};
