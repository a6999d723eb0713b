/*
 * Defines the reply model, whose one field is the whole information.
 */
#include "session/model/GetUserWholeInfoResult.h"

SA_MODEL_DEFINE(GetUserWholeInfoResult,
    SA_FIELD(userWholeInfo))
