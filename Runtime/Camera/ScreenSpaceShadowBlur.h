#pragma once
// Soft shadows of the deferred path: the main directional light's shadow, collected into a
// screen-sized texture, blurred by one full-screen pass of eight Poisson-disc taps whose radius
// grows with the light's softness and the screen's size.

#include <cstdint>

class Object;

// The blurred texture (from the temporary pool; the caller releases it); the source goes back
// to the pool. Without any blur shader the source itself comes back, unblurred.
Object* BlurScreenSpaceShadows(Object& source, float farClip, float softness, float softnessFade);

// What the blur sets, for the given screen and light: "kesto_ShadowBlurParams" and the radius
// in texels of the source.
struct ShadowBlurSetup
{
    float params[4] = {};
    float screenScale = 1.0f;
    float radius = 0.0f;
};
ShadowBlurSetup ComputeShadowBlurSetup(float farClip, float softness, float softnessFade, int32_t screenWidth,
                                       int32_t screenHeight, bool rotated);

// The offsets, in units of the radius.
constexpr float kShadowBlurPoissonDisc[8][2] = {
    {-0.957152f, -0.387798f}, {-0.799006f, 0.953368f}, {0.940856f, 0.726248f},  {0.59923f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f}, {0.9541f, -0.130284f},   {-0.455428f, 0.317178f},
};
