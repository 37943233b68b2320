#include "Runtime/Textures/RenderTexture.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>
#include <limits>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(RenderTexture)

namespace
{
// Bytes per pixel of each colour format code, and of each depth format; for the estimate only.
constexpr int kColorBytesPerPixel[kRTFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
constexpr int kDepthBytesPerPixel[3] = {0, 2, 4};
constexpr int kMinimumShrunkSide = 4;

// The surface flags a render texture hands the device.
constexpr uint32_t kColorSurfaceMipChain = 2;
constexpr uint32_t kColorSurfaceSRGB = 4;
constexpr uint32_t kSurfacePlaceholder = 64; // a colour placeholder, or no depth buffer
constexpr uint32_t kColorSurfaceGenerateMips = 128;
constexpr uint32_t kDepthSurfaceCompare = 8;
constexpr uint32_t kDepthSurfacePoolOption = 32;
// The device flag of a forced resolve, beside the two caller bits moved down.
constexpr uint32_t kDeviceFlagForceResolve = 8;

int MipLevelCount(int width, int height)
{
    int size = std::max(width, height);
    int levels = 1;
    while (size > 1)
    {
        size >>= 1;
        ++levels;
    }
    return levels;
}

void LogError(const char* message, int32_t instanceID = 0)
{
    ReportLogMessage(message, 0, "", 0, kLogModeError, instanceID);
}

bool IsNativeDepth(int format)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (format == kRTFormatDepth && caps.hasNativeDepthTexture) ||
           (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
}

bool MipChainAllowedForDimension(TextureDimension dimension)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return caps.hasRenderTextureMips && !(dimension == TextureDimension::Cube && caps.noCubeRenderTextureMips) &&
           !(dimension == TextureDimension::Tex3D && caps.noVolumeRenderTextureMips);
}

int DefaultHDRFormat()
{
    const GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
}

IntrusiveList& AllRenderTextures()
{
    // Emptied by its own destructor at exit; textures still alive then merely become unlinked.
    static IntrusiveList list;
    return list;
}
} // namespace

int32_t EstimateRenderTextureMemory(int width, int height, int volumeDepth, int format, int depthFormat,
                                    TextureDimension dimension, bool mipMap)
{
    // Sizes come from files too: reckoned in doubles (exact for every size that fits) and
    // saturated rather than wrapped.
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    const int colorBytes =
        IsNativeDepth(format) || format < 0 || format >= kRTFormatCount ? 0 : kColorBytesPerPixel[format];
    double color = colorBytes * pixels;
    if (dimension == TextureDimension::Cube)
        color *= 6;
    else if (dimension == TextureDimension::Tex3D)
        color *= std::max(volumeDepth, 0);
    if (GetGraphicsCaps().hasRenderTextureMips && mipMap)
        color += std::floor(color / 3);
    const int depthBytes = depthFormat >= 0 && depthFormat < 3 ? kDepthBytesPerPixel[depthFormat] : 0;
    const double total = color + pixels * depthBytes;
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    return total >= kLargest ? kLargest : static_cast<int32_t>(total);
}

RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode), m_DepthTextureID(NewTextureID())
{
    m_ListNode.owner = this;
}

RenderTexture::~RenderTexture()
{
    Release();
    m_ListNode.Unlink();
    if (m_DepthTextureID != 0)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
        {
            device->ForgetNativeTexture(m_DepthTextureID);
            device->FreeTextureID(m_DepthTextureID);
        }
        m_DepthTextureID = 0;
    }
}

bool RenderTexture::ReleaseDeviceResources()
{
    Release();
    return Base::ReleaseDeviceResources();
}

IntrusiveList& RenderTexture::GetAllRenderTextures()
{
    return AllRenderTextures();
}

RenderTexture* RenderTexture::FromListNode(IntrusiveListNode& node)
{
    return static_cast<ListNode&>(node).owner;
}

bool RenderTexture::IsUsable()
{
    return GetCurrentGfxDevice() != nullptr && GetGraphicsCaps().hasRenderToTexture;
}

