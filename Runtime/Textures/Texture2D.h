#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TexturePixelRows.h"

#include <cstddef>
#include <cstdint>

// The ordinary 2D image asset: one or more images of one size and format (six for a cube),
// each followed by its mip chain, kept in main memory and uploaded to the device, with padded
// or scaled copies where the device cannot take the size.
class Texture2D : public Texture
{
public:
    using Base = Texture;
    static constexpr int32_t kClassID = 28;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "Texture2D";
    static constexpr bool kIsAbstract = false;
    static constexpr int kMaxSize = 10000;
    // Creation flags of InitTexture.
    static constexpr int kMipMapFlag = 1;
    static constexpr int kKeepOldDataFlag = 4;
    static constexpr int kDeviceFlag = 8;
    // Queued loads up to this many bytes upload after the queue lock is released.
    static constexpr size_t kUnlockedIntegrationBytes = 524288;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void AwakeOnLoadingThread() override;
    void Reset() override;
    int32_t GetMemoryUsage() const override { return static_cast<int32_t>(sizeof(Texture2D)); }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ReleaseDeviceResources() override;

    // Texture operations.
    TextureDimension GetDimension() const override { return static_cast<TextureDimension>(m_TextureDimension); }
    bool ExtractImage(ImageView& destination, int imageIndex = 0) const override
    {
        return ExtractImageInternal(destination, true, imageIndex);
    }
    TextureID GetUnscaledTextureID() const override
    {
        return m_UnscaledTextureUploaded ? m_UnscaledTextureID : m_TextureID;
    }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasNonPowerOfTwoSupport() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    // Own operations.
    virtual void UploadTexture(bool force);
    // Width and height at most 10000, a valid format; new pixels are filled with 0xCD. Sizes whose
    // byte count overflows answer false without a message. Nothing changes when it fails.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    bool GetImageView(int imageIndex, int mipLevel, ImageView& out) const;
    int GetImageMipCount() const;
    void DeleteGfxTextures();

    // Pixel access for scripts and the engine.
    bool CheckReadable() const;
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& colour);
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v) const;
    // The level of image 0 as RGBA32 pixels, width >> level by height >> level of them; for block
    // formats each side is at least the format's decode unit (GetMinimumDecodeBlock).
    bool GetPixels32Level(int mipLevel, ColorRGBA* destination) const;
    bool ExtractImageInternal(ImageView& destination, bool scale, int imageIndex) const;
    void ReadPixels(int imageIndex, float x, float y, float width, float height, int destinationX,
                    int destinationY, bool flip, bool recalculateMipMaps);
    bool Resize(int width, int height, int format, bool mipMap);
    void Apply(bool updateMipMaps, bool makeNoLongerReadable);
    static int SelectMipForSize(int width, int height, int destinationWidth, int destinationHeight);

    // The built-in white and black 4 × 4 textures (BuiltinTextures.cpp); null before they are made.
    static Texture2D* GetWhiteTexture();
    static Texture2D* GetBlackTexture();
    // The class's graphics start makes the built-in textures; its clean-up deletes them.
    static void RegisterClassCallbacks();

    // Image files (Texture2DImageFiles.cpp). LoadImage takes JPEG or PNG bytes; a non-zero
    // compress request on a device with DXT formats compresses the decoded image into the
    // texture. Bytes neither library reads leave the 8 × 8 question-mark image and answer false.
    bool LoadImage(const uint8_t* data, size_t size, int compressRequest, bool makeNoLongerReadable);
    // Mode 0 PNG, 1 JPEG of the quality; image 0, level 0.
    bool EncodeImage(DynamicArray<uint8_t>& output, int mode, int quality) const;
    bool EncodeToPNG(DynamicArray<uint8_t>& output) const { return EncodeImage(output, 0, 0); }
    bool EncodeToJPG(DynamicArray<uint8_t>& output, int quality) const { return EncodeImage(output, 1, quality); }

    // The loading thread's hand-over: textures read there are uploaded on the main thread.
    // AwakeOnLoadingThread queues the texture, then yields 1 ms.
    void QueueForUpload();
    static void IntegrateLoadedTextures();
    static size_t GetQueuedUploadCount();
    // What the last integration did with the queue lock, for the loading thread's sake.
    static bool LastIntegrationHeldLock();
    // True while an integration uploads with the queue lock still held.
    static bool IsUploadQueueLockedForIntegration();

    // Device size of one dimension for the current device capabilities.
    static int ComputeGLSize(int size, bool mipMap, int format);

    // Accessors.
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    uint8_t* GetRawImageData() const { return m_TexData; }
    bool HasPixelData() const { return m_TexData != nullptr; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetUnscaledTextureIDField() const { return m_UnscaledTextureID; }

protected:
    // Every case GetPixelBilinear does not sample inline: errors, edges and the other formats.
    [[gnu::noinline]] ColorRGBAf GetPixelBilinearGeneral(int imageIndex, float u, float v) const;
    struct UploadBuffer
    {
        uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int format = 0;
        int imageSize = 0;
    };

    void UpdatePowerOfTwo();
    void UpdateGLSize();
    void FreeImageData();
    bool AllocateImageData(size_t bytes, bool fill);
    void PrepareUploadBuffers(UploadBuffer& main, UploadBuffer& unscaled);
    void ReleaseUploadBuffers(UploadBuffer& main, UploadBuffer& unscaled);
    bool FillScaledCopy(const UploadBuffer& copy, int mipCount) const;
    bool FillPaddedCopy(const UploadBuffer& copy, int mipCount) const;
    void UploadBufferToDevice(TextureID texture, const UploadBuffer& buffer, bool create);
    // Drops pixels a file gave in a shape the fields do not describe, naming the texture.
    void ValidateLoadedImageData(uint32_t storedBytes);
    size_t GetSlackBytes() const;
    void RemoveFromUploadQueue();

    uint8_t* m_TexData = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = 5;
    int32_t m_CompleteImageSize = 0;
    TextureID m_UnscaledTextureID = 0;
    int32_t m_ImageCount = 1;
    int32_t m_TextureDimension = 2;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_QueuedForUpload = false;
};

