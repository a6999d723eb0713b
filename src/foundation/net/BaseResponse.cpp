/*
 * Lists the fields that map the reply envelope and upload result.
 */
#include "foundation/net/BaseResponse.h"

SA_MODEL_DEFINE(BaseResponse,
    SA_FIELD(code),
    SA_FIELD(message),
    SA_FIELD(data))
SA_MODEL_DEFINE(UploadPortraitResult,
    SA_FIELD(path))
