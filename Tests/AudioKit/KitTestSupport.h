#pragma once

#include "Kits/AudioKit/System.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A started system whose mix the test pulls itself (no device), and sounds made from bytes.
class KitSystemTest : public ::testing::Test
{
protected:
    static constexpr int kRate = 48000;

    void SetUp() override { Start(100); }
    void TearDown() override
    {
        if (m_System != nullptr)
            m_System->release();
    }

    void Start(int voices, int speakerMode = AudioKit::kSpeakerModeStereo)
    {
        if (m_System != nullptr)
            m_System->release();
        ASSERT_EQ(AudioKit::System_Create(&m_System), AudioKit::kOK);
        ASSERT_EQ(m_System->setOutput(AudioKit::kOutputNoSoundNRT), AudioKit::kOK);
        ASSERT_EQ(m_System->setSoftwareFormat(kRate, AudioKit::kSoundFormatPCMFloat, 0, 0, 0), AudioKit::kOK);
        ASSERT_EQ(m_System->setSpeakerMode(speakerMode), AudioKit::kOK);
        ASSERT_EQ(m_System->init(voices, 0, nullptr), AudioKit::kOK);
    }

    AudioKit::Result Create(const std::vector<uint8_t>& bytes, AudioKit::Mode mode, AudioKit::Sound** sound, int type = 0)
    {
        AudioKit::CreateSoundExInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        info.suggestedsoundtype = type;
        return m_System->createSound(reinterpret_cast<const char*>(bytes.data()), mode | AudioKit::kModeOpenMemory, &info, sound);
    }

    AudioKit::Sound* MakeSound(const std::vector<uint8_t>& bytes, AudioKit::Mode mode = AudioKit::kMode2D | AudioKit::kModeLoopOff)
    {
        AudioKit::Sound* sound = nullptr;
        EXPECT_EQ(Create(bytes, mode, &sound), AudioKit::kOK);
        return sound;
    }

    // Frames of the stereo mix.
    std::vector<float> Pull(unsigned frames, int channels = 2)
    {
        std::vector<float> mix(static_cast<size_t>(frames) * channels);
        EXPECT_EQ(m_System->readMix(mix.data(), frames), AudioKit::kOK);
        return mix;
    }

    uint64_t Clock()
    {
        unsigned high = 0;
        unsigned low = 0;
        m_System->getDSPClock(&high, &low);
        return (uint64_t(high) << 32) | low;
    }

    AudioKit::System* m_System = nullptr;
};
