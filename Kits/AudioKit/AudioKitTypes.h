#pragma once

#include <cstdint>

// The numbers the engine composes and tests when it talks to the audio kit: result codes, open
// modes, sound types and formats, output and speaker modes, memory types and the sound-creation
// record. Every kit call answers a result code, 0 for success.
namespace AudioKit
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
class Reverb;

using Result = int;
constexpr Result kOK = 0;
constexpr Result kErrChannelAlloc = 9;
constexpr Result kErrFileBad = 18;
constexpr Result kErrFileCouldNotSeek = 20;
constexpr Result kErrFileEOF = 22;
constexpr Result kErrFileNotFound = 23;
constexpr Result kErrFormat = 25;
constexpr Result kErrInitialized = 33;
constexpr Result kErrInternal = 34;
constexpr Result kErrInvalidHandle = 36;
constexpr Result kErrInvalidParam = 37;
constexpr Result kErrMemory = 43;
constexpr Result kErrNotReady = 54;
constexpr Result kErrOutputInit = 60;
constexpr Result kErrUninitialized = 81;
constexpr Result kErrUnsupported = 83;
// Codes above this one have no text of their own.
constexpr Result kLastResultCode = 95;

// The text of a result code; "Unknown error." above kLastResultCode.
const char* ErrorString(Result result);

using Mode = uint32_t;
constexpr Mode kModeLoopOff = 0x1;
constexpr Mode kModeLoopNormal = 0x2;
constexpr Mode kMode2D = 0x8;
constexpr Mode kMode3D = 0x10;
constexpr Mode kModeSoftware = 0x40;
constexpr Mode kModeCreateStream = 0x80;
constexpr Mode kModeCreateSample = 0x100;
constexpr Mode kModeCreateCompressedSample = 0x200;
constexpr Mode kModeOpenUser = 0x400;
constexpr Mode kModeOpenMemory = 0x800;
constexpr Mode kModeOpenRaw = 0x1000;
constexpr Mode kModeAccurateTime = 0x4000;
constexpr Mode kModeMpegSearch = 0x8000;
constexpr Mode kModeUnicode = 0x1000000;
constexpr Mode kModeIgnoreTags = 0x2000000;
constexpr Mode kMode3DCustomRolloff = 0x4000000;
constexpr Mode kModeOpenMemoryPoint = 0x10000000;

enum SoundType : int
{
    kSoundTypeUnknown = 0,
    kSoundTypeIT = 10,
    kSoundTypeMOD = 12,
    kSoundTypeMPEG = 13,
    kSoundTypeOggVorbis = 14,
    kSoundTypeRaw = 16,
    kSoundTypeS3M = 17,
    kSoundTypeWAV = 20,
    kSoundTypeXM = 21,
    // The device's own hardware decoder; this kit has none.
    kSoundTypeAudioQueue = 24,
};

enum SoundFormat : int
{
    kSoundFormatNone = 0,
    kSoundFormatPCM8 = 1,
    kSoundFormatPCM16 = 2,
    kSoundFormatPCM24 = 3,
    kSoundFormatPCM32 = 4,
    kSoundFormatPCMFloat = 5,
};

enum TimeUnit : uint32_t
{
    kTimeUnitMS = 1,
    kTimeUnitPCM = 2,
    kTimeUnitPCMBytes = 4,
    kTimeUnitRawBytes = 8,
};

enum OutputType : int
{
    kOutputAutoDetect = 0,
    kOutputUnknown = 1,
    // Real time, heard by nobody.
    kOutputNoSound = 2,
    // Real time, written to a WAV file.
    kOutputWavWriter = 3,
    // Mixed only when the owner pulls samples (System::readMix).
    kOutputNoSoundNRT = 4,
    // The SDL audio device.
    kOutputSDL = 6,
};

