#pragma once
// The people found by a condition search ("查找结果"), pages of 10 while the last page brought
// more than 9 (the paging is SearchFoundList's). A tap opens the person: the own
// profile, the friend screen or the stranger screen, with "返回" back to the list.
#include "contacts/SearchCells.h"
#include "contacts/SearchFoundList.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/service/IMHttpModels.h"

class SearchPersonResultController : public SearchFoundList<BaseUserInfoBO, SearchPersonCell> {
    Q_OBJECT
public:
    explicit SearchPersonResultController(QObject* parent = nullptr);

    const PersonQueryParam& param() const { return m_param; }
    void setParam(const PersonQueryParam& param) { m_param = param; }

protected:
    void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override;
    void openRow(const BaseUserInfoBO& user) override;

private:
    // The action of the "返回" item on the screen a row opened: back to this list.
    void backToSearch();

    PersonQueryParam m_param;
};
