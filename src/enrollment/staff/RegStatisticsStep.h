#pragma once
// One enrollment step as the statistics show it: the pair of counts it reads from every count
// record and the texts of the done and not-done counts on academy, major and class rows. The
// statistics screens, their academy panels and their rows come in one member per step.
#include "enrollment/staff/RegStatisticsRecords.h"

struct RegStatisticsStep {
    qint64 RegStdCounts::*done = &RegStdCounts::fillInfoCnt;
    qint64 RegStdCounts::*notDone = &RegStdCounts::notFillInfoCnt;
    QString doneText;      // "%1" takes the count
    QString notDoneText;

    // Information form filled in, registration completed on site, bed chosen.
    static RegStatisticsStep information();
    static RegStatisticsStep registration();
    static RegStatisticsStep bed();

    // The row texts of a unit: "新生总数:%1" and the step's pair, with the counts as the server
    // sent them (never derived).
    static QString totalText(const RegStdCounts& counts);
    QString doneTextOf(const RegStdCounts& counts) const;
    QString notDoneTextOf(const RegStdCounts& counts) const;
};
