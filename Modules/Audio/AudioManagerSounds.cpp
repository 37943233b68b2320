#include "Modules/Audio/AudioManager.h"

#include "Kits/AudioKit/System.h"
#include "Modules/Audio/WebAudioStream.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <vector>

namespace
{
// The open modes under which the name is not a file path.
constexpr AudioKit::Mode kNameIsNotAPath =
    AudioKit::kModeOpenUser | AudioKit::kModeOpenMemory | AudioKit::kModeUnicode | AudioKit::kModeOpenMemoryPoint;
constexpr unsigned kWebDecodeBufferSize = 16384;
} // namespace

AudioKit::Sound* AudioManager::CreateSound(const char* nameOrData, AudioKit::Mode mode, AudioKit::CreateSoundExInfo* info,
                                           bool hardwarePreferring)
{
    if (m_System == nullptr || nameOrData == nullptr)
        return nullptr;
    std::vector<char16_t> widePath;
    if ((mode & kNameIsNotAPath) == 0)
    {
        UTF8StringToUTF16Vector(nameOrData, widePath);
        while (!widePath.empty() && widePath.back() == 0)
            widePath.pop_back();
        widePath.push_back(0);
        widePath.push_back(0);
        nameOrData = reinterpret_cast<const char*>(widePath.data());
        mode |= AudioKit::kModeUnicode;
    }
    const bool stream = (mode & AudioKit::kModeCreateStream) != 0;
    if (stream && info != nullptr)
    {
        if (info->suggestedsoundtype == AudioKit::kSoundTypeMPEG)
            info->suggestedsoundtype = AudioKit::kSoundTypeAudioQueue;
        info->audioqueuepolicy = hardwarePreferring ? 0 : 1;
    }
    AudioKit::Sound* sound = nullptr;
    AudioKit::Result result = m_System->createSound(nameOrData, mode, info, &sound);
    // The device's decoder refused: our own decoder reads MPEG.
    if (result == AudioKit::kErrFormat && stream && info != nullptr)
    {
        info->suggestedsoundtype = AudioKit::kSoundTypeMPEG;
        result = m_System->createSound(nameOrData, mode, info, &sound);
    }
    if (result != AudioKit::kOK)
    {
        m_LastErrorCode = result;
        m_LastErrorText = AudioKit::ErrorString(result);
        return nullptr;
    }
    sound->setMode(AudioKit::kModeLoopOff);
    return sound;
}

AudioKit::Sound* AudioManager::CreateSoundFromWebStream(WWW* request, bool is3D, int type, int format, int frequency,
                                                        int channels, bool stream, bool compressed)
{
    if (m_System == nullptr || request == nullptr)
        return nullptr;
    AudioKit::CreateSoundExInfo info;
    info.decodebuffersize = kWebDecodeBufferSize;
    info.suggestedsoundtype = type;
    info.defaultfrequency = frequency;
    info.format = format;
    info.numchannels = channels;
    info.useropen = &WebAudioStream::Open;
    info.userclose = &WebAudioStream::Close;
    info.userread = &WebAudioStream::Read;
    info.userseek = &WebAudioStream::Seek;
    info.userdata = request;
    AudioKit::Mode mode = AudioKit::kModeLoopNormal | AudioKit::kModeSoftware | AudioKit::kMode3DCustomRolloff |
                          (is3D ? AudioKit::kMode3D : AudioKit::kMode2D) |
                          (type == AudioKit::kSoundTypeMPEG ? AudioKit::kModeMpegSearch : AudioKit::kModeIgnoreTags) |
                          (type == AudioKit::kSoundTypeRaw ? AudioKit::kModeOpenRaw : 0);
    if (stream)
        mode |= AudioKit::kModeCreateStream;
    else
    {
        mode |= compressed ? AudioKit::kModeCreateCompressedSample : AudioKit::kModeCreateSample;
        if (type == AudioKit::kSoundTypeMPEG)
            mode |= AudioKit::kModeAccurateTime;
    }
    AudioKit::Sound* sound = nullptr;
    const AudioKit::Result result = m_System->createSound(reinterpret_cast<const char*>(request), mode, &info, &sound);
    if (result != AudioKit::kOK)
    {
        m_LastErrorCode = result;
        m_LastErrorText = AudioKit::ErrorString(result);
        return nullptr;
    }
    sound->setMode(AudioKit::kModeLoopOff);
    return sound;
}
