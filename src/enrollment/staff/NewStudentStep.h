#pragma once
// One enrollment step as the staff's lists of new students show it: which flag of a student row
// says the step is done, the state text and colour of a row, the filter choices and the alert of
// a student who has not done it. A step is done only when its flag is the number 1; absent, 0,
// 2 or any other value is not done. The class lists and the searches come in one member per step.
#include "enrollment/staff/RegStatisticsRecords.h"

#include <QColor>

struct NewStudentStep {
    std::optional<qint64> RegStdInfo::*flag = &RegStdInfo::isFillInfo;
    bool showsDormAddr = false;    // the bed step names the chosen berth in its done text
    QString doneText;
    QString notDoneText;
    QString doneFilter;            // the filter choices
    QString notDoneFilter;
    QString notDoneAlert;          // a tap on a student who has not done the step

    // Information form filled in, registration completed on site, bed chosen.
    static NewStudentStep information();
    static NewStudentStep registration();
    static NewStudentStep bed();

    bool isDone(const RegStdInfo& student) const { return RegStdInfo::isYes(student.*flag); }
    // "信息已填写", "已报到", "已选<dormAddr>" ("已选床位" without an address) or the not-done text.
    QString stateText(const RegStdInfo& student) const;
    // The theme colour when done, the alarm colour otherwise.
    QColor stateColor(const RegStdInfo& student) const;
    // The students of `all` that have (or have not) done the step, in the order given.
    QList<RegStdInfo> split(const QList<RegStdInfo>& all, bool done) const;
};
