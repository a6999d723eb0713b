/*
 * Maps sign state and handling codes to the text and colour the re-sign screens show. The
 * functions keep no state, and an unknown code ends in a fallback look.
 */
#include "sign/resign/ReSignStates.h"

#include "foundation/ui/Palette.h"
#include "sign/SignTexts.h"

namespace ReSignStates {

Look badge(std::optional<qint64> code, Kind kind)
{
    if (kind == Kind::Course) {
        // Asked first, so a code that is no course state gets the empty badge and never reaches
        // courseState.
        if (!SignTexts::isCourseState(code)) return {QString(), Palette::panel()};
        const SignTexts::Look state = SignTexts::courseState(code);
        return {state.text, state.colour};
    }
    // A missing code becomes -1, which matches no case and so shares the default with unknown
    // codes such as 3.
    switch (code.value_or(-1)) {
    case 0: return {QStringLiteral("未签到"), Palette::alarm()};
    case 1: return {QStringLiteral("已签到"), Palette::theme()};
    case 2: return {QStringLiteral("请假"), Palette::textLight()};
    default: return {QString(), Palette::panel()};
    }
}

Look handling(std::optional<qint64> code)
{
    switch (code.value_or(-1)) {
    case 1: return {QStringLiteral("处理中"), Palette::textDark()};
    case 2: return {QStringLiteral("已同意"), Palette::theme()};
    case 3: return {QStringLiteral("已拒绝"), Palette::alarm()};
    default: return {QStringLiteral("已过期"), Palette::textDark()};
    }
}

Look staffHandling(std::optional<qint64> code)
{
    Look look = handling(code);
    // Pending and expired are picked out by their dark colour, so another state given that colour
    // in handling() would turn grey here too.
    if (look.color == Palette::textDark()) look.color = Palette::textLight();
    return look;
}

std::optional<Look> handlingBadge(std::optional<qint64> code)
{
    // A missing code counts as expired here, not as "no badge".
    switch (code.value_or(-1)) {
    case 1:
    case 2: return std::nullopt;
    case 3: return Look{QStringLiteral("已拒绝"), Palette::alarm()};
    default: return Look{QStringLiteral("已过期"), Palette::textLight()};
    }
}

} // namespace ReSignStates
