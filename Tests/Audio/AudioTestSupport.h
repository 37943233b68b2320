#pragma once

#include "Kits/AudioKit/OutputBackend.h"
#include "Kits/AudioKit/System.h"
#include "Modules/Audio/AudioManager.h"
#include "Platform/iOS/WWW.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Drivers the test chooses; a started device is never pulled by anyone but the test.
class TestOutputBackend final : public AudioKit::OutputBackend
{
public:
    std::vector<int> speakerModes;

    int DriverCount() override { return static_cast<int>(speakerModes.size()); }
    AudioKit::AudioDriver Driver(int index) override
    {
        AudioKit::AudioDriver driver;
        driver.name = "test driver " + std::to_string(index);
        driver.speakerMode = speakerModes[index];
        return driver;
    }
    AudioKit::Result Start(int, int, int, unsigned, AudioKit::System*) override { return AudioKit::kOK; }
    void Stop() override {}
};

// A web request whose bytes and progress the test sets.
class TestWWW final : public WWW
{
public:
    explicit TestWWW(std::string url) : WWW(false, 0, 0), m_Url(std::move(url)) {}

    std::vector<uint8_t> bytes;
    float progress = 0.0f;
    bool done = false;
    int locks = 0;
    int unlocks = 0;

    const uint8_t* GetData() override { return bytes.data(); }
    const uint8_t* GetPartialData() override { return bytes.data(); }
    size_t GetSize() override { return bytes.size(); }
    size_t GetPartialSize() override { return bytes.size(); }
    double GetETA() override { return 0.0; }
    void LockPartialData() override { ++locks; }
    void UnlockPartialData() override { ++unlocks; }
    void Cancel() override {}
    float GetProgress() override { return progress; }
    float GetUploadProgress() override { return 1.0f; }
    std::string GetUrl() override { return m_Url; }
    bool IsDownloadingDone() override { return done; }
    void FinishWebStream() override {}
    int GetType() override { return 1; }
    bool IsDownloadDone() override { return done; }

private:
    std::string m_Url;
};

// An audio manager in its slot, started on the test's drivers with a clock that stands still.
class AudioManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AudioKit::SetOutputBackend(&backend);
        AudioKit::SetOutputClock([] { return 100.0; });
        backend.speakerModes = {AudioKit::kSpeakerModeStereo};
    }
    void TearDown() override
    {
        objects.DeleteAll();
        AudioKit::SetOutputBackend(nullptr);
        AudioKit::SetOutputClock(nullptr);
    }

    AudioManager& StartManager(int speakerMode = AudioKit::kSpeakerModeStereo, int dspBufferSize = 0, float volume = 1.0f)
    {
        if (manager != nullptr)
        {
            objects.Forget(manager);
            DeleteObject(manager);
        }
        manager = objects.Make<AudioManager>();
        manager->SetSpeakerMode(speakerMode);
        manager->SetDSPBufferSize(dspBufferSize);
        manager->SetVolume(volume);
        SetGlobalManager(kAudioManagerSlot, manager);
        manager->Awaken(AwakeMode::ManagerFromCode);
        return *manager;
    }

    std::vector<float> Pull(unsigned frames)
    {
        std::vector<float> mix(static_cast<size_t>(frames) * 8);
        manager->GetSystem()->readMix(mix.data(), frames);
        return mix;
    }

    TestOutputBackend backend;
    MadeObjects objects;
    AudioManager* manager = nullptr;
};
