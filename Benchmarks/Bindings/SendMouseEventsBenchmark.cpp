// The mouse messages' frame: four screen cameras with GUI layers under the pointer, an element
// hit through their layers and an object hit by the 3D query, so that every frame sends hover
// messages. A frame must allocate nothing once the camera list exists: "managed_bytes" (the
// collector's allocations) and "engine_allocations" (the engine allocators', through the
// allocation observer) are both 0.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Input/SendMouseEvents.h"

#include <benchmark/benchmark.h>
#include <gc.h>

namespace
{
KestoEngine::GameObject* s_Hit3D = nullptr;
uint64_t s_EngineAllocations = 0;

void CountAllocation(size_t, MemoryLabel)
{
    ++s_EngineAllocations;
}

bool AnswerTheTarget(const KestoEngine::Ray&, float, int32_t, KestoEngine::MouseRayHit& hit)
{
    hit.collider = s_Hit3D;
    hit.rigidbody = nullptr;
    return true;
}

bool MakeScene()
{
    static const bool s_Made = [] {
        StartBenchScriptEngine({"KestoEngine.dll"});
        CreateCameraRegistry();
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 640.0f, 480.0f));
        auto* input = static_cast<InputManager*>(ClassRegistry::CreateObject(InputManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kInputManagerSlot, input);
        input->mousePosition = Vector2f(320.0f, 240.0f);

        for (int i = 0; i < 4; ++i)
        {
            GameObject* cameraObject = CreateGameObjectWithComponents("Camera", "Transform", "Camera", "GUILayer", nullptr);
            auto* camera = static_cast<Camera*>(cameraObject->FindComponentExact(Camera::kClassID));
            camera->SetDepth(static_cast<float>(i));
            camera->SetClearFlags(i == 0 ? 2 : 3);
        }
        GameObject* element = CreateGameObjectWithComponents("Element", "Transform", "GUITexture", nullptr);
        element->GetTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0.0f));
        element->GetTransform()->SetLocalScale(Vector3f(0.5f, 0.5f, 1.0f));
        GameObject* target = CreateGameObjectWithComponents("Target", "Transform", nullptr);
        // The native object keeps its wrapper alive.
        s_Hit3D = static_cast<KestoEngine::GameObject*>(CreateOrGetScriptingWrapper(target));
        KestoEngine::SetMouseRayQuery3D(&AnswerTheTarget);
        return true;
    }();
    return s_Made;
}

void BM_SendMouseEventsFourCameras(benchmark::State& state)
{
    MakeScene();
    // The first frames make the camera list and the message names.
    KestoEngine::SendMouseEvents::DoSendMouseEvents(0, 1);
    KestoEngine::SendMouseEvents::DoSendMouseEvents(0, 1);
    const size_t managedBefore = GC_get_total_bytes();
    s_EngineAllocations = 0;
    SetAllocationObserver(&CountAllocation);
    for (auto _ : state)
        KestoEngine::SendMouseEvents::DoSendMouseEvents(0, 1);
    SetAllocationObserver(nullptr);
    state.counters["managed_bytes"] = static_cast<double>(GC_get_total_bytes() - managedBefore);
    state.counters["engine_allocations"] = static_cast<double>(s_EngineAllocations);
}
BENCHMARK(BM_SendMouseEventsFourCameras)->Unit(benchmark::kMicrosecond);
} // namespace
