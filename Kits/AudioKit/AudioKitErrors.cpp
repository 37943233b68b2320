#include "Kits/AudioKit/AudioKitTypes.h"

namespace AudioKit
{
namespace
{
// One text per result code, in code order.
constexpr const char* kErrorTexts[kLastResultCode + 1] = {
    "No errors.",
    "Reserved result code 1.",
    "Reserved result code 2.",
    "Reserved result code 3.",
    "Reserved result code 4.",
    "Reserved result code 5.",
    "Reserved result code 6.",
    "Reserved result code 7.",
    "Reserved result code 8.",
    "No channel could be had to play the sound.",
    "Reserved result code 10.",
    "Reserved result code 11.",
    "Reserved result code 12.",
    "Reserved result code 13.",
    "Reserved result code 14.",
    "Reserved result code 15.",
    "Reserved result code 16.",
    "The DSP unit is already in a chain.",
    "The file could not be read.",
    "Reserved result code 19.",
    "The data cannot seek to that position.",
    "Reserved result code 21.",
    "The data ended before what had to be read (truncated data?).",
    "File not found.",
    "Reserved result code 24.",
    "Unsupported file or audio format.",
    "Reserved result code 26.",
    "Reserved result code 27.",
    "Reserved result code 28.",
    "Reserved result code 29.",
    "Reserved result code 30.",
    "Reserved result code 31.",
    "Reserved result code 32.",
    "The call is not allowed once the system has been initialized.",
    "An internal error of the audio kit.",
    "Reserved result code 35.",
    "An invalid object handle was used.",
    "An invalid parameter was passed.",
    "An invalid position was passed.",
    "Reserved result code 39.",
    "Reserved result code 40.",
    "Reserved result code 41.",
    "Reserved result code 42.",
    "Not enough memory or resources.",
    "Reserved result code 44.",
    "Reserved result code 45.",
    "Reserved result code 46.",
    "Reserved result code 47.",
    "Reserved result code 48.",
    "Reserved result code 49.",
    "Reserved result code 50.",
    "Reserved result code 51.",
    "Reserved result code 52.",
    "Reserved result code 53.",
    "The data is not ready yet.",
    "Reserved result code 55.",
    "Reserved result code 56.",
    "Reserved result code 57.",
    "The output cannot play in that speaker mode.",
    "The output device could not be started.",
    "The output device could not be initialized.",
    "The output device has no drivers.",
    "Reserved result code 62.",
    "Reserved result code 63.",
    "Reserved result code 64.",
    "Reserved result code 65.",
    "Reserved result code 66.",
    "Reserved result code 67.",
    "Reserved result code 68.",
    "Reserved result code 69.",
    "Reserved result code 70.",
    "Reserved result code 71.",
    "Reserved result code 72.",
    "Reserved result code 73.",
    "Reserved result code 74.",
    "Reserved result code 75.",
    "Reserved result code 76.",
    "Reserved result code 77.",
    "Reserved result code 78.",
    "Reserved result code 79.",
    "Reserved result code 80.",
    "The system has not been initialized yet.",
    "Reserved result code 82.",
    "The requested feature is not supported.",
    "Reserved result code 84.",
    "Reserved result code 85.",
    "Reserved result code 86.",
    "Reserved result code 87.",
    "Reserved result code 88.",
    "Reserved result code 89.",
    "Reserved result code 90.",
    "Reserved result code 91.",
    "Reserved result code 92.",
    "Reserved result code 93.",
    "Reserved result code 94.",
    "Reserved result code 95.",
};
} // namespace

const char* ErrorString(Result result)
{
    if (result < 0 || result > kLastResultCode)
        return "Unknown error.";
    return kErrorTexts[result];
}

int SpeakerModeChannels(int speakerMode)
{
    constexpr int kChannels[kSpeakerModeMax] = {2, 1, 2, 4, 5, 6, 8, 2};
    return speakerMode >= 0 && speakerMode < kSpeakerModeMax ? kChannels[speakerMode] : 0;
}
} // namespace AudioKit
