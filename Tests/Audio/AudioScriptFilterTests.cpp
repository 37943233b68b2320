// Scripts with OnAudioFilterRead in the sound path: the block each call receives and on which
// thread, what a doubling script does to the mix, a throwing or disabled script, a script played
// as the sound of a source without a clip, and a script destroyed while the mixer runs it; and
// clips whose samples a script's reader callback makes.
#include "Kits/Lintra/LintraException.h"
#include "Modules/Audio/AudioCustomFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Audio/AudioSourceTestSupport.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <atomic>
#include <thread>

namespace scriptfilters
{
// Multiplies every sample by its gain, or writes a constant when one is set.
struct GainFilter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GainFilter, KestoEngine::MonoBehaviour)
    static std::atomic<int> s_Calls;
    static std::atomic<int> s_Length;
    static std::atomic<int> s_Channels;
    static std::atomic<bool> s_OnMainThread;
    static float s_Gain;
    static float s_Constant;
    static bool s_Throw;
    // Holds the call until released, then marks it finished.
    static std::atomic<bool> s_Hold;
    static std::atomic<bool> s_Entered;
    static std::atomic<bool> s_Finished;
    static std::thread::id s_MainThread;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAudioFilterRead, lintra::ArrayOf<float>* data, int32_t channels)
};
std::atomic<int> GainFilter::s_Calls{0};
std::atomic<int> GainFilter::s_Length{0};
std::atomic<int> GainFilter::s_Channels{0};
std::atomic<bool> GainFilter::s_OnMainThread{false};
float GainFilter::s_Gain = 2.0f;
float GainFilter::s_Constant = 0.0f;
bool GainFilter::s_Throw = false;
std::atomic<bool> GainFilter::s_Hold{false};
std::atomic<bool> GainFilter::s_Entered{false};
std::atomic<bool> GainFilter::s_Finished{false};
std::thread::id GainFilter::s_MainThread;

void GainFilter::OnAudioFilterRead(lintra::ArrayOf<float>* data, int32_t channels)
{
    ++s_Calls;
    s_Length = static_cast<int>(data->Length());
    s_Channels = channels;
    s_OnMainThread = std::this_thread::get_id() == s_MainThread;
    s_Entered = true;
    bool held = false;
    while (s_Hold)
    {
        held = true;
        std::this_thread::yield();
    }
    // A held call stays a while after its release, so that a release of the unit that did not
    // wait for it would be seen.
    for (int i = 0; held && i < 2000; ++i)
        std::this_thread::yield();
    if (s_Throw)
        lintra::Raise(lintra::ExceptionKind::Argument, "filter failed");
    for (int i = 0; i < static_cast<int>(data->Length()); ++i)
        data->Elements()[i] = s_Constant != 0.0f ? s_Constant : data->Elements()[i] * s_Gain;
    s_Finished = true;
}

// clang-format off
LINTRA_CLASS(GainFilter, "Assembly-CSharp.dll", "", "AudioTestGainFilter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on
} // namespace scriptfilters

namespace
{
using namespace AudioKit;
using scriptfilters::GainFilter;

constexpr unsigned kBlock = 1024;

class AudioScriptFilterTest : public AudioSourceTest
{
protected:
    void SetUp() override
    {
        AudioSourceTest::SetUp();
        EnsureScriptManagerOverTestAssemblies();
        GainFilter::s_Calls = 0;
        GainFilter::s_Gain = 2.0f;
        GainFilter::s_Constant = 0.0f;
        GainFilter::s_Throw = false;
        GainFilter::s_Hold = false;
        GainFilter::s_Entered = false;
        GainFilter::s_Finished = false;
        GainFilter::s_MainThread = std::this_thread::get_id();
    }

    MonoBehaviour& AddFilterScript(GameObject& gameObject)
    {
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", "AudioTestGainFilter");
        EXPECT_NE(klass, nullptr);
        MonoScript* script = FindScriptForClass(klass);
        if (script == nullptr)
        {
            script = CreateMonoScriptForClass(klass);
            objects.Adopt(script);
        }
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentByName(gameObject, "MonoBehaviour", nullptr));
        EXPECT_NE(behaviour, nullptr);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return *behaviour;
    }

    // Mixes on a thread of its own, as the device's thread does.
    std::vector<float> PullOnMixerThread(unsigned frames)
    {
        std::vector<float> mix;
        std::thread mixer([&] { mix = Pull(frames); });
        mixer.join();
        return mix;
    }

