#pragma once

#include "Runtime/Gfx/TextureID.h"

#include <cstdint>

// How a texture is sampled, as a texture stores it: filtering, anisotropy, mip bias and wrap.
struct GLTextureSettings
{
    int32_t m_FilterMode = 1; // 0 point, 1 bilinear, 2 trilinear
    int32_t m_Aniso = 1;      // 0 none
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = 0; // 0 repeat, 1 clamp

    static const char* GetTypeString() { return "GLTextureSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FilterMode, "m_FilterMode", 0);
        transfer.Transfer(m_Aniso, "m_Aniso", 0);
        transfer.Transfer(m_MipBias, "m_MipBias", 0);
        transfer.Transfer(m_WrapMode, "m_WrapMode", 0);
    }

    void Reset() { *this = GLTextureSettings(); }
    // Filter into 0..2, wrap into 0..1; values below the range become 0.
    void CheckConsistency();
    // The anisotropy the device gets: 1 without anisotropy or filtering, else clamped into the
    // global limits.
    int GetDeviceAnisotropy() const;
    void Apply(TextureID texture, TextureDimension dimension, bool hasMipMap, int colorSpace) const;
};

// The global clamp of every texture's anisotropy: 1 and 16 at start. Values out of the device's
// range are reported and still stored.
void SetAnisoLimits(int minimum, int maximum);
void GetAnisoLimits(int& minimum, int& maximum);
