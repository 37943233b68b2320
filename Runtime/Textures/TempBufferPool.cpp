#include "Runtime/Textures/TempBufferPool.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Gfx/GfxDevice.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Textures/RenderTexture.h"

#include <cstdio>

namespace
{
TempBufferPool* g_TempBufferPool = nullptr;

// Hidden from the hierarchy's listings; the pool, not a scene, owns them.
constexpr int32_t kPoolHideFlags = 4;

RenderTexture* FindRenderTexture(int32_t instanceID)
{
    Object* object = FindObjectByInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == RenderTexture::kClassID ? static_cast<RenderTexture*>(object)
                                                                                : nullptr;
}

void DestroyTexture(int32_t instanceID)
{
    if (Object* object = FindObjectByInstanceID(instanceID))
        DeleteObject(object);
}

// -n is the camera's side over n; any other value, the camera's whole side.
int SideFromCamera(int requested, int cameraSide)
{
    if (requested <= -1)
        return static_cast<int>(cameraSide / -static_cast<int64_t>(requested));
    return cameraSide;
}
} // namespace

RenderTexture* TempBufferPool::Acquire(int width, int height, int depthFormat, int format, uint32_t options,
                                       int readWrite, int antiAliasing)
{
    const GfxDevice* device = GetCurrentGfxDevice();
    const int defaultHDR = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    if (format == kRTFormatDefault)
        format = device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    if (format == kRTFormatDefaultHDR)
        format = defaultHDR;
    const bool cube = (options & kOptionCube) != 0;
    const TextureDimension dimension = cube ? TextureDimension::Cube : TextureDimension::Tex2D;
    const bool discardable = (options & kOptionDiscardable) != 0;
    const bool poolDepth = (options & kOptionPoolDepth) != 0;
    const bool wantsSRGB = readWrite == kReadWriteSRGB || (readWrite == kReadWriteDefault && QueryColorSpace() == 1);
    const bool srgb = wantsSRGB && format != defaultHDR;

    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        const Camera* camera = HasCameraRegistry() ? GetCameraRegistry().GetCurrentCamera() : nullptr;
        if (camera == nullptr)
            return nullptr;
        const RectInt pixels = RoundRectToPixels(camera->GetPixelRect(true));
        width = SideFromCamera(width, pixels.width);
        height = SideFromCamera(height, pixels.height);
    }
    if (cube && (width != height || !IsPowerOfTwoSide(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;

    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        RenderTexture* texture = FindRenderTexture(entry->textureID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != format ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != srgb ||
            texture->GetAntiAliasing() != antiAliasing || texture->GetPoolDepthOption() != poolDepth ||
            texture->GetWidth() != width || texture->GetHeight() != height)
            continue;
        m_Taken.insert(entry->textureID);
        m_Free.erase(entry);
        GLTextureSettings& settings = texture->GetSettingsForWriting();
        settings.Reset();
        settings.m_WrapMode = 1;
        settings.m_Aniso = 0;
        texture->ApplySettings();
        texture->SetDiscardable(discardable);
        if (discardable)
            texture->DiscardContents();
        return texture;
    }

    ++m_CreatedCount;
    RenderTexture* texture = ConstructEngineObject<RenderTexture>(kMemTexture, ObjectCreationMode::Default);
    if (texture == nullptr)
        return nullptr;
    AssignNewInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kPoolHideFlags);
    char name[32];
    std::snprintf(name, sizeof(name), "TempBuffer %d", m_CreatedCount);
    texture->SetName(name);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(srgb);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetPoolDepthOption(poolDepth);
    texture->Awaken(AwakeMode::CreatedFromCode);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TempBufferPool::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const auto taken = m_Taken.find(texture->GetInstanceID());
    if (taken == m_Taken.end())
    {
        ReportLogMessage("Attempting to release RenderTexture that were not gotten as a temp buffer", 0, "", 0,
                         kLogModeError, texture->GetInstanceID());
        return;
    }
    m_Taken.erase(taken);
    m_Free.push_back(FreeEntry{texture->GetInstanceID(), m_FrameCounter});
}

void TempBufferPool::ReleaseUnused(int maxAge)
{
    ++m_FrameCounter;
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        const int32_t age = m_FrameCounter - entry->releaseStamp;
        if (age > maxAge || age < 0)
        {
            DestroyTexture(entry->textureID);
            entry = m_Free.erase(entry);
        }
        else
            ++entry;
    }
}

void TempBufferPool::DestroyAll()
{
    for (const int32_t textureID : m_Taken)
        DestroyTexture(textureID);
    for (const FreeEntry& entry : m_Free)
        DestroyTexture(entry.textureID);
    m_Taken.clear();
    m_Free.clear();
}

void CreateTempBufferPool()
{
    if (g_TempBufferPool == nullptr)
        g_TempBufferPool = new TempBufferPool();
}

void DestroyTempBufferPool()
{
    delete g_TempBufferPool;
    g_TempBufferPool = nullptr;
}

TempBufferPool& GetTempBufferPool()
{
    CreateTempBufferPool();
    return *g_TempBufferPool;
}

TempBufferPool* GetTempBufferPoolIfExists()
{
    return g_TempBufferPool;
}
