/*
 * Binds the registration records to the JSON model layer by listing their members in the model
 * macros, one definition for each struct that the header declares with SA_MODEL or
 * SA_DERIVED_MODEL. The student's part is listed once, under StdRegInfo; StdRegWholeInfo names it
 * as its base and lists just the members it adds. The four result records at the end list a single
 * member each, the record or list that one reply carries.
 */
#include "enrollment/registration/RegistrationRecords.h"

// These lists are kept in step with the header by hand: a member added to or renamed in a struct
// needs the same change in its SA_FIELD entry here.
SA_MODEL_DEFINE(StdRegInfo, SA_FIELD(stdId), SA_FIELD(stdName), SA_FIELD(sexId), SA_FIELD(photoUrl), SA_FIELD(birthday),
                SA_FIELD(domicileDistId), SA_FIELD(politicalStatusId), SA_FIELD(tel), SA_FIELD(weChat), SA_FIELD(qq),
                SA_FIELD(familyAddress), SA_FIELD(fatherName), SA_FIELD(fatherJob), SA_FIELD(fatherAddr),
                SA_FIELD(fatherTel), SA_FIELD(motherName), SA_FIELD(motherJob), SA_FIELD(motherAddr),
                SA_FIELD(motherTel))

SA_DERIVED_MODEL_DEFINE(StdRegWholeInfo, StdRegInfo, SA_FIELD(userId), SA_FIELD(sexName), SA_FIELD(idNumber),
                        SA_FIELD(tuitionCartNo), SA_FIELD(dormAddress), SA_FIELD(nationId), SA_FIELD(nationName),
                        SA_FIELD(politicalStatusName), SA_FIELD(academyName), SA_FIELD(grade), SA_FIELD(majorName),
                        SA_FIELD(className), SA_FIELD(staffName), SA_FIELD(domicileDistName), SA_FIELD(sourceDistId),
                        SA_FIELD(sourceDistName), SA_FIELD(isReg), SA_FIELD(isRegName), SA_FIELD(isFee),
                        SA_FIELD(isFeeName), SA_FIELD(isFillInfo))

SA_MODEL_DEFINE(StdReserveInfo, SA_FIELD(regBeginTime), SA_FIELD(regEndTime), SA_FIELD(isRecv), SA_FIELD(recvBeginTime),
                SA_FIELD(recvEndTime), SA_FIELD(stdId), SA_FIELD(arrAddressId), SA_FIELD(arrAddressName),
                SA_FIELD(arrTime), SA_FIELD(excpRegTime))

SA_MODEL_DEFINE(RecvAddrNode, SA_FIELD(addressDesc), SA_FIELD(addressId), SA_FIELD(addressName), SA_FIELD(addressType),
                SA_FIELD(latitude), SA_FIELD(longitude), SA_FIELD(schoolId))

SA_MODEL_DEFINE(RegLineNode, SA_FIELD(latitude), SA_FIELD(longitude), SA_FIELD(noteAddrId), SA_FIELD(noteAddrName),
                SA_FIELD(noteDesc), SA_FIELD(noteId), SA_FIELD(noteName), SA_FIELD(noteOrder))

SA_MODEL_DEFINE(GetStdRegWholeInfoResult, SA_FIELD(stdRegWholeInfo))
SA_MODEL_DEFINE(GetStdReserveInfoResult, SA_FIELD(stdReserveInfo))
SA_MODEL_DEFINE(GetRecvAddrListResult, SA_FIELD(recvAddrList))
SA_MODEL_DEFINE(GetRegLineNoteListResult, SA_FIELD(regLineNoteList))
