#include "Runtime/Camera/SceneSettings.h"

#include "Kits/Occlusion/OcclusionData.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SceneSettings)

namespace
{
void CreateSceneRegistries()
{
    CreateSceneRendererRegistry();
    CreateLODGroupRegistry();
}

void DestroySceneRegistries()
{
    DestroyLODGroupRegistry();
    DestroySceneRendererRegistry();
    FreeCullingArrayPool();
}
} // namespace

SceneSettings::~SceneSettings()
{
    ReleaseOcclusionData();
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    // The registry's query reads this data: it lets go of it before the data goes.
    if (HasSceneRendererRegistry() && GetSceneRendererRegistry().GetOcclusionData() == m_OcclusionData)
        GetSceneRendererRegistry().RequestOcclusionRebuild();
    occlusion::ReleaseData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::SetOcclusionBytes(const uint8_t* bytes, size_t length)
{
    ReleaseOcclusionData();
    if (length == 0)
        return;
    const occlusion::Data* data = occlusion::LoadData(bytes, length);
    if (occlusion::GetStatus(data) != occlusion::kStatusUsable)
    {
        ReportLogMessage("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling "
                         "data.",
                         0, "", __LINE__, kLogModeWarning, GetInstanceID());
        occlusion::ReleaseData(data);
        return;
    }
    m_OcclusionData = data;
}

std::vector<uint8_t> SceneSettings::GetOcclusionBytes() const
{
    const auto* bytes = static_cast<const uint8_t*>(occlusion::GetBytes(m_OcclusionData));
    return bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + occlusion::GetByteSize(m_OcclusionData))
                            : std::vector<uint8_t>();
}

void SceneSettings::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    if (HasSceneRendererRegistry())
        GetSceneRendererRegistry().RequestOcclusionRebuild();
}

void SceneSettings::RegisterClassCallbacks()
{
    ClassRegistration<SceneSettings>::RegisterClassCallbacks(&CreateSceneRegistries, nullptr,
                                                              &DestroySceneRegistries);
}
