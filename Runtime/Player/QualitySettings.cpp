#include "Runtime/Player/QualitySettings.h"

#include "Runtime/Foundation/Utilities/PlayerPrefs.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

#include <algorithm>
#include <cassert>

namespace
{
constexpr uint32_t kQualitySettingMetaFlags = 0x800;
constexpr uint32_t kSettingAnimatesAsBoolMetaFlags = 0x801;
constexpr int32_t kQualitySettingsVersion = 5;
constexpr int32_t kLevelTypeTreeVersion = 2;

QualityTargets g_Targets;

QualitySetting MakeLevel(const char* name)
{
    QualitySetting level;
    level.name = name;
    return level;
}

int32_t CorrectCascades(int32_t cascades)
{
    cascades = std::clamp(cascades, 1, 4);
    return cascades == 3 ? 2 : cascades;
}

int32_t CorrectAntiAliasing(int32_t samples)
{
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

int32_t CorrectBlendWeights(int32_t weights)
{
    weights = std::clamp(weights, 1, 4);
    return weights == 3 ? 2 : weights;
}
} // namespace

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kLevelTypeTreeVersion);
    transfer.Transfer(name, "name", kQualitySettingMetaFlags);
    transfer.Align();
    transfer.Transfer(pixelLightCount, "pixelLightCount", kQualitySettingMetaFlags);
    transfer.Transfer(shadows, "shadows", kQualitySettingMetaFlags);
    transfer.Transfer(shadowResolution, "shadowResolution", kQualitySettingMetaFlags);
    transfer.Transfer(shadowProjection, "shadowProjection", kQualitySettingMetaFlags);
    transfer.Transfer(shadowCascades, "shadowCascades", kQualitySettingMetaFlags);
    transfer.Transfer(shadowDistance, "shadowDistance", kQualitySettingMetaFlags);
    transfer.Transfer(blendWeights, "blendWeights", kQualitySettingMetaFlags);
    transfer.Transfer(textureQuality, "textureQuality", kQualitySettingMetaFlags);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kQualitySettingMetaFlags);
    transfer.Transfer(antiAliasing, "antiAliasing", kQualitySettingMetaFlags);
    transfer.Transfer(softParticles, "softParticles", kQualitySettingMetaFlags);
    transfer.Transfer(softVegetation, "softVegetation", kSettingAnimatesAsBoolMetaFlags);
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kQualitySettingMetaFlags);
    transfer.Transfer(lodBias, "lodBias", kQualitySettingMetaFlags);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kQualitySettingMetaFlags);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kQualitySettingMetaFlags);
    transfer.Align();
}

void QualitySetting::Correct()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = CorrectCascades(shadowCascades);
    antiAliasing = CorrectAntiAliasing(antiAliasing);
    // A NaN distance compares false and is kept as stored.
    if (shadowDistance < 0.0f)
        shadowDistance = 0.0f;
    blendWeights = CorrectBlendWeights(blendWeights);
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 3);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
}