    // A playing source of a constant 0.25 (mono, 2D).
    AudioSource& PlayConstant(const char* name)
    {
        AudioClip& clip = MakeClip(std::vector<int16_t>(48000, 8192), false);
        AudioSource& source = MakeSource(Vector3f::zero, name);
        source.SetClip(&clip);
        return source;
    }
};

float Left(const std::vector<float>& mix, unsigned frame)
{
    return mix[frame * 2];
}
} // namespace

TEST_F(AudioScriptFilterTest, AScriptFilterGetsEachBlockOnTheMixerThreadAndItsOutputIsTheMix)
{
    StartManager();
    AudioSource& source = PlayConstant("Doubled");
    MonoBehaviour& script = AddFilterScript(*source.GetGameObject());
    DSP* unit = static_cast<DSP*>(script.GetAudioFilterDSP());
    ASSERT_NE(unit, nullptr);
    bool bypass = true;
    unit->getBypass(&bypass);
    EXPECT_FALSE(bypass);

    source.Play();
    ChannelGroup* wet = source.GetWetGroup();
    DSP* placed = nullptr;
    ASSERT_EQ(wet->getDSP(0, &placed), kOK);
    EXPECT_EQ(placed, unit);
    manager->Update();
    const std::vector<float> doubled = PullOnMixerThread(kBlock);
    EXPECT_EQ(GainFilter::s_Calls, 1);
    EXPECT_EQ(GainFilter::s_Length, static_cast<int>(kBlock * 2));
    EXPECT_EQ(GainFilter::s_Channels, 2);
    EXPECT_FALSE(GainFilter::s_OnMainThread);
    EXPECT_NEAR(Left(doubled, 100), 0.5f, 0.001f);

    // Disabled, the script's unit is bypassed and the mix is the clip's own.
    script.SetEnabled(false);
    unit->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    const std::vector<float> plain = PullOnMixerThread(kBlock);
    EXPECT_EQ(GainFilter::s_Calls, 1);
    EXPECT_NEAR(Left(plain, 100), 0.25f, 0.001f);
    script.SetEnabled(true);

    // A throwing script is logged for every block and the block passes as it came.
    GainFilter::s_Throw = true;
    ConsoleCapture console;
    const std::vector<float> thrown = PullOnMixerThread(3 * kBlock);
    EXPECT_EQ(GainFilter::s_Calls, 4);
    int logged = 0;
    for (const ConsoleCapture::Print& print : console.Prints())
        logged += print.text.find("filter failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(logged, 3);
    EXPECT_NEAR(Left(thrown, 100), 0.25f, 0.001f);
    EXPECT_NEAR(Left(thrown, 2 * kBlock + 100), 0.25f, 0.001f);
}

TEST_F(AudioScriptFilterTest, ASourceWithoutAClipPlaysItsFirstScriptFilter)
{
    StartManager();
    AudioSource& source = MakeSource(Vector3f::zero, "Generator");
    MonoBehaviour& script = AddFilterScript(*source.GetGameObject());
    DSP* unit = static_cast<DSP*>(script.GetAudioFilterDSP());
    AudioCustomFilter* filter = FindCustomFilterOfUnit(unit);
    ASSERT_NE(filter, nullptr);
    GainFilter::s_Constant = 0.125f;
    source.Play();
    ASSERT_NE(source.GetMainChannel(), nullptr);
    EXPECT_EQ(filter->GetOwnerSource(), &source);
    manager->Update();
    const std::vector<float> mix = PullOnMixerThread(kBlock);
    EXPECT_NEAR(Left(mix, 10), 0.125f, 0.001f);
    EXPECT_NEAR(mix[10 * 2 + 1], 0.125f, 0.001f);

    source.Stop(true);
    EXPECT_EQ(filter->GetOwnerSource(), nullptr);
    EXPECT_EQ(source.GetMainChannel(), nullptr);
    const std::vector<float> after = PullOnMixerThread(kBlock);
    EXPECT_FLOAT_EQ(Left(after, 10), 0.0f);

    // A built-in filter first: nothing to play, and the warning says why.
    AudioSource& other = MakeSource(Vector3f::zero, "Echoing");
    AddComponentByName(*other.GetGameObject(), "AudioEchoFilter", nullptr);
    ConsoleCapture console;
    other.Play();
    EXPECT_EQ(other.GetMainChannel(), nullptr);
    EXPECT_TRUE(console.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                                 "audiosource (Echoing)."));
}

