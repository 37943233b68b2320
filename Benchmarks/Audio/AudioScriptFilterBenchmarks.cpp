// A 1,024-frame stereo block mixed from one looping source, with and without a script filter on
// its wet group: the filter adds one managed call (OnAudioFilterRead) per block, and the
// "gc_bytes_per_block" counter shows it allocates nothing once its array exists.
#include "Benchmarks/Support/BenchScriptEngine.h"
#include "Kits/AudioKit/OutputBackend.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <vector>

namespace benchfilters
{
struct HalvingFilter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(HalvingFilter, KestoEngine::MonoBehaviour)
    static int64_t s_Calls;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAudioFilterRead, lintra::ArrayOf<float>* data, int32_t channels)
};
int64_t HalvingFilter::s_Calls = 0;

void HalvingFilter::OnAudioFilterRead(lintra::ArrayOf<float>* data, int32_t)
{
    ++s_Calls;
    float* samples = data->Elements();
    for (int i = 0; i < static_cast<int>(data->Length()); ++i)
        samples[i] *= 0.5f;
}

// clang-format off
LINTRA_CLASS(HalvingFilter, "Assembly-CSharp.dll", "", "BenchHalvingFilter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace benchfilters

namespace
{
constexpr unsigned kFrames = 1024;

// An audio manager on the no-device output whose clock stands still, one looping source and,
// when asked, a script filter on its game object.
struct FilteredSource
{
    explicit FilteredSource(bool filtered)
    {
        StartBenchScriptEngine();
        AudioKit::SetOutputClock([] { return 1.0; });
        manager = ConstructEngineObject<AudioManager>(kMemManager, ObjectCreationMode::Default);
        AssignNewInstanceID(manager);
        SetGlobalManager(kAudioManagerSlot, manager);
        manager->Awaken(AwakeMode::ManagerFromCode);
        clip = ConstructEngineObject<AudioClip>(kMemAudio, ObjectCreationMode::Default);
        AssignNewInstanceID(clip);
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(4800), 48000, 1);
        clip->SetData(wav.data(), wav.size(), false, false, AudioClip::kDecompressOnLoad, 0, 0);
        speaker = CreateGameObjectWithComponents("Speaker", "Transform", "AudioSource", nullptr);
        auto* source = static_cast<AudioSource*>(speaker->FindComponentExact(AudioSource::kClassID));
        if (filtered)
        {
            ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "BenchHalvingFilter");
            script = FindScriptForClass(klass);
            if (script == nullptr)
                script = CreateMonoScriptForClass(klass);
            auto* behaviour = static_cast<MonoBehaviour*>(AddComponentByName(*speaker, "MonoBehaviour", nullptr));
            behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
            behaviour->Awaken(AwakeMode::LoadedOnDemand);
        }
        source->SetLoop(true);
        source->SetClip(clip);
        source->Play();
        manager->Update();
        mix.resize(kFrames * 2);
    }
    ~FilteredSource()
    {
        DestroyObjectChecked(speaker, true);
        DeleteObject(clip);
        SetGlobalManager(kAudioManagerSlot, nullptr);
        DeleteObject(manager);
        AudioKit::SetOutputClock(nullptr);
    }
    void MixBlock() { manager->GetSystem()->readMix(mix.data(), kFrames); }

    AudioManager* manager = nullptr;
    AudioClip* clip = nullptr;
    GameObject* speaker = nullptr;
    MonoScript* script = nullptr;
    std::vector<float> mix;
};

void BM_MixABlock(benchmark::State& state)
{
    const bool filtered = state.range(0) != 0;
    FilteredSource scene(filtered);
    // The first block makes the filter's array.
    scene.MixBlock();
    benchfilters::HalvingFilter::s_Calls = 0;
    const size_t before = GC_get_total_bytes();
    for (auto _ : state)
    {
        scene.MixBlock();
        benchmark::DoNotOptimize(scene.mix.data());
    }
    state.counters["gc_bytes_per_block"] =
        static_cast<double>(GC_get_total_bytes() - before) / static_cast<double>(state.iterations());
    state.counters["script_calls_per_block"] =
        static_cast<double>(benchfilters::HalvingFilter::s_Calls) / static_cast<double>(state.iterations());
    state.SetLabel(filtered ? "with a script filter" : "plain");
}
BENCHMARK(BM_MixABlock)->Arg(0)->Arg(1);
} // namespace
