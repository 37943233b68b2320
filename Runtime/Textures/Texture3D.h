#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>

// A volume of width × height × depth pixels in one of the uncompressed formats 1 to 9: the
// levels one after another, each a stack of slices of rows. The pixels stay in memory after
// the upload; devices without 3D textures never get it.
class Texture3D : public Texture
{
public:
    using Base = Texture;
    static constexpr int32_t kClassID = 117;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "Texture3D";
    static constexpr bool kIsAbstract = false;
    static constexpr int kMaxSize = 1024;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    int32_t GetMemoryUsage() const override { return static_cast<int32_t>(m_DataSize); }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseDeviceResources() override;
    TextureDimension GetDimension() const override { return TextureDimension::Tex3D; }
    // The first slice of level 0, scaled bilinearly to the destination.
    bool ExtractImage(ImageView& destination, int imageIndex = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // Sizes are powers of two (0 counts as one) of at most 1024 whose bytes fit 32 bits; formats
    // 1 to 9. New pixels are filled with 0xCD; nothing changes when it answers false.
    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    void UploadTexture(bool force);

    int GetDepth() const { return m_Depth; }
    int GetTextureFormat() const { return static_cast<int>(m_Format); }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetRawImageData() const { return m_Data; }
    bool IsUploaded() const { return m_Uploaded; }

private:
    void FreePixels();
    void DeleteGfxTexture();
    // Bytes of the whole mip chain the fields describe; 0 when they describe no volume.
    uint64_t ComputeChainBytes() const;
    // Drops pixels a file gave in a shape the fields do not describe, naming the texture.
    void ValidateLoadedData();

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    uint32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width", 16);
        transfer.Transfer(m_Height, "m_Height", 16);
        transfer.Transfer(m_Depth, "m_Depth", 16);
        transfer.Transfer(m_Format, "m_Format", 16);
        transfer.Transfer(m_MipMap, "m_MipMap", 16);
        transfer.Align();
        transfer.Transfer(m_DataSize, "m_DataSize", 16);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
        uint32_t byteCount = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypeless(&byteCount, "image data", 1);
        if constexpr (TransferFunction::kIsReading)
        {
            FreePixels();
            DeleteGfxTexture();
            const size_t slack = static_cast<size_t>(GetBytesPerPixel(static_cast<int>(m_Format)));
            m_Data = static_cast<uint8_t*>(MemoryAllocate(static_cast<size_t>(byteCount) + slack, 32, kMemTexture, 0,
                                                          __FILE__, __LINE__));
            m_DataSize = byteCount;
            SetTexelSize(m_Width > 0 ? 1.0f / static_cast<float>(m_Width) : 1.0f,
                         m_Height > 0 ? 1.0f / static_cast<float>(m_Height) : 1.0f);
            transfer.TransferTypelessData(byteCount, m_Data);
            ValidateLoadedData();
        }
        else
            transfer.TransferTypelessData(byteCount, m_Data);
    }
}
