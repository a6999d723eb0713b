/*
 * Gives the dormitory re-sign records their field tables for the JSON model. The request rows take
 * theirs from the same field lists that declare their members in the header, so a field added to a
 * list reaches both places.
 */
#include "sign/resign/DormitoryReSignRecords.h"

// A member added to this struct needs its own line here as well.
SA_MODEL_DEFINE(StdDorSignReDetail,
    SA_FIELD(signDorId),
    SA_FIELD(beginTime),
    SA_FIELD(endTime),
    SA_FIELD(staffName),
    SA_FIELD(signStatus),
    SA_FIELD(rptSignDorId),
    SA_FIELD(signDorDate),
    SA_FIELD(crtTime),
    SA_FIELD(staffId),
    SA_FIELD(orgName),
    SA_FIELD(userOrg),
    SA_FIELD(addressId),
    SA_FIELD(dorStatus),
    SA_FIELD(dorStatusName),
    SA_FIELD(signStatusName))

SA_MODEL_DEFINE(StdDorSignReList,
    SA_FIELD(stdSignDorSupList))

SA_MODEL_DEFINE_LIST(StdDorHisSignReDetail, SA_DOR_SIGN_REQ_FIELDS)

SA_MODEL_DEFINE(StdDorHisSignReListDTO,
    SA_FIELD(stdSignDorSupHisList))

SA_MODEL_DEFINE_LIST(CounselorSignDorReqDTO, SA_COUNSELOR_DOR_SIGN_REQ_FIELDS)

SA_MODEL_DEFINE_LIST(CounselorHisSignDorReqDetail, SA_COUNSELOR_DOR_SIGN_REQ_FIELDS)

SA_MODEL_DEFINE(CounselorSignDorReqList,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(total),
    SA_FIELD(rows))

SA_MODEL_DEFINE(CounselorHisSignDorReqDTO,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(total),
    SA_FIELD(rows))