TEST_F(AudioScriptFilterTest, DestroyingAScriptWaitsForItsRunningBlock)
{
    StartManager();
    AudioSource& source = PlayConstant("Held");
    MonoBehaviour& script = AddFilterScript(*source.GetGameObject());
    source.Play();
    manager->Update();
    GainFilter::s_Hold = true;
    std::thread mixer([&] { Pull(kBlock); });
    while (!GainFilter::s_Entered)
        std::this_thread::yield();
    // The mixer sits inside the script; the release below can only go through once it is out.
    GainFilter::s_Hold = false;
    DestroyObjectChecked(&script, true);
    EXPECT_TRUE(GainFilter::s_Finished);
    mixer.join();
    const int calls = GainFilter::s_Calls;
    Pull(kBlock);
    EXPECT_EQ(GainFilter::s_Calls, calls);
}

namespace
{
struct ReaderRecord
{
    std::atomic<int> calls{0};
    std::atomic<int> lastLength{0};
    std::atomic<bool> onMainThread{false};
    std::atomic<int> position{-1};
};
ReaderRecord s_Reader;
std::thread::id s_ReaderMainThread;
} // namespace

TEST_F(AudioScriptFilterTest, AScriptFedClipGetsItsSamplesFromTheReaderCallback)
{
    StartManager();
    s_Reader.calls = 0;
    s_Reader.position = -1;
    s_ReaderMainThread = std::this_thread::get_id();
    AudioClip* clip = objects.Make<AudioClip>();
    clip->SetName("Generated");
    ASSERT_TRUE(clip->InitScriptFedSound(48000, 2, 48000, false, true));
    auto* managed = static_cast<KestoEngine::AudioClip*>(CreateOrGetScriptingWrapper(clip));
    ASSERT_NE(managed, nullptr);

    // Without a reader the hook leaves the array as it was made: silence.
    const AudioKit::CreateSoundExInfo info = clip->GetCreationInfo();
    ASSERT_NE(info.pcmreadcallback, nullptr);
    std::vector<float> direct(1024, 1.0f);
    EXPECT_EQ(info.pcmreadcallback(clip->GetMainSound(), direct.data(), 4096), kOK);
    EXPECT_EQ(direct, std::vector<float>(1024, 0.0f));

    managed->m_PCMReaderCallback = ::System::DelegateFromLambda<KestoEngine::AudioClip::PCMReaderCallback>(
        [](lintra::ArrayOf<float>* data) {
            ++s_Reader.calls;
            s_Reader.lastLength = static_cast<int>(data->Length());
            s_Reader.onMainThread = std::this_thread::get_id() == s_ReaderMainThread;
            for (int i = 0; i < static_cast<int>(data->Length()); ++i)
                data->Elements()[i] = (i & 1) == 0 ? 0.25f : -0.25f;
        });
    managed->m_PCMSetPositionCallback = ::System::DelegateFromLambda<KestoEngine::AudioClip::PCMSetPositionCallback>(
        [](int32_t position) { s_Reader.position = position; });
    // A read of 4096 bytes is an array of 1024 floats.
    EXPECT_EQ(info.pcmreadcallback(clip->GetMainSound(), direct.data(), 4096), kOK);
    EXPECT_EQ(s_Reader.lastLength, 1024);
    EXPECT_FLOAT_EQ(direct[0], 0.25f);
    EXPECT_FLOAT_EQ(direct[1], -0.25f);

    // Played, the stream reads on the mixer's thread, and the mix is the script's samples.
    AudioSource& source = MakeSource(Vector3f::zero, "Fed");
    source.SetClip(clip);
    source.Play();
    EXPECT_EQ(s_Reader.position, 0);
    manager->Update();
    const int before = s_Reader.calls;
    const std::vector<float> mix = PullOnMixerThread(kBlock);
    EXPECT_GT(s_Reader.calls, before);
    EXPECT_FALSE(s_Reader.onMainThread);
    EXPECT_EQ(s_Reader.lastLength % 2, 0);
    EXPECT_NEAR(Left(mix, 100), 0.25f, 1e-4f);
    EXPECT_NEAR(mix[100 * 2 + 1], -0.25f, 1e-4f);
    source.Stop(true);
}
