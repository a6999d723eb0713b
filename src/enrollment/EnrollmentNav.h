#pragma once
// How the enrollment screens leave: the alert that closes a screen when it is dismissed (only while
// the screen is the top of its stack: UIViewController::popIfOnTop). A session without a student record (staff on a new
// student's menu) is sent back with "该功能仅对新生开放" before any request goes out.
//
//   if (EnrollmentNav::refuseWithoutStudent(this, m_stdId)) return;
#include <QString>
#include <optional>

class UIViewController;

namespace EnrollmentNav {
inline const QString kNewStudentsOnly = QStringLiteral("该功能仅对新生开放");

// The alert with `message`; "确定" goes back (popIfOnTop) if the screen still exists.
void alertThenBack(UIViewController* screen, const QString& message);
// Without a student id: alertThenBack with "该功能仅对新生开放", and true.
bool refuseWithoutStudent(UIViewController* screen, const std::optional<qint64>& stdId);
} // namespace EnrollmentNav
