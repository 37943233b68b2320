#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/Object.h"

#include <cstdint>

namespace KestoEngine
{
struct RectTransform;

// The parts of a rect transform that layout code drives, one bit each (bit 0 has no name).
enum class DrivenTransformProperties : int32_t
{
    None = 0,
    All = -1,
    AnchoredPositionX = 2,
    AnchoredPositionY = 4,
    AnchoredPositionZ = 8,
    Rotation = 16,
    ScaleX = 32,
    ScaleY = 64,
    ScaleZ = 128,
    AnchorMinX = 256,
    AnchorMinY = 512,
    AnchorMaxX = 1024,
    AnchorMaxY = 2048,
    SizeDeltaX = 4096,
    SizeDeltaY = 8192,
    PivotX = 16384,
    PivotY = 32768,
    AnchoredPosition = 6,
    AnchoredPosition3D = 14,
    Scale = 224,
    AnchorMin = 768,
    AnchorMax = 3072,
    Anchors = 3840,
    SizeDelta = 12288,
    Pivot = 49152,
};

constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b)
{
    return static_cast<DrivenTransformProperties>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// Where layout code declares what it drives. The player keeps no record: both calls are
// harmless no-ops that callers may make at any time.
struct DrivenRectTransformTracker
{
    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties drivenProperties);
    void Clear();
};

void LinkDrivenTransformPropertiesClasses();
} // namespace KestoEngine
