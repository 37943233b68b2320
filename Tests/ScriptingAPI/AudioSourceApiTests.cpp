#include "Modules/Audio/AudioSource.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ScriptingObjectConversion.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Tests/Audio/AudioTestSupport.h"
#include "Tests/AudioKit/SoundFixtures.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <cmath>

namespace AudioSourceApiTests
{
namespace
{
constexpr const char* kDeprecatedDelay = "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";

// Managed audio sources over a started audio manager whose mix the test pulls.
class AudioSourceApiTest : public GameObjectApiTest
{
protected:
    void SetUp() override
    {
        GameObjectApiTest::SetUp();
        AudioKit::SetOutputBackend(&backend);
        AudioKit::SetOutputClock([] { return 100.0; });
        backend.speakerModes = {AudioKit::kSpeakerModeStereo};
        manager = objects.Make<AudioManager>();
        SetGlobalManager(kAudioManagerSlot, manager);
        manager->Awaken(AwakeMode::ManagerFromCode);
        ASSERT_TRUE(manager->IsSystemStarted());
        clip = objects.Make<::AudioClip>();
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(SoundFixtures::Ramp(4800), 48000, 1);
        ASSERT_TRUE(clip->SetData(wav.data(), wav.size(), true, false, ::AudioClip::kDecompressOnLoad, 0, 0));
        managedClip = static_cast<KestoEngine::AudioClip*>(GetOrCreateScriptingWrapperForInstanceID(clip->GetInstanceID()));
        ASSERT_NE(managedClip, nullptr);
    }
    void TearDown() override
    {
        GameObjectApiTest::TearDown();
        SetGlobalManager(kAudioManagerSlot, nullptr);
        objects.DeleteAll();
        AudioKit::SetOutputBackend(nullptr);
        AudioKit::SetOutputClock(nullptr);
    }

    KestoEngine::AudioSource* NewSource(::AudioSource*& native)
    {
        KestoEngine::GameObject* gameObject = NewGameObject("Speaker");
        KestoEngine::AudioSource* source = gameObject->AddComponent<KestoEngine::AudioSource>();
        native = ScriptingObjectTo<::AudioSource>(source);
        return source;
    }

    uint64_t ScheduledDelay(::AudioSource& source)
    {
        manager->Update();
        if (!source.HasScheduledStart())
            return 0;
        unsigned high = 0;
        unsigned low = 0;
        source.GetMainChannel()->getDelay(AudioKit::kDelayTypeDSPClockStart, &high, &low);
        return ((uint64_t(high) << 32) | low) - manager->GetDSPClock();
    }

    TestOutputBackend backend;
    MadeObjects objects;
    AudioManager* manager = nullptr;
    ::AudioClip* clip = nullptr;
    KestoEngine::AudioClip* managedClip = nullptr;
};

bool Logged(const LoggedMessages& log, const char* text, int instanceID)
{
    for (const LoggedMessage& message : log.All())
        if (message.message == text && message.instanceID == instanceID)
            return true;
    return false;
}
} // namespace

TEST_F(AudioSourceApiTest, ScriptsPlayDelayAndStopThroughTheEngineSource)
{
    ::AudioSource* native = nullptr;
    KestoEngine::AudioSource* source = NewSource(native);
    ASSERT_NE(native, nullptr);
    source->set_clip(managedClip);
    {
        LoggedMessages log;
        source->Play(22050);
        EXPECT_TRUE(Logged(log, kDeprecatedDelay, native->GetInstanceID()));
    }
    // 22,050 samples at 44,100 per second are half a second at the mixer's 48,000.
    EXPECT_EQ(ScheduledDelay(*native), 24000u);
    EXPECT_TRUE(source->get_isPlaying());

    {
        LoggedMessages log;
        source->Play();
        EXPECT_FALSE(Logged(log, kDeprecatedDelay, native->GetInstanceID()));
    }
    EXPECT_EQ(ScheduledDelay(*native), 0u);
    source->PlayDelayed(-2.0f);
    EXPECT_EQ(ScheduledDelay(*native), 0u);
    EXPECT_FALSE(native->HasScheduledStart());
    source->PlayDelayed(0.25f);
    EXPECT_EQ(ScheduledDelay(*native), 12000u);
    // Delays past what the mixer clock counts wait near its end; NaN is no delay.
    source->PlayDelayed(1.0e30f);
    EXPECT_EQ(ScheduledDelay(*native), 9000000000000000000u);
    source->Play(~uint64_t(0));
    EXPECT_EQ(ScheduledDelay(*native), 9000000000000000000u);
    source->PlayDelayed(std::nanf(""));
    EXPECT_EQ(ScheduledDelay(*native), 0u);

    // The same clip again leaves the source playing.
    source->set_clip(managedClip);
    EXPECT_TRUE(source->get_isPlaying());
    source->set_volume(1.5f);
    EXPECT_EQ(source->get_volume(), 1.0f);
    source->set_volume(-1.0f);
    EXPECT_EQ(source->get_volume(), 0.0f);
    source->set_mute(true);
    EXPECT_TRUE(native->GetMute());

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(native->GetOneShots().empty());
    source->PlayOneShot(managedClip, 0.5f);
    EXPECT_EQ(native->GetOneShots().size(), 1u);
    source->Stop();
    EXPECT_FALSE(source->get_isPlaying());
    EXPECT_TRUE(native->GetOneShots().empty());
    source->set_clip(nullptr);
    EXPECT_EQ(native->GetClip(), nullptr);
}

TEST_F(AudioSourceApiTest, AMissingSourceRaisesAfterTheDeprecationWarning)
{
    ::AudioSource* native = nullptr;
    KestoEngine::AudioSource* source = NewSource(native);
    DestroyObjectChecked(native, true);
    LoggedMessages log;
    const RaisedException raised = CatchRaise([&] { source->Play(44100); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "");
    EXPECT_TRUE(Logged(log, kDeprecatedDelay, 0));
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { source->get_volume(); }, [&] { source->set_volume(1.0f); }, [&] { source->set_clip(nullptr); },
             [&] { source->set_mute(true); }, [&] { source->PlayDelayed(1.0f); }, [&] { source->Stop(); },
             [&] { source->get_isPlaying(); }, [&] { source->PlayOneShot(managedClip); }})
        EXPECT_EQ(CatchRaise(call).className, "System.NullReferenceException");
}
} // namespace AudioSourceApiTests
