#pragma once
// Level files written with the engine's writer: a scene of game objects with transforms, the
// level managers a scene carries, a global manager that a level load must never read, and the
// shared-assets files beside them. Shared by the tests, the loading benchmark and the data tool.
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Mono/ScriptRuntimeClasses.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Path IDs of a sample level.
enum SampleLevelPathID : int32_t
{
    kLevelRoot = 1,
    kLevelRootTransform = 2,
    kLevelChild = 3,
    kLevelChildTransform = 4,
    kLevelRenderSettings = 5,
    kLevelNavMeshSettings = 6,
    kLevelLightmapSettings = 7,
    kLevelTimeManager = 8,
    // Further flat game objects and their transforms follow in pairs.
    kLevelFirstExtra = 9,
};

constexpr int32_t kLevelNavMeshSettingsClassID = 196;

// A root game object of the given name with a child "<name> Child", the three level managers,
// a time manager, and extraPairs more root game objects ("<name> 0", ...). Objects awaken only
// when read, so nothing here is active in a hierarchy.
inline std::vector<uint8_t> WriteSampleLevel(const std::string& rootName, int32_t extraPairs = 0)
{
    std::vector<std::unique_ptr<Object>> made;
    SerializedFileWriter writer;
    int32_t standInID = -7001;
    auto add = [&](int32_t pathID, std::unique_ptr<Object> object) -> Object* {
        Object* raw = object.get();
        raw->SetInstanceID(standInID);
        standInID -= 2;
        raw->SetPersistent(true);
        made.push_back(std::move(object));
        writer.AddObject(pathID, *raw);
        return raw;
    };
    auto addPair = [&](int32_t pathID, const std::string& name, Transform* parent) -> Transform* {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName(name.c_str());
        gameObject->AddComponentEntry(transform.get());
        transform->Reset();
        if (parent != nullptr)
            transform->SetParent(parent, kDisableTransformMessages);
        gameObject->SetActive(true);
        Transform* transformPointer = transform.get();
        add(pathID, std::move(gameObject));
        add(pathID + 1, std::move(transform));
        return transformPointer;
    };

    Transform* root = addPair(kLevelRoot, rootName, nullptr);
    Transform* child = addPair(kLevelChild, rootName + " Child", root);
    add(kLevelRenderSettings, std::make_unique<RenderSettings>(kMemManager, ObjectCreationMode::Default));
    // The navigation settings as the process registered them: the module's class in the player,
    // the bare one where the module is not linked. Made by the factory alone, so that no instance
    // ID outlives them, and freed as the factory allocated them.
    struct FactoryObjectDeleter
    {
        void operator()(Object* object) const { DestructAndFreeObject(object); }
    };
    std::unique_ptr<Object, FactoryObjectDeleter> navigationSettings(
        ClassRegistry::FindClass(kLevelNavMeshSettingsClassID)->factory(kMemManager, ObjectCreationMode::Default));
    navigationSettings->SetInstanceID(standInID);
    standInID -= 2;
    navigationSettings->SetPersistent(true);
    writer.AddObject(kLevelNavMeshSettings, *navigationSettings);
    add(kLevelLightmapSettings, std::make_unique<LightmapSettings>(kMemManager, ObjectCreationMode::Default));
    add(kLevelTimeManager, std::make_unique<TimeManager>(kMemManager, ObjectCreationMode::Default));
    std::vector<Transform*> extras;
    for (int32_t i = 0; i < extraPairs; ++i)
        extras.push_back(addPair(kLevelFirstExtra + 2 * i, rootName + " " + std::to_string(i), nullptr));

    std::vector<uint8_t> bytes = writer.Write();
    // The objects must not leave links behind in each other when they go.
    child->SetParentLinkInternal(nullptr);
    root->ClearChildEntries();
    // Components before their game objects, as on a stack.
    while (!made.empty())
        made.pop_back();
    return bytes;
}

// Assets a preload list names, kept in a file of their own: text assets at path IDs 1 to count.
inline std::vector<uint8_t> WritePreloadedAssets(int32_t count)
{
    std::vector<std::unique_ptr<TextAsset>> assets;
    SerializedFileWriter writer;
    for (int32_t i = 0; i < count; ++i)
    {
        auto asset = std::make_unique<TextAsset>(kMemBaseObject, ObjectCreationMode::Default);
        asset->SetInstanceID(-8001 - 2 * i);
        asset->SetName(("Preloaded " + std::to_string(i)).c_str());
        writer.AddObject(i + 1, *asset);
        assets.push_back(std::move(asset));
    }
    return writer.Write();
}

// A shared-assets file: object 1 is a preload list naming the first assetCount objects of the
// assets file (or, with withPreloadData false, a plain text asset), object 2 a text asset.
inline std::vector<uint8_t> WriteSharedAssets(bool withPreloadData, const std::string& assetsPath, int32_t assetCount)
{
    SerializedFileWriter writer;
    PreloadData preload(kMemBaseObject, ObjectCreationMode::Default);
    TextAsset notAPreloadList(kMemBaseObject, ObjectCreationMode::Default);
    TextAsset shared(kMemBaseObject, ObjectCreationMode::Default);
    preload.SetInstanceID(-9001);
    notAPreloadList.SetInstanceID(-9003);
    shared.SetInstanceID(-9005);
    shared.SetName("Shared");
    if (withPreloadData)
    {
        for (int32_t i = 0; i < assetCount; ++i)
        {
            const int32_t standIn = -8001 - 2 * i;
            writer.AddExternalObject(standIn, assetsPath, i + 1);
            preload.m_Assets.push_back(PPtr<Object>(standIn));
        }
        writer.AddObject(1, preload);
    }
    else
    {
        notAPreloadList.SetName("Not a preload list");
        writer.AddObject(1, notAPreloadList);
    }
    writer.AddObject(2, shared);
    return writer.Write();
}
