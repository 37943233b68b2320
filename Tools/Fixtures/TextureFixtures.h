#pragma once
// Textures made in code and a recording device that keeps what textures send it.
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/ImageView.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

struct Texture2DDeleter
{
    void operator()(Texture2D* texture) const { DeleteObject(texture); }
};
using Texture2DPointer = std::unique_ptr<Texture2D, Texture2DDeleter>;

inline Texture2DPointer NewTexture2D(const char* name = "Test Texture")
{
    auto* texture = static_cast<Texture2D*>(
        ClassRegistry::CreateObject(Texture2D::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    texture->Reset();
    texture->SetName(name);
    return Texture2DPointer(texture);
}

// A texture of the size and format whose level-0 bytes count up from a seed (mips rebuilt).
inline Texture2DPointer NewFilledTexture2D(int width, int height, int format, bool mipMap, const char* name = "Filled",
                                           uint8_t seed = 1)
{
    Texture2DPointer texture = NewTexture2D(name);
    texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipMapFlag : 0, 1, 0);
    uint8_t* pixels = texture->GetRawImageData();
    for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
        pixels[i] = static_cast<uint8_t>(seed + i * 7);
    texture->RebuildMipMap();
    return texture;
}

// The device capabilities a test needs, put back when it ends.
class ScopedTextureCaps
{
public:
    ScopedTextureCaps(int npot, bool compressedMustBePowerOfTwo)
        : m_Npot(GetGraphicsCaps().npot), m_CompressedPOT(GetGraphicsCaps().compressedTexturesMustBePowerOfTwo)
    {
        GetGraphicsCaps().npot = npot;
        GetGraphicsCaps().compressedTexturesMustBePowerOfTwo = compressedMustBePowerOfTwo;
    }
    ~ScopedTextureCaps()
    {
        GetGraphicsCaps().npot = m_Npot;
        GetGraphicsCaps().compressedTexturesMustBePowerOfTwo = m_CompressedPOT;
    }

private:
    int m_Npot;
    bool m_CompressedPOT;
};

// Records texture uploads, sampler settings and deletions; read-backs copy from a frame of
// RGBA32 pixels the test sets.
class TextureRecordingDevice : public RecordingGfxDevice
{
public:
    struct Upload
    {
        TextureID texture;
        std::vector<uint8_t> bytes; // one image with its mips
        int width, height, format, mipCount;
        uint32_t flags;
        int mipSkip;
        bool queueLockHeld;
    };
    struct Params
    {
        TextureID texture;
        int filter, wrap, aniso;
        bool hasMips;
    };

    std::vector<Upload> uploads;
    std::vector<Params> params;
    std::vector<TextureID> deleted;
    std::vector<uint8_t> frame; // RGBA32, frameWidth × frameHeight, bottom row first
    int frameWidth = 0, frameHeight = 0;

    void UploadTexture2D(TextureID texture, TextureDimension, const uint8_t* data, int dataSize, int width, int height,
                         int format, int mipCount, uint32_t flags, int mipSkip, int) override
    {
        uploads.push_back({texture, std::vector<uint8_t>(data, data + dataSize), width, height, format, mipCount, flags,
                           mipSkip, Texture2D::IsUploadQueueLockedForIntegration()});
    }
    struct VolumeUpload
    {
        TextureID texture;
        TextureDimension dimension;
        std::vector<uint8_t> bytes;
        int faceBytes, width, height, depth, format, mipCount;
        uint32_t flags;
    };
    std::vector<VolumeUpload> volumeUploads; // cube and 3D uploads

    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size, int format,
                           int mipCount, uint32_t flags, int) override
    {
        volumeUploads.push_back({texture, TextureDimension::Cube, std::vector<uint8_t>(data, data + dataSize),
                                 faceDataSize, size, size, 6, format, mipCount, flags});
    }
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         int format, int mipCount, uint32_t flags) override
    {
        volumeUploads.push_back({texture, TextureDimension::Tex3D, std::vector<uint8_t>(data, data + dataSize), 0,
                                 width, height, depth, format, mipCount, flags});
    }
    void SetTextureParams(TextureID texture, TextureDimension, int filter, int wrap, int aniso, bool hasMips,
                          int) override
    {
        params.push_back({texture, filter, wrap, aniso, hasMips});
    }
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }
    bool ReadbackImage(ImageView& image, int left, int bottom, int width, int height, int destX, int destY) override
    {
        const ImageView source(frameWidth, frameHeight, frameWidth * 4, kTexFormatRGBA32, frame.data());
        BlitImageAt(image, destX, destY, source.GetSubImage(left, bottom, width, height));
        return true;
    }
    int UploadsOf(TextureID texture) const
    {
        return static_cast<int>(std::count_if(uploads.begin(), uploads.end(),
                                              [&](const Upload& upload) { return upload.texture == texture; }));
    }
};

class CurrentTextureDevice
{
public:
    CurrentTextureDevice() : m_Previous(GetCurrentGfxDevice()) { SetCurrentGfxDevice(&device); }
    ~CurrentTextureDevice() { SetCurrentGfxDevice(m_Previous); }
    CurrentTextureDevice(const CurrentTextureDevice&) = delete;
    CurrentTextureDevice& operator=(const CurrentTextureDevice&) = delete;

    TextureRecordingDevice device;

private:
    GfxDevice* m_Previous;
};
