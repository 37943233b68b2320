#pragma once

// Where the sample's terrain maker stands its terrain (its corner; the hills are 256 m a side and
// 40 m high): behind the other objects, the highest edge just below the camera's eye, so that the
// hills slope away to the horizon. The two points (x, z) its heights are logged at.
namespace Sample
{
inline constexpr float kSampleTerrainPosition[3] = {-128.0f, -30.0f, 20.0f};
inline constexpr float kSampleTerrainPoints[2][2] = {{-87.5f, 120.25f}, {72.0f, 50.0f}};
} // namespace Sample
