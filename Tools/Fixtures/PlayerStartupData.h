#pragma once
// The sample application's data: a "mainData" holding the settings managers and scene 0 (a few
// game objects with transforms), its empty "sharedassets0.assets", and a "level0" for scene 1.
// Shared by the tests and the data tool.
#include "Platform/iOS/InputManager.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The settings managers of the sample application, added to the writer at path IDs 1 to 6 (the
// other global managers far past the scene's objects);
// they must live until the writer has written.
struct SampleApplicationSettings
{
    explicit SampleApplicationSettings(SerializedFileWriter& writer)
    {
        input.SetInstanceID(-2009);
        graphics.SetInstanceID(-2011);
        player.SetInstanceID(-2001);
        build.SetInstanceID(-2003);
        quality.SetInstanceID(-2005);
        time.SetInstanceID(-2007);
        player.companyName = "Kesto";
        player.productName = "Sample";
        // Skinned meshes are skinned on the GPU where the device offers it (the 3.0 device).
        player.gpuSkinning = true;
        build.levels = {"Assets/Scenes/Sample.kesto", "Assets/Scenes/Level.kesto"};
        build.m_Version = "4.6.3f1";
        build.usesOnMouseEvents = false;
        quality.Reset();
        writer.AddObject(1, player);
        writer.AddObject(2, build);
        writer.AddObject(3, quality);
        writer.AddObject(4, time);
        writer.AddObject(5, input);
        writer.AddObject(6, graphics);
        AddOtherGlobalManagers(writer);
    }

    // Every other global manager a build holds (the script manager aside: its file writes it with
    // the scripts), in its reset state, so the start-up finds each one in the file. A manager
    // whose class cannot be made yet is left out.
    void AddOtherGlobalManagers(SerializedFileWriter& writer)
    {
        constexpr int32_t kWrittenAbove[] = {kPlayerSettingsSlot, kInputManagerSlot,   kGraphicsSettingsSlot,
                                             kTimeManagerSlot,    kBuildSettingsSlot,  kQualitySettingsSlot,
                                             kMonoManagerSlot};
        for (int32_t slot = 0; slot < kFirstLevelManagerSlot; ++slot)
        {
            const int32_t classID = ClassRegistry::FindClassIDByCString(kManagerSlotClassNames[slot]);
            if (classID == -1 || std::find(std::begin(kWrittenAbove), std::end(kWrittenAbove), slot) != std::end(kWrittenAbove))
                continue;
            // Made unregistered, as the managers above are: the writer needs only the object.
            std::unique_ptr<Object, FreeUnregistered> manager(ClassRegistry::CreateObject(classID, kOtherManagerInstanceID - 2 * slot,
                                                                        kMemManager, ObjectCreationMode::FromLoadingThread));
            if (manager == nullptr)
                continue;
            manager->Reset();
            manager->SetName(ClassRegistry::GetClassName(classID));
            writer.AddObject(kOtherManagerPathID + slot, *manager);
            if (classID == ScriptMapper::kClassID)
                AddNamedShaders(writer, static_cast<ScriptMapper&>(*manager));
            others.push_back(std::move(manager));
        }
    }

    // The shaders the build finds by name, as their text, listed in the script mapper.
    void AddNamedShaders(SerializedFileWriter& writer, ScriptMapper& mapper)
    {
        int32_t pathID = kNamedShaderPathID;
        int32_t instanceID = kNamedShaderInstanceID;
        for (const BuiltinShaderText& named : GetNamedShaderTexts())
        {
            std::unique_ptr<Object, FreeUnregistered> object(
                ClassRegistry::CreateObject(Shader::kClassID, instanceID, kMemShader, ObjectCreationMode::FromLoadingThread));
            instanceID -= 2;
            if (object == nullptr)
                continue;
            auto& shader = static_cast<Shader&>(*object);
            shader.Reset();
            shader.SetName(named.fileName);
            shader.ParseText(named.text);
            mapper.AddShader(named.fileName, &shader);
            writer.AddObject(pathID++, shader);
            others.push_back(std::move(object));
        }
    }

    // Past the path IDs of the largest scene the data tool writes.
    static constexpr int32_t kOtherManagerPathID = 1000000;
    static constexpr int32_t kOtherManagerInstanceID = -2101;
    static constexpr int32_t kNamedShaderPathID = 1000100;
    static constexpr int32_t kNamedShaderInstanceID = -9101;

    PlayerSettings player{kMemManager, ObjectCreationMode::Default};
    BuildSettings build{kMemManager, ObjectCreationMode::Default};
    QualitySettings quality{kMemManager, ObjectCreationMode::Default};
    TimeManager time{kMemManager, ObjectCreationMode::Default};
    InputManager input{kMemManager, ObjectCreationMode::Default};
    GraphicsSettings graphics{kMemManager, ObjectCreationMode::Default};
    // The registry's objects live in the engine's memory and are freed by it.
    struct FreeUnregistered
    {
        void operator()(Object* object) const { DestructAndFreeObject(object); }
    };
    std::vector<std::unique_ptr<Object, FreeUnregistered>> others;
};

inline std::vector<uint8_t> WriteSampleApplicationMainData(int32_t gameObjectCount)
{
    SerializedFileWriter writer;
    const SampleApplicationSettings settings(writer);

    std::vector<std::unique_ptr<Object>> made;
    int32_t standInID = -7001;
    for (int32_t i = 0; i < gameObjectCount; ++i)
    {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        gameObject->SetName(("Mover " + std::to_string(i)).c_str());
        gameObject->AddComponentEntry(transform.get());
        transform->Reset();
        gameObject->SetActive(true);
        for (Object* object : {static_cast<Object*>(gameObject.get()), static_cast<Object*>(transform.get())})
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        writer.AddObject(10 + 2 * i, *gameObject);
        writer.AddObject(11 + 2 * i, *transform);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
    }
    std::vector<uint8_t> bytes = writer.Write();
    // Components before their game objects, as on a stack.
    while (!made.empty())
        made.pop_back();
    return bytes;
}
