// The audio manager's frame over 100 playing sources with custom curves, beside the sources'
// 3D updates alone (the frame should cost within 2x of them and allocate nothing: the
// "allocations" counter counts heap calls after the first frame), and the custom rolloff
// against the curve evaluation it rests on (within 1.5x).
#include "Kits/AudioKit/OutputBackend.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <vector>

namespace
{
constexpr int kSources = 100;
std::atomic<int64_t> s_SourceAllocations{0};

void CountSourceAllocation(size_t, MemoryLabel)
{
    ++s_SourceAllocations;
}

const Keyframe kRolloffKeys[3] = {Keyframe(0.0f, 1.0f, 0.0f, -2.0f), Keyframe(0.4f, 0.3f, -1.0f, -1.0f),
                                  Keyframe(1.0f, 0.0f, -0.2f, 0.0f)};

// An audio manager on the no-device output whose clock stands still (so its frames mix
// nothing), a listener and 100 looping sources with three-key curves.
struct PlayingScene
{
    PlayingScene()
    {
        static const bool s_Initialised = [] {
            ClassRegistry::RunInitializeClassCallbacks();
            InitializeManagerClassIDs();
            return true;
        }();
        (void)s_Initialised;
        AudioKit::SetOutputClock([] { return 1.0; });
        manager = ConstructEngineObject<AudioManager>(kMemManager, ObjectCreationMode::Default);
        AssignNewInstanceID(manager);
        SetGlobalManager(kAudioManagerSlot, manager);
        manager->Awaken(AwakeMode::ManagerFromCode);
        clip = ConstructEngineObject<AudioClip>(kMemAudio, ObjectCreationMode::Default);
        AssignNewInstanceID(clip);
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(4800), 48000, 1);
        clip->SetData(wav.data(), wav.size(), true, false, AudioClip::kDecompressOnLoad, 0, 0);
        GameObject* ears = CreateGameObjectWithComponents("Ears", "Transform", "AudioListener", nullptr);
        gameObjects.push_back(ears);
        for (int i = 0; i < kSources; ++i)
        {
            GameObject* speaker = CreateGameObjectWithComponents("Speaker", "Transform", nullptr);
            gameObjects.push_back(speaker);
            speaker->GetTransform()->SetPosition(Vector3f(static_cast<float>(i % 10), 0.0f, static_cast<float>(i / 10)));
            auto* source = static_cast<AudioSource*>(AddComponentByName(*speaker, "AudioSource", nullptr));
            source->SetRolloffMode(AudioSource::kRolloffCustom);
            source->GetRolloffCurve().Assign(kRolloffKeys, kRolloffKeys + 3);
            source->GetPanLevelCurve().Assign(kRolloffKeys, kRolloffKeys + 3);
            source->GetSpreadCurve().Assign(kRolloffKeys, kRolloffKeys + 3);
            source->SetMaxDistance(20.0f);
            source->SetLoop(true);
            source->SetClip(clip);
            source->Play();
            sources.push_back(source);
        }
        manager->Update();
    }
    ~PlayingScene()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        DeleteObject(clip);
        SetGlobalManager(kAudioManagerSlot, nullptr);
        DeleteObject(manager);
        AudioKit::SetOutputClock(nullptr);
    }

    AudioManager* manager = nullptr;
    AudioClip* clip = nullptr;
    std::vector<GameObject*> gameObjects;
    std::vector<AudioSource*> sources;
};

void BM_AudioManagerFrameOverHundredSources(benchmark::State& state)
{
    PlayingScene scene;
    bool first = true;
    for (auto _ : state)
    {
        if (!first)
            SetAllocationObserver(&CountSourceAllocation);
        scene.manager->Update();
        SetAllocationObserver(nullptr);
        first = false;
    }
    state.counters["allocations"] = static_cast<double>(s_SourceAllocations.exchange(0));
    state.counters["playing"] = static_cast<double>(scene.manager->GetPlayingSources().size());
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_AudioManagerFrameOverHundredSources)->Unit(benchmark::kMicrosecond);

void BM_Update3DOfHundredSources(benchmark::State& state)
{
    PlayingScene scene;
    for (auto _ : state)
    {
        for (AudioSource* source : scene.sources)
            benchmark::DoNotOptimize(source->Update3D(source->GetMainChannel()));
    }
    state.SetItemsProcessed(state.iterations() * kSources);
}
BENCHMARK(BM_Update3DOfHundredSources)->Unit(benchmark::kMicrosecond);

constexpr int kDistances = 1024;

void BM_CustomRolloff(benchmark::State& state)
{
    AudioSource source(kMemBaseObject, ObjectCreationMode::Default);
    source.Reset();
    source.SetRolloffMode(AudioSource::kRolloffCustom);
    source.SetMaxDistance(20.0f);
    source.GetRolloffCurve().Assign(kRolloffKeys, kRolloffKeys + 3);
    for (auto _ : state)
    {
        for (int i = 0; i < kDistances; ++i)
            benchmark::DoNotOptimize(source.ComputeRolloff(i * (20.0f / kDistances)));
    }
    state.SetItemsProcessed(state.iterations() * kDistances);
}
BENCHMARK(BM_CustomRolloff);

void BM_RolloffCurveEvaluate(benchmark::State& state)
{
    AnimationCurve curve;
    curve.Assign(kRolloffKeys, kRolloffKeys + 3);
    for (auto _ : state)
    {
        for (int i = 0; i < kDistances; ++i)
            benchmark::DoNotOptimize(curve.Evaluate(i * (1.0f / kDistances)));
    }
    state.SetItemsProcessed(state.iterations() * kDistances);
}
BENCHMARK(BM_RolloffCurveEvaluate);
} // namespace