enum SpeakerMode : int
{
    kSpeakerModeRaw = 0,
    kSpeakerModeMono = 1,
    kSpeakerModeStereo = 2,
    kSpeakerModeQuad = 3,
    kSpeakerModeSurround = 4,
    kSpeakerMode5Point1 = 5,
    kSpeakerMode7Point1 = 6,
    // Stereo carrying a matrix-encoded 5.1 mix.
    kSpeakerModeMatrix5Point1 = 7,
    kSpeakerModeMax = 8,
};

// Output channels of a speaker mode; 0 for a mode that does not exist.
int SpeakerModeChannels(int speakerMode);

enum MemoryType : uint32_t
{
    kMemoryNormal = 0x0,
    kMemoryStreamFile = 0x1,
    kMemoryStreamDecode = 0x2,
    kMemorySample = 0x4,
    kMemoryDSPBuffer = 0x8,
    kMemoryAll = 0xffffffff,
};

using MemoryAllocCallback = void* (*)(unsigned size, MemoryType type);
using MemoryReallocCallback = void* (*)(void* pointer, unsigned size, MemoryType type);
using MemoryFreeCallback = void (*)(void* pointer, MemoryType type);

enum SystemCallbackType : int
{
    kSystemCallbackDeviceListChanged = 0,
};
using SystemCallback = Result (*)(System* system, SystemCallbackType type, void* data1, void* data2);
// The gain of a 3D channel at a distance from the listener.
using RolloffCallback = float (*)(Channel* channel, float distance);

// File callbacks of a sound that reads through its owner; each returns a result code.
using FileOpenCallback = Result (*)(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
using FileCloseCallback = Result (*)(void* handle, void* userData);
using FileReadCallback = Result (*)(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
using FileSeekCallback = Result (*)(void* handle, unsigned position, void* userData);

// The samples of a sound its owner makes (kModeOpenUser): fill `dataLength` bytes of 32-bit
// floats, interleaved; anything but kOK ends the sound. Streams call it on the mixer's thread.
using PCMReadCallback = Result (*)(Sound* sound, void* data, unsigned dataLength);
// Such a sound's reading position moved to `position` (in PCM frames).
using PCMSetPositionCallback = Result (*)(Sound* sound, int subsound, unsigned position, unsigned timeUnit);

// The record size the kit checks, so that a caller built against another layout is refused.
constexpr int kCreateSoundExInfoSize = 216;

struct CreateSoundExInfo
{
    int cbsize = kCreateSoundExInfoSize;
    // Bytes of a sound in memory, or of the part of a file to read.
    unsigned length = 0;
    unsigned fileoffset = 0;
    int numchannels = 0;
    int defaultfrequency = 0;
    int format = kSoundFormatNone;
    // Frames a stream decodes at a time; 0 keeps the kit's.
    unsigned decodebuffersize = 0;
    int suggestedsoundtype = kSoundTypeUnknown;
    FileOpenCallback useropen = nullptr;
    FileCloseCallback userclose = nullptr;
    FileReadCallback userread = nullptr;
    FileSeekCallback userseek = nullptr;
    void* userdata = nullptr;
    // 0 any decoder, 1 software only; the kit decodes everything in software.
    int audioqueuepolicy = 0;
    // A sound of the owner's samples (kModeOpenUser): `length` bytes of 32-bit floats in
    // `numchannels` at `defaultfrequency`; `userdata` becomes the sound's user data.
    PCMReadCallback pcmreadcallback = nullptr;
    PCMSetPositionCallback pcmsetposcallback = nullptr;
};

struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

enum DelayType : int
{
    kDelayTypeEndMS = 0,
    // The channel starts when the mixer clock reaches the given tick.
    kDelayTypeDSPClockStart = 1,
};

enum ChannelIndex : int
{
    kChannelFree = -1,
    kChannelReuse = -2,
};

// Library-wide settings of the session: the debug level only records what was asked.
Result Debug_SetLevel(unsigned level);
unsigned Debug_GetLevel();
} // namespace AudioKit
