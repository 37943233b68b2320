#pragma once

#include "Kits/AudioKit/Decoder.h"
#include "Kits/AudioKit/KitMemory.h"

#include <memory>

// A sound the system created: fully decoded samples, encoded bytes decoded by each channel
// that plays them (compressed sample), or one decoder read as it plays (stream, one channel at
// a time).
namespace AudioKit
{
class Sound
{
public:
    Result release();
    Result setMode(Mode mode);
    Result getMode(Mode* mode);
    Result getFormat(int* type, int* format, int* channels, int* bits);
    Result getDefaults(float* frequency, float* volume, float* pan, int* priority);
    Result setDefaults(float frequency, float volume, float pan, int priority);
    Result getLength(unsigned* length, unsigned timeUnit);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getSystemObject(System** system);

private:
    friend class System;
    friend class Channel;
    explicit Sound(System* system) : m_System(system) {}

    bool IsStream() const { return (m_CreateMode & kModeCreateStream) != 0; }
    bool Loops() const { return (m_Mode & kModeLoopNormal) != 0 && (m_Mode & kModeLoopOff) == 0; }
    // A fresh decoder over the encoded bytes (compressed samples).
    Result OpenDecoderOverBytes(std::unique_ptr<Decoder>& decoder) const;

    System* m_System;
    Mode m_Mode = 0;
    Mode m_CreateMode = 0;
    DecodedFormat m_Format;
    bool m_IsDecoded = false;
    KitBuffer<float> m_Samples{kMemorySample};
    KitBuffer<uint8_t> m_Encoded{kMemorySample};
    // Encoded bytes the caller keeps (memory in place), else m_Encoded's.
    const uint8_t* m_EncodedBytes = nullptr;
    size_t m_EncodedSize = 0;
    CreateSoundExInfo m_RawInfo;
    std::unique_ptr<Decoder> m_Stream;
    // The voice a stream plays on, -1 for none.
    int m_StreamVoice = -1;
    float m_DefaultFrequency = 0.0f;
    float m_DefaultVolume = 1.0f;
    float m_DefaultPan = 0.0f;
    int m_DefaultPriority = 128;
    void* m_UserData = nullptr;
};
} // namespace AudioKit
