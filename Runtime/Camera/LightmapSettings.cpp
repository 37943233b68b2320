#include "Runtime/Camera/LightmapSettings.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/Assets/Material.h"

#include <algorithm>

KESTO_IMPLEMENT_OBJECT_TRANSFERS(LightmapSettings)

namespace
{
TextureID TextureIDOf(PPtr<Texture2DClassName> reference)
{
    if (reference.IsNull())
        return 0;
    Object* texture = DereferenceInstanceID(reference.GetInstanceID());
    return texture != nullptr ? ResolveTextureObjectID(*texture) : 0;
}
} // namespace

void LightmapSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    RebuildTextureCache();
}

LightProbes* LightmapSettings::GetLightProbes() const
{
    Object* object = m_LightProbes.IsNull() ? nullptr : DereferenceInstanceID(m_LightProbes.GetInstanceID());
    return object != nullptr && object->GetClassID() == LightProbes::kClassID ? static_cast<LightProbes*>(object)
                                                                              : nullptr;
}

void LightmapSettings::SetLightmaps(const LightmapList& lightmaps)
{
    m_Lightmaps = lightmaps;
    RebuildTextureCache();
}

void LightmapSettings::RebuildTextureCache()
{
    m_TextureCache.Clear();
    m_TextureCache.ResizeWithValue(m_Lightmaps.size(), LightmapTextureIDs{});
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        const LightmapData& lightmap = m_Lightmaps[i];
        LightmapTextureIDs& ids = m_TextureCache[i];
        ids.textures[0] = TextureIDOf(lightmap.m_Lightmap);
        ids.textures[1] = TextureIDOf(lightmap.m_IndirectLightmap);
        ids.textures[2] = TextureIDOf(lightmap.m_ThirdLightmap);
    }
}

void LightmapSettings::AppendLightmaps(const LightmapData* lightmaps, size_t count)
{
    const int64_t current = static_cast<int64_t>(m_Lightmaps.size());
    const int64_t wanted = static_cast<int64_t>(count);
    int64_t allowed = wanted;
    if (wanted + current >= kMaxLightmaps + 1)
    {
        allowed = std::max<int64_t>(kMaxLightmaps - current, 0);
        ReportLogMessage(FormatString("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                      "Appending only %i lightmaps. Objects that use lightmaps past that limit won't "
                                      "get proper lightmaps.",
                                      static_cast<int>(wanted), kMaxLightmaps, static_cast<int>(allowed))
                             .c_str(),
                         0, "", __LINE__, kLogModeError, 0);
    }
    if (allowed < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps, lightmaps + allowed);
    RebuildTextureCache();
}

const char* LightmapSettings::GetModeName(int32_t mode)
{
    static const char* const kNames[] = {"Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"};
    return mode >= 0 && mode < 4 ? kNames[mode] : "Unknown";
}

LightmapSettings* GetLightmapSettingsIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kLightmapSettingsSlot);
    return manager != nullptr && manager->GetClassID() == LightmapSettings::kClassID
               ? static_cast<LightmapSettings*>(manager)
               : nullptr;
}

void MergeLoadedLightmapSettings(LoadAwakeQueue& queue, Object& loadedLightmapSettings)
{
    LightmapSettings* current = GetLightmapSettingsIfExists();
    if (current == nullptr || current == &loadedLightmapSettings ||
        loadedLightmapSettings.GetClassID() != LightmapSettings::kClassID)
        return;
    const LightmapSettings& loaded = static_cast<const LightmapSettings&>(loadedLightmapSettings);
    if (loaded.GetLightmaps().empty())
        return;
    if (loaded.GetLightmapsMode() != current->GetLightmapsMode())
    {
        const char* currentName = LightmapSettings::GetModeName(current->GetLightmapsMode());
        ReportLogMessage(FormatString("The loaded level has a different lightmaps mode than the current one. Current: "
                                      "%s. Loaded: %s. Will use: %s.",
                                      currentName, LightmapSettings::GetModeName(loaded.GetLightmapsMode()),
                                      currentName)
                             .c_str(),
                         0, "", __LINE__, kLogModeWarning, 0);
    }
    const int32_t offset = static_cast<int32_t>(current->GetLightmaps().size());
    for (const LoadAwakeQueue::Item& item : queue.GetGroup(LoadAwakeQueue::kGameObjectsAndComponentsGroup))
    {
        BaseRenderer* renderer = item.object != nullptr ? GetRendererOfObject(*item.object) : nullptr;
        if (renderer != nullptr && renderer->IsLightmapped())
            renderer->SetLightmapIndex(renderer->GetLightmapIndex() + offset);
    }
    current->AppendLightmaps(loaded.GetLightmaps().data(), loaded.GetLightmaps().size());
}
