#pragma once
#include "foundation/model/JsonModel.h"

// The reply envelope of every server call.
struct BaseResponse : JsonModel<BaseResponse> {
    qint64 code = 0;               // 200 success; 401/403 the session has ended
    QString message;               // the server's text for the user
    std::optional<QString> data;   // the result: JSON text, or Base64 cipher text
    SA_MODEL(BaseResponse)
};

// The server's path of an uploaded image.
struct UploadPortraitResult : JsonModel<UploadPortraitResult> {
    QString path;
    SA_MODEL(UploadPortraitResult)
};
