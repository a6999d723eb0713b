#include "sign/resign/TchCourseSignReqDetailDTO.h"
#include "foundation/model/JsonNumberOrZero.h"

// Numbers read a text without digits as 0, as every course re-sign record does.
SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO(TchCourseSignReqDetailDTO, SA_TCH_COURSE_SIGN_REQ_DETAIL_FIELDS)
