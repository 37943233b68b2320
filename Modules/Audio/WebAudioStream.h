#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

class WWW;

// The four file callbacks through which the audio kit reads a web clip from its request's
// partial data, each under the request's data lock. The name the kit hands to the open
// callback is the request itself.
namespace WebAudioStream
{
struct Handle
{
    WWW* request = nullptr;
    unsigned position = 0;
    // The estimated full size: received bytes over the download progress.
    unsigned size = 0;
};

AudioKit::Result Open(const char* name, int unicode, unsigned* fileSize, void** handle, void** userData);
AudioKit::Result Close(void* handle, void* userData);
AudioKit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void* userData);
AudioKit::Result Seek(void* handle, unsigned position, void* userData);
} // namespace WebAudioStream
