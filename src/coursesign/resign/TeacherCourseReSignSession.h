#pragma once
// Who asks for the teacher's re-sign pages: the session's staff id and current term, or nothing
// when the session lacks either (the lists then show no rows and ask the server nothing).
#include <QtGlobal>
#include <optional>

namespace TeacherCourseReSignSession {
struct Who {
    qint64 staffId = 0;
    qint64 termId = 0;
};
std::optional<Who> current();
} // namespace TeacherCourseReSignSession