std::vector<QualitySetting> QualitySettings::DefaultLevels()
{
    std::vector<QualitySetting> levels;
    levels.push_back(MakeLevel("Fastest"));

    QualitySetting fast = MakeLevel("Fast");
    fast.shadowDistance = 20.0f;
    fast.blendWeights = 2;
    fast.textureQuality = 0;
    fast.lodBias = 0.4f;
    fast.particleRaycastBudget = 16;
    levels.push_back(fast);

    QualitySetting simple = MakeLevel("Simple");
    simple.pixelLightCount = 1;
    simple.shadows = 1;
    simple.shadowDistance = 20.0f;
    simple.blendWeights = 2;
    simple.textureQuality = 0;
    simple.anisotropicTextures = 1;
    simple.lodBias = 0.7f;
    simple.particleRaycastBudget = 64;
    levels.push_back(simple);

    QualitySetting good = MakeLevel("Good");
    good.pixelLightCount = 2;
    good.shadows = 2;
    good.shadowResolution = 1;
    good.shadowCascades = 2;
    good.shadowDistance = 40.0f;
    good.blendWeights = 2;
    good.textureQuality = 0;
    good.anisotropicTextures = 1;
    good.vSyncCount = 1;
    good.softVegetation = true;
    good.lodBias = 1.0f;
    good.particleRaycastBudget = 256;
    levels.push_back(good);

    QualitySetting beautiful = MakeLevel("Beautiful");
    beautiful.pixelLightCount = 3;
    beautiful.shadows = 2;
    beautiful.shadowResolution = 2;
    beautiful.shadowCascades = 2;
    beautiful.shadowDistance = 70.0f;
    beautiful.blendWeights = 4;
    beautiful.textureQuality = 0;
    beautiful.anisotropicTextures = 2;
    beautiful.antiAliasing = 2;
    beautiful.vSyncCount = 1;
    beautiful.softParticles = true;
    beautiful.softVegetation = true;
    beautiful.lodBias = 1.5f;
    beautiful.particleRaycastBudget = 1024;
    levels.push_back(beautiful);

    QualitySetting fantastic = beautiful;
    fantastic.name = "Fantastic";
    fantastic.pixelLightCount = 4;
    fantastic.shadowCascades = 4;
    fantastic.shadowDistance = 150.0f;
    fantastic.lodBias = 2.0f;
    fantastic.particleRaycastBudget = 4096;
    levels.push_back(fantastic);
    return levels;
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kQualitySettingsVersion);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kQualitySettingMetaFlags);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kQualitySettingMetaFlags);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(QualitySettings)

void QualitySettings::RegisterClassCallbacks()
{
    ClassRegistration<QualitySettings>::RegisterClassCallbacks();
}

void QualitySettings::Reset()
{
    Base::Reset();
    m_QualitySettings = DefaultLevels();
    m_CurrentQuality = kGoodLevel;
}

void QualitySettings::ClampCurrentLevel()
{
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

void QualitySettings::CheckConsistency()
{
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevels()[kGoodLevel]);
    for (QualitySetting& level : m_QualitySettings)
        level.Correct();
    ClampCurrentLevel();
}

void QualitySettings::Awaken(AwakeMode)
{
    // Whatever order the loader runs the check and the awakening in, there is a level to pick.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(DefaultLevels()[kGoodLevel]);
    m_CurrentQuality = PlayerPrefs::GetInt(kPreferenceKey, m_CurrentQuality);
    ClampCurrentLevel();
    ApplySettings();
}

void QualitySettings::ApplySettings()
{
    const QualitySetting& level = GetCurrent();
    if (g_Targets.setAnisotropicFiltering != nullptr)
        g_Targets.setAnisotropicFiltering(level.anisotropicTextures);
    if (g_Targets.setTextureMipLimit != nullptr &&
        (g_Targets.getTextureMipLimit == nullptr || g_Targets.getTextureMipLimit() != level.textureQuality))
        g_Targets.setTextureMipLimit(level.textureQuality);
    if (g_Targets.setLODBias != nullptr)
        g_Targets.setLODBias(level.lodBias);
    if (g_Targets.setMaximumLODLevel != nullptr)
        g_Targets.setMaximumLODLevel(std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel));
}

void SetQualityTargets(const QualityTargets& targets)
{
    g_Targets = targets;
}

const QualityTargets& GetQualityTargets()
{
    return g_Targets;
}

QualitySettings& GetQualitySettings()
{
    Object* manager = GetGlobalManager(kQualitySettingsSlot);
    assert(manager != nullptr);
    return *static_cast<QualitySettings*>(manager);
}

QualitySettings* GetQualitySettingsIfExists()
{
    return static_cast<QualitySettings*>(GetGlobalManagerIfExists(kQualitySettingsSlot));
}