void RenderTexture::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    if (m_Dimension == TextureDimension::Cube)
        m_Height = m_Width;
    if ((!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    if (IsHalfOrDepthRTFormat(m_ColorFormat) && !GetGraphicsCaps().hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = 0;
    AllRenderTextures().PushFront(m_ListNode);
    UpdateTexelSize();
}

int32_t RenderTexture::GetMemoryUsage() const
{
    const int64_t bytes = static_cast<int64_t>(m_AntiAliasing) *
                          EstimateRenderTextureMemory(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
                                                      m_Dimension, m_MipMap);
    return static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
}

void RenderTexture::UpdateTexelSize()
{
    m_UVScaleX = m_UVScaleY = 1.0f;
    NotifyUVScaleChanged();
    if (m_Width != 0)
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
}

void RenderTexture::CorrectVerticalTexelSize(bool upright)
{
    const GfxDevice* device = GetCurrentGfxDevice();
    if (device != nullptr && device->RendersIntoTexturesUpright())
        return;
    m_TexelSizeY = upright ? std::fabs(m_TexelSizeY) : -std::fabs(m_TexelSizeY);
}

void RenderTexture::ApplySettings()
{
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetDeviceColorSpace();
    if (m_TextureID != 0)
        m_TextureSettings.Apply(m_TextureID, m_Dimension, HasMipMap(), colorSpace);
    if (m_DepthIsTexture && m_DepthTextureID != 0)
        m_TextureSettings.Apply(m_DepthTextureID, m_Dimension, HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// Creation

bool RenderTexture::CreateFailed(const char* message)
{
    LogError(message);
    ReleaseSurfaces();
    return false;
}

bool RenderTexture::Create()
{
    if (!IsUsable())
        return false;
    GfxDevice& device = *GetCurrentGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    ReleaseSurfaces();
    EnsureTextureID();
    if (m_DepthTextureID == 0)
        m_DepthTextureID = NewTextureID();

    if (m_Width < 1 || m_Height < 1)
        return CreateFailed("RenderTexture.Create failed: width & height must be larger than 0");
    const bool cube = m_Dimension == TextureDimension::Cube;
    const bool volume = m_Dimension == TextureDimension::Tex3D;
    if (cube && (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height) || m_Width != m_Height))
        return CreateFailed("RenderTexture.Create failed: cube maps must be power of two and width must match height");
    while (!device.IsValidRenderTargetSize(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        if (!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height))
            return CreateFailed("RenderTexture.Create failed: requested size is too large.");
        if (caps.maxRenderTextureSize <= 3)
            return CreateFailed("RenderTexture.Create failed: maxRenderTextureSize is too small");
        const int width = std::max(m_Width / 2, kMinimumShrunkSide);
        const int height = std::max(m_Height / 2, kMinimumShrunkSide);
        // A device that refuses even the smallest size would otherwise be asked forever.
        if (width == m_Width && height == m_Height)
            return CreateFailed("RenderTexture.Create failed: requested size is too large.");
        m_Width = width;
        m_Height = height;
    }
    if (m_ColorFormat < 0 || m_ColorFormat >= GraphicsCaps::kRenderTextureFormatCount ||
        !caps.supportsRenderTextureFormat[m_ColorFormat])
        return CreateFailed("RenderTexture.Create failed: format unsupported.");
    const bool powerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
    if (!powerOfTwo && caps.npotRT == 0)
        return CreateFailed("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (cube && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
        return CreateFailed("RenderTexture.Create failed: cubemap not supported.");
    if (volume && !(caps.has3DTexture && caps.hasRenderTo3D))
        return CreateFailed("RenderTexture.Create failed: volume texture not supported.");

    const bool nativeDepth = IsNativeDepth(m_ColorFormat);
    if (nativeDepth && m_DepthFormat == kDepthFormatNone)
    {
        ReportLogMessage("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                         "Changing to a 16 bit depth buffer.",
                         0, "", 0, kLogModeWarning, GetInstanceID());
        m_DepthFormat = kDepthFormat16;
    }
    const int samples =
        m_Dimension == TextureDimension::Tex2D && caps.hasMultiSampleRT ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    const bool multisampled = samples >= 2;
    const bool mipChain = m_MipMap && MipChainAllowedForDimension(m_Dimension) && powerOfTwo && !multisampled;
    const bool needsResolveSurface = multisampled && !caps.hasAutoMultiSampleResolve;

    TextureID colorTexture = 0, depthTexture = 0;
    m_DepthIsTexture = false;
    if (nativeDepth)
        depthTexture = m_TextureID;
    else
    {
        colorTexture = needsResolveSurface ? 0 : m_TextureID;
        if (m_Dimension == TextureDimension::Tex2D && !multisampled && m_DepthFormat != kDepthFormatNone &&
            caps.hasSampleableDepthBuffer && !caps.vetoSampleableDepthBuffer)
        {
            depthTexture = m_DepthTextureID;
            m_DepthIsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (mipChain)
        colorFlags |= kColorSurfaceMipChain;
    if (m_GenerateMips)
        colorFlags |= kColorSurfaceGenerateMips;
    if (m_SRGB)
        colorFlags |= kColorSurfaceSRGB;
    if (colorTexture == 0 && !multisampled)
        colorFlags |= kSurfacePlaceholder;
    m_ColorSurface = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth,
                                                     m_Dimension, m_ColorFormat, colorFlags);
    if (needsResolveSurface)
        m_ResolveSurface = device.CreateRenderColorSurface(m_TextureID, m_Width, m_Height, 1, m_VolumeDepth,
                                                           m_Dimension, m_ColorFormat, colorFlags);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kDepthSurfaceCompare;
    if (m_PoolDepthOption)
        depthFlags |= kDepthSurfacePoolOption;
    if (depthTexture == 0 && m_DepthFormat == kDepthFormatNone)
        depthFlags |= kSurfacePlaceholder;
    m_DepthSurface =
        device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
        return CreateFailed("RenderTexture.Create failed");

    m_RegisteredMemorySize = GetMemoryUsage();
    device.GetFrameStats().renderTextureBytes += m_RegisteredMemorySize;
    if (m_Discardable)
    {
        device.SetSurfaceFlags(m_ColorSurface, 2, -4);
        device.SetSurfaceFlags(m_DepthSurface, 2, -4);
    }
    SetColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::ReleaseSurfaces()
{
    if (!IsCreated() && m_ResolveSurface == nullptr)
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
    {
        // The device went first and took its surfaces with it.
        m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
        m_RegisteredMemorySize = 0;
        return;
    }
    device->GetFrameStats().renderTextureBytes -= m_RegisteredMemorySize;
    m_RegisteredMemorySize = 0;
    for (RenderSurfaceHandle* surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
        if (*surface != nullptr)
            device->DestroyRenderSurface(*surface);
}

void RenderTexture::Release()
{
    if (GetActiveRenderTexture() == this)
    {
        LogError("Releasing render texture that is set to be RenderTexture.active!");
        GetCurrentGfxDevice()->SetActiveRenderTexture(nullptr);
    }
    ReleaseSurfaces();
}

RenderTexture* RenderTexture::EnsureCreated(RenderTexture* texture)
{
    if (!IsUsable() || texture == nullptr)
        return nullptr;
    if (texture->m_ColorSurface != nullptr)
        return texture;
    if (texture->m_DepthSurface == nullptr)
    {
        texture->Create();
        if (texture->m_ColorSurface != nullptr)
            return texture;
    }
    return texture->m_DepthSurface != nullptr ? texture : nullptr;
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardContents(this, true, true);
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    RenderSurfaceHandle colorSurface = texture != nullptr ? texture->m_ColorSurface : device->GetBackBufferColorSurface();
    RenderSurfaceHandle resolveSurface = texture != nullptr ? texture->m_ResolveSurface : nullptr;
    RenderSurfaceHandle depthSurface = texture != nullptr ? texture->m_DepthSurface : device->GetBackBufferDepthSurface();
    if (color)
    {
        device->DiscardContents(colorSurface);
        if (resolveSurface != nullptr)
            device->DiscardContents(resolveSurface);
    }
    if (depth)
        device->DiscardContents(depthSurface);
}

void RenderTexture::ResolveColor()
{
    if (m_ResolveSurface != nullptr)
        GetCurrentGfxDevice()->ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::GrabCurrentTarget(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    RenderSurfaceHandle target = m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    GfxDevice& device = *GetCurrentGfxDevice();
    device.GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    device.GetFrameStats().AddScreenGrab();
}

// Setters

void RenderTexture::SetWidth(int width)
{
    if (IsCreated())
        return LogError("Resizing of render texture that is loaded not supported!", GetInstanceID());
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
        return LogError("Resizing of render texture that is loaded not supported!", GetInstanceID());
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int depthFormat)
{
    if (IsCreated())
        return LogError("Setting depth of render texture that is loaded not supported!", GetInstanceID());
    m_DepthFormat = depthFormat;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
        return LogError("Changing format of render texture that is loaded not supported!", GetInstanceID());
    if (format == kRTFormatDefault)
    {
        const GfxDevice* device = GetCurrentGfxDevice();
        format = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    }
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(TextureDimension dimension)
{
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
        return LogError("Setting dimension of already created render texture is not supported!", GetInstanceID());
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
        return LogError("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
    if (IsCreated())
        return LogError("Setting anti-aliasing of already created render texture is not supported!", GetInstanceID());
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    const bool effective = mipMap && MipChainAllowedForDimension(m_Dimension);
    if (effective == m_MipMap)
        return;
    if (IsCreated())
        return LogError("Setting mipmap mode of render texture that is loaded not supported!", GetInstanceID());
    m_MipMap = effective;
}

void RenderTexture::SetSRGBReadWrite(bool srgb)
{
    if (IsCreated())
        return LogError("Changing srgb mode of render texture that is loaded not supported!", GetInstanceID());
    m_SRGB = srgb && QueryColorSpace() == 1 && m_ColorFormat != DefaultHDRFormat();
}

// Binding

RenderTexture* GetActiveRenderTexture()
{
    const GfxDevice* device = GetCurrentGfxDevice();
    return device != nullptr ? static_cast<RenderTexture*>(device->GetActiveRenderTexture()) : nullptr;
}

bool RenderTexture::BindAsTarget(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return false;
    texture = EnsureCreated(texture);
    RenderSurfaceHandle color, depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        if (!texture->HasMipMap())
            mipLevel = 0;
    }
    else
    {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return BindTargets(1, &color, depth, texture, mipLevel, face, flags);
}

bool RenderTexture::BindTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr || count < 1 || colors == nullptr)
        return false;
    if (!IsUsable())
    {
        std::fill(colors, colors + count, nullptr);
        colors[0] = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    const RenderSurfaceHandle first = colors[0];
    const bool toTexture = first != nullptr && !first->backBuffer;
    const int width = toTexture ? first->width : 1;
    const int height = toTexture ? first->height : 1;
    mipLevel = std::clamp(mipLevel, 0, MipLevelCount(width, height) - 1);

    const RenderSurfaceHandle currentColor = device->GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle currentDepth = device->GetActiveRenderDepthSurface();
    if (first != currentColor || (flags & kBindForceResolve) != 0)
    {
        // Leaving a multisampled texture: its samples go into the texture before anyone reads it.
        RenderTexture* active = GetActiveRenderTexture();
        if (active != nullptr && active->m_AntiAliasing > 1)
            active->ResolveColor();
    }
    const uint32_t deviceFlags = ((flags & kBindForceResolve) != 0 ? kDeviceFlagForceResolve : 0) | ((flags >> 2) & 3);
    device->SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, deviceFlags);
    if (first == currentColor && depth == currentDepth && toTexture)
        return false;

    device->SetActiveRenderTexture(texture);
    const bool flip =
        toTexture && texture != nullptr && texture->m_FlipProjection && !device->RendersIntoTexturesUpright();
    if ((flags & kBindKeepViewport) != 0)
    {
        device->SetInvertProjectionMatrix(flip);
        return true;
    }
    if (toTexture)
    {
        device->SetViewport(0, 0, width >> mipLevel, height >> mipLevel);
        device->SetInvertProjectionMatrix(flip);
    }
    else
    {
        // The back buffer's projection is upright before its window is put in its origin, so
        // that the flip a texture target left behind does not turn the window over.
        device->SetInvertProjectionMatrix(false);
        if (HasCameraRegistry())
        {
            RectInt window = RoundRectToPixels(GetCameraRegistry().GetWindowRect());
            FlipRectForRenderTarget(*device, window);
            device->SetViewport(window.x, window.y, window.width, window.height);
        }
    }
    return true;
}

void SetSRGBWriteForRenderTarget(const RenderTexture* texture)
{
    GfxDevice* device = GetCurrentGfxDevice();
    if (device == nullptr)
        return;
    device->SetSRGBWrite(QueryColorSpace() == 1 && (texture == nullptr || texture->GetSRGBReadWrite()));
}

void ReleaseAllRenderTextures()
{
    RenderTexture::BindAsTarget(nullptr, 0, -1, 0);
    RenderTexture::GetAllRenderTextures().ForEach(
        [](IntrusiveListNode& node) { RenderTexture::FromListNode(node)->Release(); });
}

void SetGlobalShaderTexture(const char* name, Texture* texture)
{
    ShaderTextureProperty property;
    if (texture != nullptr)
    {
        property.textureID = texture->GetTextureID();
        property.dimension = texture->GetDimension();
    }
    GetGlobalShaderProperties().SetTexture(FastPropertyName::FromString(name), property);
}
