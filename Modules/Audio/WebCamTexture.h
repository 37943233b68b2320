#pragma once

#include "Modules/Audio/BaseVideoTexture.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A camera of the device as a texture: the shell's capture of the chosen device delivers frames
// straight to the GPU texture, and the frame's pixels are read into the CPU buffer on request.
class WebCamTexture : public BaseVideoTexture
{
public:
    // Registered under Texture: the video bases are not classes of their own.
    using Base = Texture;
    static constexpr int32_t kClassID = 158;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "WebCamTexture";
    static constexpr bool kIsAbstract = false;

    struct Device
    {
        std::string name;
        bool frontFacing = false;
    };

    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode) {}
    ~WebCamTexture() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Texture::Transfer(transfer);
    }

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    uint32_t* GetImageBuffer() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override;
    bool SetReadable(bool readable) override;
    bool IsCreated() const { return m_IsCreated; }

    void SetDevice(const std::string& name) { m_DeviceName = name; }
    void SetRequestedSize(int width, int height)
    {
        m_RequestedWidth = width;
        m_RequestedHeight = height;
    }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }

    // The shell's cameras, each name made unique with " 1", " 2"... as needed.
    static std::vector<Device> GetDevices();
    // The index of the named device (the first for an empty name); -1, logged, when there is none.
    int FindDevice() const;
    // The shell's frame callback.
    static void OnFrame(uintptr_t texture, void* userData);

private:
    struct Capture
    {
        WebCamTexture* owner = nullptr;
        void* shellCapture = nullptr;
        uintptr_t currentFrame = 0;
        TextureID textureID = 0;
        bool newFrame = false;
        bool frameRead = false;
    };

    void CreateCapture();
    void FreeCapture();

    std::string m_DeviceName;
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    bool m_IsCreated = false;
    std::unique_ptr<Capture> m_Capture;
};
