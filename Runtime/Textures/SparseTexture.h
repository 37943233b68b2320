#pragma once

#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>

// An asset that only describes a texture streamed in tiles (size, mip count, format, colour
// space, sampling); nothing in this engine fills or uploads it.
class SparseTexture : public Texture
{
public:
    using Base = Texture;
    static constexpr int32_t kClassID = 171;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "SparseTexture";
    static constexpr bool kIsAbstract = false;

    SparseTexture(MemoryLabel label, ObjectCreationMode mode);
    ~SparseTexture() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseDeviceResources() override;
    TextureDimension GetDimension() const override { return TextureDimension::Tex2D; }
    bool ExtractImage(ImageView&, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int CountMipmaps() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override {}

    int GetTextureFormat() const { return static_cast<int>(m_Format); }

private:
    void DeleteGfxTexture();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 1;
    uint32_t m_Format = 5;
    bool m_HasDeviceTexture = false;
};

template <class TransferFunction>
void SparseTexture::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width", 0);
        transfer.Transfer(m_Height, "m_Height", 0);
        transfer.Transfer(m_MipCount, "m_MipCount", 0);
        transfer.Transfer(m_Format, "m_Format", 0);
        transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    }
}
