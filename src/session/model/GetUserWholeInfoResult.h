#pragma once
// The decrypted data of "imCommonService/getUserWholeInfo".
#include "session/model/UserWholeInfo.h"

// Not lenient: a whole information that cannot be read (for instance a role lacking a field)
// is a format error of the reply, not a reply without information.
struct GetUserWholeInfoResult : JsonModel<GetUserWholeInfoResult> {
    std::optional<UserWholeInfo> userWholeInfo;

    SA_MODEL(GetUserWholeInfoResult)
};
