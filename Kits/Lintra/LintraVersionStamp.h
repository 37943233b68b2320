#pragma once

#include <cstdint>

namespace lintra
{
// A collection's count of changes, which its enumerators compare for equality only. It is bumped
// as managed code's unchecked arithmetic bumps it, wrapping after 2^31 changes: a list refilled
// every frame gets there within hours, and a signed overflow there would be undefined.
inline void BumpVersion(int32_t& version)
{
    version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u);
}
} // namespace lintra
