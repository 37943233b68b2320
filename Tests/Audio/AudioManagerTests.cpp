#include "Tests/Audio/AudioTestSupport.h"

#include "Modules/Audio/AudioModule.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tests/Support/ConsoleCapture.h"

// A namespace of its own: batched builds put this file beside others that name System.
namespace AudioManagerTests
{
using namespace AudioKit;

TEST_F(AudioManagerTest, StartUpTakesTheDriversSpeakerModeWhenItIsLower)
{
    const struct
    {
        int configured;
        std::vector<int> drivers;
        int started;
        int output;
    } cases[] = {
        {kSpeakerModeSurround, {kSpeakerModeStereo}, kSpeakerModeStereo, kOutputAutoDetect},
        {kSpeakerModeSurround, {kSpeakerMode7Point1}, kSpeakerModeSurround, kOutputAutoDetect},
        {kSpeakerMode7Point1, {kSpeakerModeStereo}, kSpeakerModeStereo, kOutputAutoDetect},
        {kSpeakerModeMatrix5Point1, {kSpeakerModeMono}, kSpeakerModeMatrix5Point1, kOutputAutoDetect},
        {kSpeakerModeStereo, {}, kSpeakerModeStereo, kOutputNoSound},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.configured);
        backend.speakerModes = row.drivers;
        ConsoleCapture console;
        AudioManager& audio = StartManager(row.configured);
        ASSERT_TRUE(audio.IsSystemStarted());
        int speakerMode = -1;
        int output = -1;
        audio.GetSystem()->getSpeakerMode(&speakerMode);
        audio.GetSystem()->getOutput(&output);
        EXPECT_EQ(speakerMode, row.started);
        EXPECT_EQ(output, row.output);
        EXPECT_EQ(audio.GetStartedSpeakerMode(), row.configured);
        // Nothing is reported, then or in later frames.
        for (int frame = 0; frame < 5; ++frame)
        {
            audio.FixedUpdate();
            audio.Update();
        }
        EXPECT_EQ(console.Text(), "");
    }
}

TEST_F(AudioManagerTest, TheBufferSizeAsksForFourBuffersOnlyWhenSet)
{
    for (const auto& [configured, expected] : {std::pair{512, 512u}, std::pair{0, 1024u}})
    {
        AudioManager& audio = StartManager(kSpeakerModeStereo, configured);
        unsigned length = 0;
        int buffers = 0;
        audio.GetSystem()->getDSPBufferSize(&length, &buffers);
        EXPECT_EQ(length, expected);
        EXPECT_EQ(buffers, 4);
    }
}

TEST_F(AudioManagerTest, TheGroupTreeHangsAsBuiltWithTheVolumeOnBothVolumeGroups)
{
    AudioManager& audio = StartManager(kSpeakerModeStereo, 0, 0.7f);
    const struct
    {
        ChannelGroup* group;
        const char* name;
        ChannelGroup* parent;
        float volume;
    } tree[] = {
        {audio.GetFXIgnoreVolumeGroup(), "FX_IgnoreVol", audio.GetMasterGroup(), 1.0f},
        {audio.GetFXUseVolumeGroup(), "FX_UseVol", audio.GetFXIgnoreVolumeGroup(), 0.7f},
        {audio.GetNoFXIgnoreVolumeGroup(), "NoFX_IgnoreVol", audio.GetMasterGroup(), 1.0f},
        {audio.GetNoFXUseVolumeGroup(), "NoFX_UseVol", audio.GetNoFXIgnoreVolumeGroup(), 0.7f},
    };
    for (const auto& node : tree)
    {
        ASSERT_NE(node.group, nullptr) << node.name;
        char name[32] = {};
        node.group->getName(name, sizeof(name));
        EXPECT_STREQ(name, node.name);
        ChannelGroup* parent = nullptr;
        node.group->getParentGroup(&parent);
        EXPECT_EQ(parent, node.parent) << node.name;
        float volume = 0.0f;
        node.group->getVolume(&volume);
        EXPECT_EQ(volume, node.volume) << node.name;
    }
    // A changed speaker mode starts everything again on the next awakening.
    audio.SetSpeakerMode(kSpeakerModeMono);
    audio.Awaken(AwakeMode::ManagerFromCode);
    EXPECT_EQ(audio.GetStartedSpeakerMode(), kSpeakerModeMono);
    ASSERT_TRUE(audio.IsSystemStarted());
    float volume = 0.0f;
    audio.GetFXUseVolumeGroup()->getVolume(&volume);
    EXPECT_EQ(volume, 0.7f);
}

TEST_F(AudioManagerTest, PausingTwiceKeepsTheFirstPausesClock)
{
    AudioManager& audio = StartManager();
    Pull(100);
    audio.SetPause(true);
    EXPECT_TRUE(audio.IsPaused());
    EXPECT_EQ(audio.GetPauseDSPClock(), 100u);
    Pull(50);
    audio.SetPause(true);
    EXPECT_EQ(audio.GetPauseDSPClock(), 100u);
    audio.SetPause(false);
    EXPECT_FALSE(audio.IsPaused());
}

