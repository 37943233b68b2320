#pragma once

#include "Runtime/Textures/Texture.h"

#include <cstdint>
#include <vector>

// A texture whose pixels come from a stream of frames: a CPU buffer one column and one row larger
// than the frame (so filtering at the frame's edge reads the edge again, not stale pixels), a GPU
// texture rounded up to what the device takes, and the upload of each new frame. Every video
// texture is in one list, which the audio module drives each frame.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Sizes the frame, the GPU texture and the CPU buffer for frames of (width, height) and makes
    // the GPU texture, without frame data.
    virtual void InitVideoMemory(int width, int height);
    virtual void ReleaseVideoMemory();
    // The frame's pixels, buffer width apart; null without a buffer.
    virtual uint32_t* GetImageBuffer() { return m_ImageBuffer; }
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const;
    virtual bool SetReadable(bool readable);

    TextureDimension GetDimension() const override { return TextureDimension::Tex2D; }
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    bool ExtractImage(ImageView& destination, int imageIndex = 0) const override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;
    int64_t GetRuntimeMemorySize() const { return static_cast<int64_t>(m_TextureWidth) * m_TextureHeight * 4; }

    // Extends the frame's last row and column into the buffer's border, then uploads the buffer.
    void UploadTextureData();

    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    bool IsReadable() const { return m_IsReadable; }
    bool WasUpdatedThisFrame() const { return m_UpdatedThisFrame; }
    void ClearUpdatedThisFrame() { m_UpdatedThisFrame = false; }

protected:
    // The GPU texture with its sampling and UV scale; a readable texture uploads its buffer (or
    // a blank image) first, then the frame when `uploadFrame` is set.
    void CreateGfxTextureAndUploadData(bool uploadFrame);
    // Allocates buffer width × (buffer height + 1) pixels, each 255; false (logged) when the count
    // does not fit.
    bool AllocateImageBuffer();
    void FreeImageBuffer();
    void SetSizes(int videoWidth, int videoHeight, int textureWidth, int textureHeight, int bufferWidth, int bufferHeight);

    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    uint32_t* m_ImageBuffer = nullptr;
    bool m_IsPlaying = false;
    bool m_UpdatedThisFrame = false;
    bool m_IsReadable = true;

private:
    // One spare row before the frame's first.
    std::vector<uint32_t> m_Storage;
};

// Whether the device takes textures of any size at every level.
bool HasNPOTSupport();
// The video textures alive, in making order.
const std::vector<BaseVideoTexture*>& GetVideoTextures();
