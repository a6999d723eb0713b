#pragma once
// The home city of the condition search ("家乡"), presented modally in its own navigation
// controller: "国家" "中国" and "省市" with a two-column province and city sheet. Every opening
// starts from the user's own home; the sheet's "确定" takes the chosen city (its code times
// 100), and "完成" writes the home back to the form and closes the screen.
#include "foundation/ui/pickers/HomePlaceController.h"

#include <QPointer>
#include <optional>

class SearchPersonByTypeController;

class SearchPersonHomeController : public HomePlaceController {
    Q_OBJECT
public:
    explicit SearchPersonHomeController(QObject* parent = nullptr);

    SearchPersonByTypeController* searchPersonByTpyeController() const;
    void setSearchPersonByTpyeController(SearchPersonByTypeController* form) { m_form = form; }
    std::optional<qint64> homeId() const { return m_homeId; }

    void doneChooseHome();
    void viewDidLoad() override;

protected:
    std::optional<qint64> shownHome() const override { return m_homeId; }
    void cityChosen(qint64 cityCode) override;

private:
    QPointer<SearchPersonByTypeController> m_form;
    std::optional<qint64> m_homeId;
};
