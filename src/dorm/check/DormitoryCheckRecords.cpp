/*
 * Registers the fields of the dormitory check records with the model base and maps state codes to
 * a text and a colour. Both state tables go through one helper, so a check and a student's result
 * share the same colours for the same code. Check states arrive as numbers, while a student's
 * state may also arrive as text and is first turned into a code.
 */
#include "dorm/check/DormitoryCheckRecords.h"
#include "foundation/model/LeadingInteger.h"
#include "foundation/ui/Palette.h"

// The shared field list is expanded with the same Id and Rate kinds as in the struct's
// declaration. addressId is named separately because the shared list does not contain it, so a
// field added to one struct alone needs an entry here too.
SA_MODEL_DEFINE(StdSignDormitoryDetail, SA_DORM_STUDENT_CHECK_FIELDS(SA_LISTED_FIELD_, qint64, double) SA_FIELD(addressId))

SA_MODEL_DEFINE(StdSignDormitoryList,
    SA_FIELD(stdSignDorList))

SA_MODEL_DEFINE(StdSignDormitoryHisDetail, SA_DORM_STUDENT_CHECK_FIELDS(SA_LISTED_FIELD_, QString, QString))

SA_MODEL_DEFINE(StdSignDormitoryHisList,
    SA_FIELD(stdSignDorHisList))

SA_MODEL_DEFINE(TeacherSignDorRowsDetail, SA_DORM_CHECK_FIELDS(SA_LISTED_FIELD_, qint64, double)
    SA_FIELD(dorStatus),
    SA_FIELD(shouldSignCnt),
    SA_FIELD(signCnt),
    SA_FIELD(unSignCnt),
    SA_FIELD(leaveCnt))

SA_MODEL_DEFINE(TeacherSignDorList,
    SA_FIELD(pageNo),
    SA_FIELD(pageSize),
    SA_FIELD(total),
    SA_FIELD(rows))

SA_MODEL_DEFINE(TeacherSignDorAcademySumDetail,
    SA_FIELD(orgId),
    SA_FIELD(orgName),
    SA_FIELD(shouldSignCnt),
    SA_FIELD(signCnt),
    SA_FIELD(unSignCnt),
    SA_FIELD(leaveCnt))

SA_MODEL_DEFINE(TeacherSignDorAcademyList,
    SA_FIELD(signDorAcademySum))

SA_MODEL_DEFINE(TeacherSignDorClassDetail,
    SA_FIELD(orgId),
    SA_FIELD(orgName),
    SA_FIELD(classId),
    SA_FIELD(className),
    SA_FIELD(shouldSignCnt),
    SA_FIELD(signCnt),
    SA_FIELD(unSignCnt),
    SA_FIELD(leaveCnt))

SA_MODEL_DEFINE(TeacherSignDorClassList,
    SA_FIELD(signDorClassSum))

SA_MODEL_DEFINE(TeacherSignDorStdDetail,
    SA_FIELD(stdId),
    SA_FIELD(stdName),
    SA_FIELD(sexId),
    SA_FIELD(sexName),
    SA_FIELD(className),
    SA_FIELD(signDorId),
    SA_FIELD(signDorTime),
    SA_FIELD(signStatus),
    SA_FIELD(signStatusName))

SA_MODEL_DEFINE(TeacherSignDorStdList,
    SA_FIELD(signDorStdList))


namespace {
DormStateLook lookOf(qint64 code, const QString& zero, const QString& one, const QString& two)
{
    // For instance, a sign state of 2 gives "请假" in the light text colour, and a code of 3 falls
    // to the default, for which known() is false.
    switch (code) {
    case 0: return {zero, Palette::alarm()};
    case 1: return {one, Palette::theme()};
    case 2: return {two, Palette::textLight()};
    default: return {};
    }
}
} // namespace

namespace DormCheckState {
DormStateLook look(qint64 code)
{
    return lookOf(code, QStringLiteral("未开始"), QStringLiteral("签到中"), QStringLiteral("已结束"));
}
DormStateLook look(const std::optional<qint64>& code)
{
    // A missing check state gives the empty look, so nothing is claimed about the check.
    return code ? look(*code) : DormStateLook{};
}
} // namespace DormCheckState

namespace DormSignState {
DormStateLook look(qint64 code)
{
    return lookOf(code, QStringLiteral("未签到"), QStringLiteral("已签到"), QStringLiteral("请假"));
}
qint64 codeOf(const std::optional<QString>& text)
{
    // Read as a C integer conversion reads it: "1" and "1.0" are 1, "" and "x" are 0.
    return text ? LeadingInteger::read(*text).value : kNotSigned;
}
DormStateLook look(const std::optional<QString>& text)
{
    // Unlike a missing check state, a missing text becomes kNotSigned and so shows "未签到" in the
    // alarm colour; a text of "5" still gives the empty look.
    return look(codeOf(text));
}
} // namespace DormSignState
