#pragma once
// How the re-sign screens word and colour a sign state badge and a request's handling state,
// for course and dormitory requests alike.
//
//   const auto badge = ReSignStates::badge(item.signStatusId, ReSignStates::Kind::Course);
//   label->setText(badge.text); back->setColor(badge.background);       // white text on it
//   const auto h = ReSignStates::handling(item.dealStatusId);             // "处理中" ...
//
// A lesson's badge follows the course screens' one state table (sign/SignTexts.h: 0 or none
// not signed, 1 signed, 2 late, 3 left early, 4 on leave). A dormitory check's codes are its
// own: 0 not signed, 1 signed, 2 on leave, no 3. Handling codes: 1 pending, 2 agreed, 3
// refused; any other value, or none, reads "已过期".
#include <QColor>
#include <QString>
#include <optional>

namespace ReSignStates {

enum class Kind { Course, Dormitory };

struct Look {
    QString text;
    QColor color;   // the badge's background, or the handling text's colour
};

// Course items are marked "ke", dormitory items anything else ("cq").
inline const QString kCourseKind = QStringLiteral("ke");
inline const QString kDormitoryKind = QStringLiteral("cq");
inline Kind kindOf(const QString& cellKind) { return cellKind == kCourseKind ? Kind::Course : Kind::Dormitory; }

// The sign state badge; an unknown code (and a dormitory check's missing one) gives empty text
// on white.
Look badge(std::optional<qint64> code, Kind kind);
// The handling state's text and colour, as the student's history shows it.
Look handling(std::optional<qint64> code);
// The same texts as the staff's handled lists show them: pending and expired in the light grey.
Look staffHandling(std::optional<qint64> code);
// The badge that stands for the handling where it overrides the sign state: red "已拒绝" for a
// refused request, grey "已过期" for any code outside 1-3; none while pending or agreed.
std::optional<Look> handlingBadge(std::optional<qint64> code);

} // namespace ReSignStates
