// libFuzzer driver for the audio kit's decoders: the bytes are opened as every sound type the
// kit reads (and as whatever their leading bytes show), kept compressed and streamed, and a
// little of each is mixed. A refusal is a result code; nothing may fault, hang or read outside
// the input.

#include "Kits/AudioKit/System.h"

#include <cstdlib>
#include <vector>

namespace
{
AudioKit::System* g_System = nullptr;

void PlaySome(AudioKit::Sound* sound)
{
    if (g_System->playSound(AudioKit::kChannelFree, sound, false, nullptr) != AudioKit::kOK)
        return;
    static float mix[2 * 4096];
    g_System->readMix(mix, 4096);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    AudioKit::System_Create(&g_System);
    g_System->setOutput(AudioKit::kOutputNoSoundNRT);
    g_System->init(8, 0, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<uint8_t> bytes(data, data + size);
    constexpr int kTypes[] = {AudioKit::kSoundTypeUnknown, AudioKit::kSoundTypeWAV, AudioKit::kSoundTypeOggVorbis,
                              AudioKit::kSoundTypeMPEG,    AudioKit::kSoundTypeIT,  AudioKit::kSoundTypeXM,
                              AudioKit::kSoundTypeMOD,     AudioKit::kSoundTypeS3M, AudioKit::kSoundTypeRaw};
    for (const int type : kTypes)
    {
        for (const AudioKit::Mode kind : {AudioKit::kModeCreateCompressedSample, AudioKit::kModeCreateStream})
        {
            AudioKit::CreateSoundExInfo info;
            info.length = static_cast<unsigned>(bytes.size());
            info.suggestedsoundtype = type;
            info.format = AudioKit::kSoundFormatPCM16;
            info.numchannels = 2;
            info.defaultfrequency = 22050;
            AudioKit::Sound* sound = nullptr;
            if (g_System->createSound(reinterpret_cast<const char*>(bytes.data()), kind | AudioKit::kModeOpenMemory, &info,
                                      &sound) == AudioKit::kOK)
            {
                PlaySome(sound);
                sound->release();
            }
        }
    }
    // Fully decoded only where decoding is bounded by the input's size.
    for (const int type : {AudioKit::kSoundTypeWAV, AudioKit::kSoundTypeRaw})
    {
        AudioKit::CreateSoundExInfo info;
        info.length = static_cast<unsigned>(bytes.size());
        info.suggestedsoundtype = type;
        info.format = AudioKit::kSoundFormatPCM8;
        info.numchannels = 1;
        info.defaultfrequency = 8000;
        AudioKit::Sound* sound = nullptr;
        if (g_System->createSound(reinterpret_cast<const char*>(bytes.data()), AudioKit::kModeOpenMemory, &info, &sound) ==
            AudioKit::kOK)
        {
            PlaySome(sound);
            sound->release();
        }
    }
    return 0;
}
