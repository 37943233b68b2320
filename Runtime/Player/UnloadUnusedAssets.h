#pragma once

#include "Runtime/Player/PreloadManagerOperation.h"

#include <cstdint>

// The collection of unused assets: marks everything reachable from the root objects, the
// global managers and the managed heap, deletes the rest and closes serialized files that
// no longer back anything. Main thread only.

// Which ID-to-entry mapping the marking uses. Automatic picks the direct table when every
// positive candidate ID is at most kUnloadDirectTableMaxInstanceID; the others force one
// path (both give the same result).
enum class UnloadObjectMapping
{
    Automatic,
    HashMapOnly,
};

constexpr int32_t kUnloadDirectTableMaxInstanceID = 63999;

// What one collection did, for callers that report or test it.
struct UnloadUnusedAssetsResult
{
    int32_t objectsBefore = 0;
    int32_t objectsAfter = 0;
    int32_t deleted = 0;
    bool usedDirectTable = false;
    bool loadedWhileMarking = false;
};

UnloadUnusedAssetsResult UnloadUnusedAssets(bool scanManagedHeap,
                                            UnloadObjectMapping mapping = UnloadObjectMapping::Automatic);

// Queued by Resources.UnloadUnusedAssets: does its work in the main-thread step.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }
    bool MustCompleteNextFrame() const override { return false; }
    bool GetAllowSceneActivation() const override { return true; }
};

// With one reference for the caller; queued on the preload manager.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation();

// Makes level activation start a collection after a single (non-additive) load.
void InstallUnloadUnusedAssetsHook();
