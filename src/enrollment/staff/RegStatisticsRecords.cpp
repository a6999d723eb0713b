/*
 * Lists, record by record, the fields that the JSON model layer handles for the registration
 * statistics. The small records are listed before the results that hold them, from the counts of a
 * unit up to the reply of each call. A field added to a struct in the header needs an entry in its
 * list here as well.
 */
#include "enrollment/staff/RegStatisticsRecords.h"

// The nine counts are listed once, here. The four sums below name RegStdCounts as their base and
// add just their own id and, except for the school, a name.
SA_MODEL_DEFINE(RegStdCounts, SA_FIELD(dormCnt), SA_FIELD(feeCnt), SA_FIELD(fillInfoCnt), SA_FIELD(finishRegCnt),
                SA_FIELD(notDormCnt), SA_FIELD(notFeeCnt), SA_FIELD(notFillInfoCnt), SA_FIELD(notFinishRegCnt),
                SA_FIELD(stdCnt))
SA_DERIVED_MODEL_DEFINE(RegStdSchoolSum, RegStdCounts, SA_FIELD(schoolId))
SA_DERIVED_MODEL_DEFINE(RegStdAcademySum, RegStdCounts, SA_FIELD(academyId), SA_FIELD(academyName))
SA_DERIVED_MODEL_DEFINE(RegStdMajorSum, RegStdCounts, SA_FIELD(majorId), SA_FIELD(majorName))
SA_DERIVED_MODEL_DEFINE(RegStdClassSum, RegStdCounts, SA_FIELD(classId), SA_FIELD(className))

SA_MODEL_DEFINE(RegStdInfo, SA_FIELD(idNumber), SA_FIELD(isDorm), SA_FIELD(isFee), SA_FIELD(isFillInfo),
                SA_FIELD(isFinishReg), SA_FIELD(isRecv), SA_FIELD(stdCd), SA_FIELD(stdId), SA_FIELD(stdName),
                SA_FIELD(dormAddr))

SA_MODEL_DEFINE(HourStatistic, SA_FIELD(hour), SA_FIELD(stdCnt))
SA_MODEL_DEFINE(ArrAddr, SA_FIELD(hourList), SA_FIELD(recvAddressId), SA_FIELD(recvAddressName))
SA_MODEL_DEFINE(StdArrTime, SA_FIELD(arrDate), SA_FIELD(stdCnt), SA_FIELD(arrAddrList))
SA_MODEL_DEFINE(StdRegTime, SA_FIELD(excpRegDate), SA_FIELD(stdCnt), SA_FIELD(hourList))

SA_MODEL_DEFINE(GetregStdSchoolSumResult, SA_FIELD(regStdSchoolSum))
SA_MODEL_DEFINE(GetRegStdAcademySumResult, SA_FIELD(regStdAcademySum))
SA_MODEL_DEFINE(GetRegStdMajorSumResult, SA_FIELD(regStdMajorSum))
SA_MODEL_DEFINE(GetRegStdClassSumResult, SA_FIELD(regStdClassSum))
SA_MODEL_DEFINE(GetRegStdListResult, SA_FIELD(regStdList), SA_FIELD(stdRegList))
SA_MODEL_DEFINE(GetStdArrTimeSumResult, SA_FIELD(stdArrTimeSum))
SA_MODEL_DEFINE(GetStdExcpRegTimeSumResult, SA_FIELD(stdExcpRegTimeSum))