// Runs the constructor on storage the caller allocated (16-byte aligned, sizeof(Texture2D)).
Texture2D* ConstructTexture2D(void* storage, MemoryLabel label);

// The native side of the script's texture creation: a texture initialised with the size,
// format and mip flag (1 image), colour-space flag set to the inverse of linear; null when
// initialisation refuses the parameters (the binding then raises "Failed to create texture
// because of invalid parameters.").
Texture2D* CreateTexture2DFromScript(int width, int height, int format, bool mipMap, bool linear,
                                     uint64_t nativeTexture);

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width", 16);
        transfer.Transfer(m_Height, "m_Height", 16);
        transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
        transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
        transfer.Transfer(m_MipMap, "m_MipMap", 16);
        transfer.Transfer(m_IsReadable, "m_IsReadable", 0);
        transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
        transfer.Align();
        transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
        transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
        transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
        transfer.Transfer(m_UsageMode, "m_LightmapFormat", 0);
        transfer.Transfer(m_ColorSpace, "m_ColorSpace", 0);

        uint32_t byteCount = 0;
        if constexpr (TransferFunction::kIsWriting)
        {
            if (m_TexData != nullptr && m_ImageCount > 0 && m_CompleteImageSize > 0)
                byteCount = static_cast<uint32_t>(m_ImageCount) * static_cast<uint32_t>(m_CompleteImageSize);
        }
        transfer.TransferTypeless(&byteCount, "image data", 1);
        if constexpr (TransferFunction::kIsReading)
        {
            FreeImageData();
            DeleteGfxTextures();
            AllocateImageData(byteCount, false);
            UpdateGLSize();
            transfer.TransferTypelessData(byteCount, m_TexData);
            UpdatePowerOfTwo();
            ValidateLoadedImageData(byteCount);
        }
        else
            transfer.TransferTypelessData(byteCount, m_TexData);
    }
}

// The common case ahead of every check it makes unnecessary: readable data, a defined image, a
// four-byte format and a sample whose taps are all inside. Inline, so a caller sampling in a loop
// pays no call; everything else goes to the general form.
inline ColorRGBAf Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
#if defined(__SSE2__)
    ColorRGBAf sample;
    if (m_TexData != nullptr && static_cast<unsigned>(imageIndex) < static_cast<unsigned>(m_ImageCount) &&
        TrySampleFourByteInside(m_TexData + static_cast<size_t>(imageIndex) * static_cast<size_t>(m_CompleteImageSize),
                                m_Width, m_Height, m_TextureFormat, u, v, sample))
        return sample;
#endif
    return GetPixelBilinearGeneral(imageIndex, u, v);
}
