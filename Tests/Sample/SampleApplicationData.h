#pragma once
// The sample application's "mainData": the settings managers, the script manager naming the
// script assemblies, the two sample scripts, and scene 0: "Mover 0" ... "Mover N-1" (a transform
// at (0, i, 0) and the Sample.Mover script) and "Input" (the Sample.InputReactor script).
// Shared by the sample tests and the data tool.
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapper.h"
#include "Tests/Player/PlayerStartupData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr const char* kSampleScriptAssembly = "Assembly-CSharp.dll";
constexpr const char* kSampleScriptNamespace = "Sample";

// Names a behaviour's script asset without the script runtime (SetScript would look for the
// class and warn that it is missing): every null reference becomes the script.
struct SampleScriptReference : GenerateIDFunctor
{
    explicit SampleScriptReference(int32_t script) : scriptID(script) {}
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override { return instanceID == 0 ? scriptID : instanceID; }
    int32_t scriptID;
};

// With execution orders, mover i runs Sample.Mover through a script asset of its own with order
// moverOrders[i].
inline std::vector<uint8_t> WriteSampleScriptsMainData(int32_t moverCount, const std::vector<int32_t>& moverOrders = {})
{
    SerializedFileWriter writer;
    const SampleApplicationSettings settings(writer);
    MonoManager scripts(kMemManager, ObjectCreationMode::Default);
    MonoScript mover(kMemBaseObject, ObjectCreationMode::Default);
    MonoScript reactor(kMemBaseObject, ObjectCreationMode::Default);
    scripts.SetInstanceID(-2013);
    mover.SetInstanceID(-2015);
    reactor.SetInstanceID(-2017);
    mover.Init(std::string(), "Mover", kSampleScriptNamespace, kSampleScriptAssembly, false);
    mover.SetName("Mover");
    reactor.Init(std::string(), "InputReactor", kSampleScriptNamespace, kSampleScriptAssembly, false);
    reactor.SetName("InputReactor");
    // The manager lists every script asset of the build, as real data does; the scripts are read
    // later than the manager's awakening, so their classes are found in the opened assemblies.
    scripts.GetAssemblyNames() = {"KestoEngine.dll", kSampleScriptAssembly};
    scripts.GetScripts() = {PPtr<MonoScript>(mover.GetInstanceID()), PPtr<MonoScript>(reactor.GetInstanceID())};
    std::vector<std::unique_ptr<MonoScript>> orderedMovers;
    int32_t scriptID = -2019;
    for (const int32_t order : moverOrders)
    {
        auto script = std::make_unique<MonoScript>(kMemBaseObject, ObjectCreationMode::Default);
        script->SetInstanceID(scriptID);
        scriptID -= 2;
        script->Init(std::string(), "Mover", kSampleScriptNamespace, kSampleScriptAssembly, false);
        script->SetName("Mover");
        script->SetExecutionOrder(order);
        scripts.GetScripts().insert(PPtr<MonoScript>(script->GetInstanceID()));
        orderedMovers.push_back(std::move(script));
    }
    writer.AddObject(7, scripts);
    writer.AddObject(8, mover);
    writer.AddObject(9, reactor);
    int32_t orderedPathID = 1000;
    for (const std::unique_ptr<MonoScript>& script : orderedMovers)
        writer.AddObject(orderedPathID++, *script);

    std::vector<std::unique_ptr<Object>> made;
    int32_t standInID = -7001;
    int32_t pathID = 10;
    auto addScripted = [&](const std::string& name, const MonoScript& script, const Vector3f& position) {
        auto gameObject = std::make_unique<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        auto transform = std::make_unique<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        auto behaviour = std::make_unique<MonoBehaviour>(kMemBaseObject, ObjectCreationMode::Default);
        // Before the behaviour joins its game object every reference it holds is null; the game
        // object's is set again when it joins.
        SampleScriptReference reference(script.GetInstanceID());
        PPtrRemapper remapper(kTransferNoFlags, true, reference);
        behaviour->VirtualTransferRemap(remapper);
        gameObject->SetName(name.c_str());
        gameObject->AddComponentEntry(transform.get());
        gameObject->AddComponentEntry(behaviour.get());
        transform->Reset();
        transform->SetLocalPosition(position);
        gameObject->SetActive(true);
        Object* const objects[] = {gameObject.get(), transform.get(), behaviour.get()};
        for (Object* object : objects)
        {
            object->SetInstanceID(standInID);
            standInID -= 2;
            object->SetPersistent(true);
        }
        for (Object* object : objects)
            writer.AddObject(pathID++, *object);
        made.push_back(std::move(gameObject));
        made.push_back(std::move(transform));
        made.push_back(std::move(behaviour));
    };
    for (int32_t i = 0; i < moverCount; ++i)
    {
        const MonoScript& script = static_cast<size_t>(i) < orderedMovers.size() ? *orderedMovers[i] : mover;
        addScripted("Mover " + std::to_string(i), script, Vector3f(0.0f, static_cast<float>(i), 0.0f));
    }
    addScripted("Input", reactor, Vector3f(0.0f, 0.0f, 0.0f));

    std::vector<uint8_t> bytes = writer.Write();
    // Components before their game objects, as on a stack.
    while (!made.empty())
        made.pop_back();
    return bytes;
}
