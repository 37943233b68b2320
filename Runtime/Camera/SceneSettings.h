#pragma once

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// The per-scene settings that carry the scene's baked occlusion data. Its class owns the
// lifetime of the scene renderer registry and the LOD group registry: both are made when the
// class initialises and freed at its clean-up. A scene's settings, once awake, ask the
// registry to rebuild its static part before the next screen camera.
class SceneSettings : public LevelGameManager
{
public:
    using Base = LevelGameManager;
    static constexpr int32_t kClassID = 29;
    static constexpr int32_t kBaseClassID = 3;
    static constexpr const char* kClassName = "SceneSettings";
    static constexpr bool kIsAbstract = false;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
};
