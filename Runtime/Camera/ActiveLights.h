#pragma once

#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/Rect.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"

#include <cstdint>

class Light;

// One light that can affect what a camera sees, as that camera's culling found it.
struct ActiveLight
{
    Light* light = nullptr;
    // Index into the culling's shadowed lights, -1 when the light casts no shadows here.
    int32_t shadowedLightIndex = -1;
    bool castsShadowsHere = false;
    // The light has a usable screen rectangle.
    bool onScreen = false;
    // 2 for an area light; else the light's lightmapping mode when baking used it; else 0.
    int32_t lightmapping = 0;
    uint32_t cullingMask = 0;
    bool crossesNearPlane = false;
    bool crossesFarPlane = false;
    // World box of the light volume; infinite for directional lights.
    AABB bounds;
    // Viewport units; (0, 0, 1, 1) for directional lights.
    Rectf screenRect;
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    // Added without a screen rectangle.
    bool offScreen = false;
    // Intensity factor: below 1 only for lights just outside the frustum.
    float fade = 1.0f;
};

// A spot or point light culling kept as a candidate, with its intensity factor.
struct ActiveLightCandidate
{
    Light* light = nullptr;
    float fade = 1.0f;
};

// The lists one light culling works in; kept with the output so that their storage lasts from
// frame to frame and a steady frame allocates nothing.
struct LightCullingScratch
{
    DynamicArray<Light*> directional{kMemCulling};
    DynamicArray<Light*> local{kMemCulling};
    // (x, y, z, radius) per local light, the layout the occlusion kit's sphere query reads.
    DynamicArray<float> spheres{kMemCulling};
    DynamicArray<int32_t> visible{kMemCulling};
    DynamicArray<ActiveLightCandidate> offScreen{kMemCulling};

    void Clear()
    {
        directional.ResizeUninitialized(0);
        local.ResizeUninitialized(0);
        spheres.ResizeUninitialized(0);
        visible.ResizeUninitialized(0);
        offScreen.ResizeUninitialized(0);
    }
};

// A camera's active lights in five runs: directional lights (the main light first when there
// is one), on-screen spot lights, on-screen point lights, off-screen spot lights, off-screen
// point lights. Rebuilt by every culling; the array keeps its storage between cullings.
struct ActiveLights
{
    enum Group : int
    {
        kDirectional = 0,
        kOnScreenSpot = 1,
        kOnScreenPoint = 2,
        kOffScreenSpot = 3,
        kOffScreenPoint = 4,
        kGroupCount = 5,
    };

    DynamicArray<ActiveLight> lights{kMemCulling};
    bool hasMainLight = false;
    uint64_t counts[kGroupCount] = {};
    LightCullingScratch scratch;

    void Clear()
    {
        scratch.Clear();
        lights.ResizeUninitialized(0);
        hasMainLight = false;
        for (uint64_t& count : counts)
            count = 0;
    }
    const ActiveLight* GetMainLight() const { return hasMainLight ? &lights[0] : nullptr; }
};
