/*
 * Supplies the settings the base controller runs on; the student id is a callback, so the session
 * is read when the view loads and not when the screen is built.
 */
#include "enrollment/registration/NewsInfoDetailController.h"

#include "session/service/WholeUserInfoService.h"

namespace {
RegRecordController::Settings ownRecord()
{
    RegRecordController::Settings s;
    s.studentId = []() -> std::optional<qint64> {
        const auto& student = WholeUserInfoService::getInstance().studentInfo();
        // A session without a student record and a record without an stdId both come out as
        // nullopt.
        return student ? student->stdId : std::nullopt;
    };
    s.title = QStringLiteral("详细信息");
    s.fourthTitle = QStringLiteral("报到信息");
    s.mayEdit = true;
    return s;
}
} // namespace

NewsInfoDetailController::NewsInfoDetailController(QObject* parent) : RegRecordController(ownRecord(), parent) {}

#include "moc_NewsInfoDetailController.cpp"
