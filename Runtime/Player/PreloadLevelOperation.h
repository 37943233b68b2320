#pragma once

#include "Runtime/Objects/LoadAwakeQueue.h"
#include "Runtime/Player/PreloadManagerOperation.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// How a loaded level joins the running game.
enum class LevelLoadMode : int32_t
{
    Single = 0,
    Additive = 1,
    FirstScene = 2,
    // The same steps as Additive.
    AdditiveAlternate = 5,
};

// A level load: on the loading thread the level's preload list, its shared-assets file and
// then its own objects (with fresh instance IDs, into the operation's awake queue); on the
// main thread the activation its mode asks for.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    // Progress while reading; 1.0 only once the level is active.
    static constexpr float kReadProgress = 0.9f;

    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int32_t levelIndex,
                          LevelLoadMode mode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(std::memory_order_acquire); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow, std::memory_order_release); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

    const std::vector<int32_t>& GetPreloadAssets() const { return m_PreloadAssets; }
    int32_t GetLevelIndex() const { return m_LevelIndex; }
    LevelLoadMode GetMode() const { return m_Mode; }

private:
    // The level objects to read, in file order: never the file's global managers, and for an
    // additive load no level manager but the lightmap settings.
    void SelectLevelObjects(std::vector<int32_t>& localIDs);
    void ReadPreloadList();

    std::atomic<bool> m_AllowSceneActivation{true};
    std::vector<int32_t> m_PreloadAssets;
    int32_t m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    LevelLoadMode m_Mode;
    bool m_MustCompleteNextFrame;
    LoadAwakeQueue m_AwakeQueue;
};

// Creates the operation and queues it; the caller owns the returned reference.
PreloadLevelOperation* CreateLevelLoadOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                                int32_t levelIndex, LevelLoadMode mode, bool mustCompleteNextFrame);
// The scripts' level load by name (index -1) or index; null, with the error logged, when the
// level has no file in the build.
PreloadLevelOperation* LoadLevelForScripts(const std::string& levelName, int32_t levelIndex, bool additive,
                                           bool mustCompleteNextFrame);
// The first scene at start-up: "mainData" with "sharedassets0.assets", loaded and activated
// before this returns; game time restarts.
void LoadFirstScene();
