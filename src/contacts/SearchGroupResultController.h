#pragma once
// The groups found by a category search ("查找结果"), pages of 10 while the last page brought 10
// or more (the paging is SearchFoundList's). A tap opens the group through the
// router.
#include "contacts/SearchCells.h"
#include "contacts/SearchFoundList.h"
#include "session/model/BaseGroupInfo.h"
#include "session/service/IMHttpModels.h"

class SearchGroupResultController : public SearchFoundList<BaseGroupInfo, SearchGroupCell> {
    Q_OBJECT
public:
    explicit SearchGroupResultController(QObject* parent = nullptr);

    const GroupQueryParam& param() const { return m_param; }
    void setParam(const GroupQueryParam& param) { m_param = param; }

protected:
    void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override;
    void openRow(const BaseGroupInfo& group) override;

private:
    GroupQueryParam m_param;
};
