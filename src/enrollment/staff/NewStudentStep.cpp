/*
 * Builds the descriptions of the enrollment steps and derives from them what a student's row
 * shows. The factories fill the struct by position, so their values must keep the member order of
 * the header. The state text, the colour and the split of a list decide through isDone and
 * therefore agree about a student.
 */
#include "enrollment/staff/NewStudentStep.h"

#include "foundation/ui/Palette.h"

NewStudentStep NewStudentStep::information()
{
    return {&RegStdInfo::isFillInfo,
            false,
            QStringLiteral("信息已填写"),
            QStringLiteral("信息未填写"),
            QStringLiteral("已填信息"),
            QStringLiteral("未填信息"),
            QStringLiteral("该学生尚未填写信息,无法查看")};
}

NewStudentStep NewStudentStep::registration()
{
    return {&RegStdInfo::isFinishReg,
            false,
            QStringLiteral("已报到"),
            QStringLiteral("未报到"),
            QStringLiteral("已报到"),
            QStringLiteral("未报到"),
            QStringLiteral("该学生尚未报到,无法查看")};
}

NewStudentStep NewStudentStep::bed()
{
    return {&RegStdInfo::isDorm,
            true,
            QStringLiteral("已选床位"),
            QStringLiteral("未选床位"),
            QStringLiteral("已选床位"),
            QStringLiteral("未选床位"),
            QStringLiteral("该学生尚未选择床位,无法查看")};
}

QString NewStudentStep::stateText(const RegStdInfo& student) const
{
    // The flag outranks the address: a student with a dormAddr but no isDorm of 1 still gets the
    // not-done text.
    if (!isDone(student)) return notDoneText;
    // "3-201" gives "已选3-201"; an absent or empty address falls through to doneText.
    if (showsDormAddr && student.dormAddr && !student.dormAddr->isEmpty())
        return QStringLiteral("已选%1").arg(*student.dormAddr);
    return doneText;
}

QColor NewStudentStep::stateColor(const RegStdInfo& student) const
{
    return isDone(student) ? Palette::theme() : Palette::alarm();
}

QList<RegStdInfo> NewStudentStep::split(const QList<RegStdInfo>& all, bool done) const
{
    QList<RegStdInfo> out;
    for (const RegStdInfo& s : all) {
        if (isDone(s) == done) out << s;
    }
    return out;
}
