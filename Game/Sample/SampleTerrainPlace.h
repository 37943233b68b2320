#pragma once

// Where the sample's terrain maker stands its terrain (its corner; the hills are 256 m a side and
// 40 m high): behind the other objects, the highest edge just below the camera's eye, so that the
// hills slope away to the horizon. The two points (x, z) its heights are logged at, and the one
// it plants a tree at, on the meadow beside the grove.
namespace Sample
{
inline constexpr float kSampleTerrainPosition[3] = {-128.0f, -30.0f, 20.0f};
inline constexpr float kSampleTerrainPoints[2][2] = {{-87.5f, 120.25f}, {72.0f, 50.0f}};
inline constexpr float kSampleTreePoint[2] = {-56.0f, 84.0f};
// The planted tree's size against its prototype's (4 m high).
inline constexpr float kSampleTreeScale = 1.25f;
// The hills' extent along x and z.
inline constexpr float kSampleTerrainSide = 256.0f;
} // namespace Sample
