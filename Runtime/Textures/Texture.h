#pragma once

#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Gfx/TextureID.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/GLTextureSettings.h"

#include <cstdint>

class ImageView;
class ShaderPropertySheet;
class Texture;

// A property-sheet texture entry that samples a texture: the texture pushes its mip bias and UV
// scale into the entry's sheet. The texture keeps the entry's index so removal is a swap.
struct TextureUser
{
    Texture* texture = nullptr;
    int32_t index = -1;
    ShaderPropertySheet* sheet = nullptr;
    int32_t nameID = -1;
};

// The base of every image asset the device samples: sampling settings, device handle, texel
// size, colour-space and usage flags, the sheet entries that use it, and the global texture
// quality (skipped mip levels, anisotropic filtering).
class Texture : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 27;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "Texture";
    static constexpr bool kIsAbstract = true;
    // Usage mode of textures always uploaded padded.
    static constexpr int32_t kUsageAlwaysPadded = 6;
    static constexpr int32_t kProceduralTextureClassID = 186;

    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    int32_t GetClassID() const override { return kClassID; }
    bool MainThreadCleanup() override { return ReleaseDeviceResources(); }
    void CheckConsistency() override;
    void Reset() override;
    bool FirstClassQuery() const override { return true; }

    // Frees the TextureID and detaches the users. Always true.
    virtual bool ReleaseDeviceResources();

    // The texture kinds still made bare from the class table (render, 3D, sparse, video and
    // procedural textures) stand on this class, so every operation has a body: an empty texture.
    virtual TextureDimension GetDimension() const { return TextureDimension::None; }
    // Copies the pixels, scaled to the destination's size.
    virtual bool ExtractImage(ImageView& destination, int imageIndex = 0) const;
    virtual TextureID GetUnscaledTextureID() const { return m_TextureID; }
    virtual int GetDataWidth() const { return 0; }
    virtual int GetDataHeight() const { return 0; }
    virtual bool HasNonPowerOfTwoSupport() const { return false; }
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return false; }
    virtual int CountMipmaps() const { return 1; }
    // Sends the sampling settings for the TextureID, then the mip bias to every user.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool /*force*/) {}
    virtual void UploadToGfxDevice() {}

    TextureID GetTextureID() const { return m_TextureID; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettingsForWriting() { return m_TextureSettings; }
    int32_t GetUsageMode() const { return m_UsageMode; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour-space flag as the device gets it: only a linear player passes sRGB on.
    int GetDeviceColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    float GetUVScaleX() const { return m_UVScaleX; }
    float GetUVScaleY() const { return m_UVScaleY; }

    // Each setter applies the settings only when the value changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetMipBias(float bias);
    void SetAnisoLevel(int level);
    void SetUsageMode(int mode);
    void SetStoredColorSpace(int colorSpace);
    void SetColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }
    void SetUVScale(float x, float y);
    void NotifyMipBiasChanged();
    void NotifyUVScaleChanged();

    void AddUser(TextureUser& user);
    void RemoveUser(TextureUser& user);
    void DetachUsers();
    int GetUserCount() const { return static_cast<int>(m_Users.size()); }

    // Global texture quality (main thread).
    static int GetGlobalMipSkip();
    // Top mip levels left out of every upload; with reload every texture is uploaded again.
    static void SetGlobalMipSkip(int count, bool reload);
    // 0 disable, 1 enable, 2 force enable (minimum 9); every texture applies its settings.
    static void SetAnisoFilteringMode(int mode, bool force);
    static int GetAnisoFilteringMode();
    // Device loss: unload (with the force flag) and detach users, then upload, every texture
    // but the procedural ones.
    static void ReloadAll(bool unload, bool reload, bool force);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

protected:
    // Makes the TextureID when the texture was made before the device.
    void EnsureTextureID();
    void SetTexelSize(float x, float y)
    {
        m_TexelSizeX = x;
        m_TexelSizeY = y;
    }

    GLTextureSettings m_TextureSettings;
    TextureID m_TextureID = 0;
    int32_t m_UsageMode = 0;
    int32_t m_ColorSpace = 0;
    float m_UVScaleX = 1.0f, m_UVScaleY = 1.0f;
    float m_TexelSizeX = 1.0f, m_TexelSizeY = 1.0f;

private:
    DynamicArray<TextureUser*> m_Users{kMemDynamicArray};
};

// A new TextureID from the current device; 0 while there is none.
TextureID NewTextureID();
