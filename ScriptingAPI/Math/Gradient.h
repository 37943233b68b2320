#pragma once

#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

namespace KestoEngine
{
// A colour of a gradient at a normalised time (its alpha is ignored; alpha keys carry it).
struct GradientColorKey
{
    Color color;
    float time = 0.0f;

    constexpr GradientColorKey() = default;
    constexpr GradientColorKey(const Color& keyColor, float keyTime) : color(keyColor), time(keyTime) {}
};

struct GradientAlphaKey
{
    float alpha = 0.0f;
    float time = 0.0f;

    constexpr GradientAlphaKey() = default;
    constexpr GradientAlphaKey(float keyAlpha, float keyTime) : alpha(keyAlpha), time(keyTime) {}
};

// A script gradient: the engine gradient behind m_Ptr (up to eight colour and eight alpha
// keys), made by the constructor and freed by the finalizer. It is serialized with the script
// that holds it.
struct Gradient : lintra::Object
{
    LINTRA_OBJECT(Gradient, lintra::Object)
    intptr_t m_Ptr;

    // Two white opaque keys at times 0 and 1.
    void ctor();
    void Init();
    void Cleanup();
    void Finalize() override;

    Color Evaluate(float time);
    lintra::ArrayOf<GradientColorKey>* get_colorKeys();
    void set_colorKeys(lintra::ArrayOf<GradientColorKey>* keys);
    lintra::ArrayOf<GradientAlphaKey>* get_alphaKeys();
    void set_alphaKeys(lintra::ArrayOf<GradientAlphaKey>* keys);
    // Both key lists at once; more than eight keys raise System.ArgumentException.
    void SetKeys(lintra::ArrayOf<GradientColorKey>* colorKeys, lintra::ArrayOf<GradientAlphaKey>* alphaKeys);
};

void LinkGradientClasses();
} // namespace KestoEngine
