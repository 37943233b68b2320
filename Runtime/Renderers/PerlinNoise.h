#pragma once

// Two-dimensional improved gradient noise, evaluated in the plane z = 0 at the absolute values
// of its inputs: the terrain varies its detail colours and tree bending with it.
namespace PerlinNoise
{
// About -1 .. 1; 0 at integer points, even in x and y, repeating every 256 units.
float Noise(float x, float y);
} // namespace PerlinNoise
