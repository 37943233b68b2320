#pragma once

#include "Runtime/Textures/Texture.h"

#include <cstdint>

// Carries a frame the platform layer rendered at a lower resolution to the screen: the platform
// sets its size and texel size and registers its own frame under the texture's TextureID before
// drawing it over the whole screen. Not a serializable class; one lives in the screen manager.
class LowerResBlitTexture : public Texture
{
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    TextureDimension GetDimension() const override { return TextureDimension::Tex2D; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    virtual int32_t GetRuntimeMemorySize() const { return 0; }

    void SetSize(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
    }
    void SetTexelSize(float x, float y) { Texture::SetTexelSize(x, y); }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

// The screen manager's blit texture, made on the first call.
LowerResBlitTexture* GetLowerResBlitTexture();
// The factory the screen manager calls: a new texture, reset, awakened and hidden.
Object* CreateLowerResBlitTexture();
