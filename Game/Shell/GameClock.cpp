#include "Game/Shell/GameClock.h"

namespace Game
{
namespace
{
std::optional<System::DateTime>& FixedUtcNow()
{
    static std::optional<System::DateTime> fixed;
    return fixed;
}
} // namespace

System::DateTime GameUtcNow()
{
    if (FixedUtcNow())
        return System::DateTime::FromTicks(FixedUtcNow()->get_Ticks(), System::DateTimeKind::Utc);
    return System::DateTime::get_UtcNow();
}

System::DateTime GameLocalNow()
{
    return GameUtcNow().ToLocalTime();
}

void SetGameClockForTesting(std::optional<System::DateTime> utcNow)
{
    FixedUtcNow() = utcNow;
}
} // namespace Game
