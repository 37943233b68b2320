#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>
#include <vector>

// One quality level: a named set of rendering trade-offs. The defaults are those of the
// level "Fastest".
struct QualitySetting
{
    std::string name = "Fastest";
    int32_t pixelLightCount = 0;
    int32_t shadows = 0;
    int32_t shadowResolution = 0;
    int32_t shadowProjection = 1;
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    int32_t blendWeights = 1;
    int32_t textureQuality = 1;
    int32_t anisotropicTextures = 0;
    int32_t antiAliasing = 0;
    int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // Brings every value into its range.
    void Correct();
};

// What applying a level changes outside the manager. The texture and LOD-group owners
// install these when they exist; until then applying a level sets nothing.
struct QualityTargets
{
    void (*setAnisotropicFiltering)(int32_t mode) = nullptr;
    // Called only when the limit changed; reloads the textures.
    void (*setTextureMipLimit)(int32_t limit) = nullptr;
    int32_t (*getTextureMipLimit)() = nullptr;
    // Null while there is no LOD group manager.
    void (*setLODBias)(float bias) = nullptr;
    void (*setMaximumLODLevel)(int32_t level) = nullptr;
};
void SetQualityTargets(const QualityTargets& targets);
// The targets installed so far, so that each owner replaces only its own part.
const QualityTargets& GetQualityTargets();

// The project's quality levels and the one in use. When it awakes, the saved engine
// preference "KestoGraphicsQuality" overrides the stored level.
class QualitySettings : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 47;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "QualitySettings";
    static constexpr bool kIsAbstract = false;
    static constexpr const char* kPreferenceKey = "KestoGraphicsQuality";
    // The index of "Good" among the default levels, and the level a fresh manager uses.
    static constexpr int32_t kGoodLevel = 3;

    QualitySettings(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    // The six default levels, current level "Good".
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void ApplySettings();
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)]; }
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    void SetCurrentIndexForLoading(int32_t index) { m_CurrentQuality = index; }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    std::vector<QualitySetting>& GetLevels() { return m_QualitySettings; }
    int32_t GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int32_t level) { m_StrippedMaximumLODLevel = level; }

    // The six levels from "Fastest" to "Fantastic".
    static std::vector<QualitySetting> DefaultLevels();

private:
    void ClampCurrentLevel();

    std::vector<QualitySetting> m_QualitySettings;
    int32_t m_StrippedMaximumLODLevel = 0;
    int32_t m_CurrentQuality = 0;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsIfExists();
