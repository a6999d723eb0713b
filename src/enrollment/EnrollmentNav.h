#pragma once
// A session without a student record (staff on a new student's menu) is sent back from the new
// students' screens with "该功能仅对新生开放" (ScreenLeave::alertThenLeave) before any request goes out.
//
//   if (EnrollmentNav::refuseWithoutStudent(this, m_stdId)) return;
#include <QString>
#include <optional>

class UIViewController;

namespace EnrollmentNav {
inline const QString kNewStudentsOnly = QStringLiteral("该功能仅对新生开放");

// Without a student id: the alert "该功能仅对新生开放" that closes the screen, and true.
bool refuseWithoutStudent(UIViewController* screen, const std::optional<qint64>& stdId);
} // namespace EnrollmentNav
