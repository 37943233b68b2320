#pragma once
// The status word every navigation operation answers with, and the polygon reference that
// names a polygon or a run-time off-mesh link of a tile store. The navigation core never logs
// and never throws: a caller learns everything from these words.

#include <cstdint>

using NavStatus = uint32_t;

// Polygon index, tile slot index and salt packed from the low end; 0 names nothing.
using PolyRef = uint32_t;

// High bits: exactly one of them is set in every status.
constexpr NavStatus kNavFailure = 0x80000000u;
constexpr NavStatus kNavSuccess = 0x40000000u;
constexpr NavStatus kNavInProgress = 0x20000000u;

// Detail bits, combined with a high bit.
constexpr NavStatus kNavWrongMagic = 0x1u;
constexpr NavStatus kNavWrongVersion = 0x2u;
constexpr NavStatus kNavOutOfMemory = 0x4u;
constexpr NavStatus kNavInvalidParam = 0x8u;
constexpr NavStatus kNavBufferTooSmall = 0x10u;
constexpr NavStatus kNavOutOfNodes = 0x20u;
constexpr NavStatus kNavPartialResult = 0x40u;
// The bits a finished search keeps of what it met on the way.
constexpr NavStatus kNavDetailMask = 0x00FFFFFFu;

// A failure is negative as a signed 32-bit integer.
constexpr bool NavFailed(NavStatus status)
{
    return (status & kNavFailure) != 0;
}

constexpr bool NavSucceeded(NavStatus status)
{
    return (status & kNavSuccess) != 0;
}

constexpr bool NavInProgress(NavStatus status)
{
    return (status & kNavInProgress) != 0;
}

constexpr bool NavHasDetail(NavStatus status, NavStatus detail)
{
    return (status & detail) != 0;
}