TEST_F(AudioManagerTest, AFailedKitCallLogsTheMessageAndTheKitsText)
{
    AudioManager& audio = StartManager();
    ConsoleCapture console;
    EXPECT_TRUE(audio.CheckResult(kOK, "unused "));
    EXPECT_FALSE(audio.CheckResult(kErrInvalidHandle, "FMOD failed to initialize ... "));
    EXPECT_EQ(audio.GetLastErrorCode(), kErrInvalidHandle);
    EXPECT_EQ(audio.GetLastErrorText(), "An invalid object handle was used.");
    EXPECT_TRUE(console.Contains("FMOD failed to initialize ... An invalid object handle was used."));
    EXPECT_FALSE(audio.CheckResult(kLastResultCode + 1, "odd: "));
    EXPECT_TRUE(console.Contains("odd: Unknown error."));
}

TEST_F(AudioManagerTest, ADeviceChangeTakesTheFirstDriverAgain)
{
    AudioManager& audio = StartManager();
    backend.speakerModes = {kSpeakerModeStereo, kSpeakerModeStereo};
    ASSERT_EQ(audio.GetSystem()->setDriver(1), kOK);
    EXPECT_EQ(audio.GetSystem()->notifyDeviceListChanged(), kOK);
    int driver = -1;
    audio.GetSystem()->getDriver(&driver);
    EXPECT_EQ(driver, 0);
    EXPECT_EQ(AudioManager::OnDeviceListChanged(audio.GetSystem(), static_cast<SystemCallbackType>(3), nullptr, nullptr), kOK);
    backend.speakerModes.clear();
    EXPECT_EQ(audio.GetSystem()->notifyDeviceListChanged(), kOK);
}

TEST(AudioManagerMemory, KitMemoryTypesPickTheirLabels)
{
    const std::pair<uint32_t, MemoryLabel> cases[] = {
        {kMemoryStreamFile, kMemFMODStream},
        {kMemoryStreamDecode, kMemFMODStream},
        {kMemorySample, kMemFMODSample},
        {kMemoryDSPBuffer, kMemFMODExtraDSP},
        {kMemoryNormal, kMemFMOD},
        {kMemoryStreamFile | kMemorySample, kMemFMOD},
        {0x100, kMemFMOD},
    };
    for (const auto& [type, label] : cases)
        EXPECT_EQ(AudioManager::MemoryLabelForKitType(type), label) << type;
}

TEST(AudioManagerTransfer, SettingsRoundTripAndTwoPlatformsWriteTheReducedForm)
{
    AudioManager written(kMemManager, ObjectCreationMode::Default);
    written.SetVolume(0.25f);
    written.SetSpeakerMode(kSpeakerMode5Point1);
    written.SetDSPBufferSize(256);
    const std::vector<uint8_t> bytes = WriteObjectBytes(written);
    EXPECT_EQ(bytes.size(), 28u);
    AudioManager read(kMemManager, ObjectCreationMode::Default);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_EQ(read.GetVolume(), 0.25f);
    EXPECT_EQ(read.GetSpeakerMode(), kSpeakerMode5Point1);
    EXPECT_EQ(read.GetDSPBufferSize(), 256);

    for (const int32_t target : {18, 20})
    {
        BlockMemoryCacheWriter memory(kMemTempAlloc);
        BinaryWriteTransfer writer(0, target);
        writer.GetCache().InitWrite(memory);
        written.VirtualTransferWrite(writer);
        writer.GetCache().CompleteWriting();
        // Volume, rolloff scale and the bool, aligned.
        EXPECT_EQ(memory.GetFileLength(), 12u) << target;
    }
}

TEST(AudioModule, ClassRegistrationPublishesTheModuleAndFillsTheFramesAudioSlots)
{
    ASSERT_NE(GetIAudio(), nullptr);
    EXPECT_NE(dynamic_cast<AudioModule*>(GetIAudio()), nullptr);
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    EXPECT_NE(hooks.audioFixedUpdate, nullptr);
    EXPECT_NE(hooks.audioUpdate, nullptr);
    EXPECT_NE(hooks.audioSetPaused, nullptr);
    EXPECT_TRUE(GetIAudio()->IsSupportedAudioPath("music/theme.MP3"));
    EXPECT_FALSE(GetIAudio()->IsSupportedAudioPath("music/theme.ogg"));
    EXPECT_FALSE(GetIAudio()->IsSupportedAudioPath("music/theme"));
}

TEST_F(AudioManagerTest, ThePlayersPauseReachesTheManagerThroughTheModule)
{
    AudioManager& audio = StartManager();
    GetPlayerLoopHooks().audioSetPaused(true);
    EXPECT_TRUE(audio.IsPaused());
    GetPlayerLoopHooks().audioSetPaused(false);
    EXPECT_FALSE(audio.IsPaused());
}
} // namespace AudioManagerTests
