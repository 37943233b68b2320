#pragma once

#include "Kits/ClassLibrary/System/DateTime.h"

#include <optional>

// The game's clock: the class library's, unless a test has set the universal time. Local time
// follows the process's time zone (TZ), as the class library's does.
namespace Game
{
System::DateTime GameUtcNow();
System::DateTime GameLocalNow();
void SetGameClockForTesting(std::optional<System::DateTime> utcNow);
} // namespace Game
