/*
 * Lists the fields of the login and device records for JsonModel; only DeviceInfo's userId is
 * marked to stay out of the archive.
 */
#include "foundation/model/LoginModels.h"

SA_MODEL_DEFINE(LoginResult,
    SA_FIELD(userId),
    SA_FIELD(schoolId),
    SA_FIELD(userType))
SA_MODEL_DEFINE(DeviceInfo,
    SA_FIELD_NOT_ARCHIVED(userId),
    SA_FIELD(deviceId),
    SA_FIELD(manufacturer),
    SA_FIELD(systemName),
    SA_FIELD(model))
SA_MODEL_DEFINE(UserEmailAndDeviceInfo,
    SA_FIELD(deviceInfo),
    SA_FIELD(email))
SA_MODEL_DEFINE(GetEmailDeviceResult,
    SA_FIELD(userEmailAndDeviceInfo))
