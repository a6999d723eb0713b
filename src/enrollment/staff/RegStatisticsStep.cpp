/*
 * Binds each enrollment step to two members of RegStdCounts and two text patterns. The text
 * methods read a record through those member pointers, so they need no branch per step.
 */
#include "enrollment/staff/RegStatisticsStep.h"

RegStatisticsStep RegStatisticsStep::information()
{
    return {&RegStdCounts::fillInfoCnt, &RegStdCounts::notFillInfoCnt, QStringLiteral("已填信息:%1"),
            QStringLiteral("未填信息:%1")};
}

RegStatisticsStep RegStatisticsStep::registration()
{
    return {&RegStdCounts::finishRegCnt, &RegStdCounts::notFinishRegCnt, QStringLiteral("已报到:%1"),
            QStringLiteral("未报到:%1")};
}

RegStatisticsStep RegStatisticsStep::bed()
{
    return {&RegStdCounts::dormCnt, &RegStdCounts::notDormCnt, QStringLiteral("已选床位:%1"), QStringLiteral("未选床位:%1")};
}

QString RegStatisticsStep::totalText(const RegStdCounts& counts)
{
    return QStringLiteral("新生总数:%1").arg(counts.stdCnt);
}

QString RegStatisticsStep::doneTextOf(const RegStdCounts& counts) const
{
    // For registration() and a finishRegCnt of 120, the pointer yields 120 and the text becomes
    // "已报到:120".
    return doneText.arg(counts.*done);
}

QString RegStatisticsStep::notDoneTextOf(const RegStdCounts& counts) const
{
    return notDoneText.arg(counts.*notDone);
}
