#pragma once

#include "Runtime/Foundation/Utilities/IntrusiveList.h"
#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Textures/Texture.h"

#include <cstdint>

// Render-texture format codes (a numbering of their own, not TextureFormat) with a role here.
enum RenderTextureFormatCode : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatRGHalf = 13,
    kRTFormatRHalf = 15,
    kRTFormatCount = 21,
};

// Depth-buffer formats of a render texture.
enum RenderTextureDepthFormat : int32_t
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24Stencil = 2,
};

constexpr bool IsPowerOfTwoSide(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

constexpr bool IsDepthRTFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

constexpr bool IsHalfOrDepthRTFormat(int format)
{
    return IsDepthRTFormat(format) || format == kRTFormatARGBHalf || format == kRTFormatRGHalf ||
           format == kRTFormatRHalf;
}

// Bytes the surfaces of a render texture of that description take on the device (one sample).
int32_t EstimateRenderTextureMemory(int width, int height, int volumeDepth, int format, int depthFormat,
                                    TextureDimension dimension, bool mipMap);

// The texture the device renders into. Its description (size, formats, dimension, samples, mip
// and sRGB options) is plain data until the device surfaces are made on demand; once they exist
// the description can no longer change.
class RenderTexture : public Texture
{
public:
    using Base = Texture;
    static constexpr int32_t kClassID = 84;
    static constexpr int32_t kBaseClassID = 27;
    static constexpr const char* kClassName = "RenderTexture";
    static constexpr bool kIsAbstract = false;

    // BindAsTarget / BindTargets flags.
    static constexpr uint32_t kBindKeepViewport = 1;
    static constexpr uint32_t kBindForceResolve = 2;

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    int32_t GetMemoryUsage() const override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Texture operations.
    TextureDimension GetDimension() const override { return m_Dimension; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    // The surfaces go before the TextureID they were made on.
    bool ReleaseDeviceResources() override;

    // Whether the device can render into textures at all.
    static bool IsUsable();
    // Makes the device surfaces (existing ones are released first). On failure the reason is
    // logged and no surface is left.
    bool Create();
    // Releases the surfaces; the active render texture is first set back to the back buffer.
    void Release();
    void ReleaseSurfaces();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // The texture with its surfaces made, or null when it has none and cannot get them.
    static RenderTexture* EnsureCreated(RenderTexture* texture);
    void DiscardContents();
    // Without a texture: the back buffer's surfaces.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    void ResolveColor();
    // Copies a rectangle of the current render target into the texture.
    void GrabCurrentTarget(int x, int y, int width, int height);
    // Turns the sign of the vertical texel size: positive for upright, negative for flipped.
    void CorrectVerticalTexelSize(bool upright);
    void UpdateTexelSize();

    // Setters refused once the surfaces exist (each logs why and keeps the value).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int depthFormat);
    void SetColorFormat(int format);
    void SetDimension(TextureDimension dimension);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetSRGBReadWrite(bool srgb);

    // Binding.
    static bool BindAsTarget(RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    static bool BindTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture,
                            int mipLevel, int face, uint32_t flags);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool IsDiscardable() const { return m_Discardable; }
    void SetDiscardable(bool discardable) { m_Discardable = discardable; }
    bool GetPoolDepthOption() const { return m_PoolDepthOption; }
    void SetPoolDepthOption(bool option) { m_PoolDepthOption = option; }
    bool GetFlipProjection() const { return m_FlipProjection; }
    bool IsDepthTexture() const { return m_DepthIsTexture; }
    TextureID GetDepthTextureID() const { return m_DepthTextureID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }
    int32_t GetRegisteredMemorySize() const { return m_RegisteredMemorySize; }

    // Every live render texture, most recently awakened first.
    static IntrusiveList& GetAllRenderTextures();
    static RenderTexture* FromListNode(IntrusiveListNode& node);

private:
    bool CreateFailed(const char* message);

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24Stencil;
    TextureDimension m_Dimension = TextureDimension::Tex2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_Discardable = false;
    bool m_PoolDepthOption = false;
    bool m_FlipProjection = true;
    bool m_DepthIsTexture = false;
    TextureID m_DepthTextureID = 0;
    RenderSurfaceHandle m_ColorSurface = nullptr;
    RenderSurfaceHandle m_ResolveSurface = nullptr;
    RenderSurfaceHandle m_DepthSurface = nullptr;
    int32_t m_RegisteredMemorySize = 0;
    struct ListNode : IntrusiveListNode
    {
        RenderTexture* owner = nullptr;
    };
    ListNode m_ListNode;
};

// The render texture the device renders into now; null while the back buffer is the target.
RenderTexture* GetActiveRenderTexture();
// sRGB writes for the target: on in a linear player for the back buffer or an sRGB texture.
void SetSRGBWriteForRenderTarget(const RenderTexture* texture);
// The back buffer becomes the target, then every render texture gives up its surfaces (the
// device is about to lose them).
void ReleaseAllRenderTextures();
// A global shader texture with tiling (1, 1), offset (0, 0) and an identity texture matrix.
void SetGlobalShaderTexture(const char* name, Texture* texture);

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_Width, "m_Width", 0);
        transfer.Transfer(m_Height, "m_Height", 0);
        transfer.Transfer(m_AntiAliasing, "m_AntiAliasing", 0);
        transfer.Transfer(m_DepthFormat, "m_DepthFormat", 0);
        transfer.Transfer(m_ColorFormat, "m_ColorFormat", 0);
        transfer.Transfer(m_MipMap, "m_MipMap", 0);
        transfer.Transfer(m_GenerateMips, "m_GenerateMips", 0);
        transfer.Transfer(m_SRGB, "m_SRGB", 0);
        transfer.Align();
        transfer.Transfer(m_TextureSettings, "m_TextureSettings", 0);
    }
}
