#pragma once
// The home district editor, titled "家乡": the rows "国家" ("中国", fixed) and "省市" (the
// stored home), and a sheet with "确定" over a two-column picker of the cached provinces and
// their cities. A tap on "省市" shows or hides the sheet (not while it slides); each showing
// starts from the stored home. "确定" saves the chosen city's code times 100 with its home text,
// takes no second tap until the save has answered, and on success hides the sheet and redraws
// this table and the profile's. "返回" leaves without saving.
#include "foundation/ui/pickers/HomePlaceController.h"
#include "session/service/WholeUserInfoService.h"

class SocialInfoController;

class DistEditViewController : public HomePlaceController {
    Q_OBJECT
public:
    explicit DistEditViewController(QObject* parent = nullptr);

    void viewDidLoad() override;

    SocialInfoController* socialController() const { return m_socialController; }
    void setSocialController(SocialInfoController* controller) { m_socialController = controller; }
    bool isSaving() const { return m_saving; }

    void changeHome(qint64 cityCode);
    void cancelAction();

protected:
    std::optional<qint64> shownHome() const override;
    void cityChosen(qint64 cityCode) override { changeHome(cityCode); }

private:
    UserInfoPtr m_curUserInfo;
    QPointer<SocialInfoController> m_socialController;
    bool m_saving = false;
};
