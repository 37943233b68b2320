#pragma once

#include "Runtime/Camera/ReferencedClassNames.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Gfx/TextureID.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class LightProbes;
class LoadAwakeQueue;

// One lightmap: its first and second texture, and a third that is not stored (zero after
// loading; appended entries bring whatever they hold).
struct LightmapData
{
    PPtr<Texture2DClassName> m_Lightmap;
    PPtr<Texture2DClassName> m_IndirectLightmap;
    PPtr<Texture2DClassName> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

// The device textures of one lightmap; 0 where a reference is empty or does not resolve.
struct LightmapTextureIDs
{
    TextureID textures[3] = {0, 0, 0};
};

// The scene's baked lighting: the lightmaps renderers select by their lightmap index, the
// lightmaps mode and the scene's light probes. The texture cache holds the lightmaps' device
// textures for the per-object binding and is rebuilt on every awakening and append.
class LightmapSettings : public LevelGameManager
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 157;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "LightmapSettings";
    static constexpr bool kIsAbstract = false;
    // Renderer indices 254 and 255 have meanings of their own.
    static constexpr int32_t kMaxLightmaps = 254;

    enum LightmapsMode : int32_t
    {
        kSingleLightmaps = 0,
        kDualLightmaps = 1,
        kDirectionalLightmaps = 2,
        kRNM = 3,
    };

    using LightmapList = std::vector<LightmapData, LabelledStlAllocator<LightmapData, kMemRenderer>>;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The light probes object, or null (resolved, loading when needed).
    LightProbes* GetLightProbes() const;
    PPtr<LightProbesClassName> GetLightProbesReference() const { return m_LightProbes; }
    void SetLightProbesReference(PPtr<LightProbesClassName> probes) { m_LightProbes = probes; }
    bool IsDualLightmapsInForward() const
    {
        return m_LightmapsMode == kDualLightmaps && m_UseDualLightmapsInForward;
    }
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    bool GetUseDualLightmapsInForward() const { return m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    int32_t GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int32_t space) { m_BakedColorSpace = space; }

    const LightmapList& GetLightmaps() const { return m_Lightmaps; }
    // Replaces the list and rebuilds the cache.
    void SetLightmaps(const LightmapList& lightmaps);
    const DynamicArray<LightmapTextureIDs>& GetTextureCache() const { return m_TextureCache; }
    int32_t GetTextureCacheCount() const { return static_cast<int32_t>(m_TextureCache.size()); }
    void RebuildTextureCache();
    // Adds lightmaps behind the current ones, at most up to 254 in all (the excess is refused
    // with an error), and rebuilds the cache.
    void AppendLightmaps(const LightmapData* lightmaps, size_t count);

    // "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"; a mode outside them
    // (from a damaged file) is "Unknown".
    static const char* GetModeName(int32_t mode);

private:
    DynamicArray<LightmapTextureIDs> m_TextureCache{kMemRenderer};
    PPtr<LightProbesClassName> m_LightProbes;
    LightmapList m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmaps;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

// The scene's settings in the manager table, or null.
LightmapSettings* GetLightmapSettingsIfExists();

// An additive level load brought its own lightmap settings: its lightmaps join the current
// ones (a different mode is warned about and the current one stays) and the loaded renderers'
// lightmap indices move up by the current count. Without current settings nothing changes.
void MergeLoadedLightmapSettings(LoadAwakeQueue& queue, Object& loadedLightmapSettings);
