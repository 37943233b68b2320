#pragma once
// The four-float vector and the translation-rotation-scale transform of the animation runtime's
// constants, with their stream forms ("float4": x, y, z, w; "xform": t, q, s).

#include <cstddef>

namespace kinetra
{
struct float4
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr bool kIsBulkData = true;
    // Arrays and records of them are placed 16-byte aligned, so each loads as one vector.
    static constexpr size_t kBlobAlignment = 16;
    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Identity by default: no translation, the unit quaternion, scale 1 on every axis.
struct xform
{
    float4 t{0.0f, 0.0f, 0.0f, 0.0f};
    float4 q{0.0f, 0.0f, 0.0f, 1.0f};
    float4 s{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr bool kIsBulkData = true;
    static constexpr size_t kBlobAlignment = 16;
    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};
static_assert(sizeof(xform) == 48);
} // namespace kinetra
