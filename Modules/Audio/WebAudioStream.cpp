#include "Modules/Audio/WebAudioStream.h"

#include "Platform/iOS/WWW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WebAudioStream
{
namespace
{
class PartialDataLock
{
public:
    explicit PartialDataLock(WWW& request) : m_Request(request) { m_Request.LockPartialData(); }
    ~PartialDataLock() { m_Request.UnlockPartialData(); }
    PartialDataLock(const PartialDataLock&) = delete;
    PartialDataLock& operator=(const PartialDataLock&) = delete;

private:
    WWW& m_Request;
};
} // namespace

AudioKit::Result Open(const char* name, int, unsigned* fileSize, void** handle, void**)
{
    WWW* request = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (request == nullptr || fileSize == nullptr || handle == nullptr)
        return AudioKit::kErrInvalidParam;
    PartialDataLock lock(*request);
    const size_t received = request->GetPartialSize();
    if (received == 0)
        return AudioKit::kErrNotReady;
    // Without a known progress there is nothing to estimate the full size from yet.
    const float progress = request->GetProgress();
    if (!(progress > 0.0f))
        return AudioKit::kErrNotReady;
    const double estimate = std::min(static_cast<double>(received) / std::min(progress, 1.0f), 4294967295.0);
    *fileSize = static_cast<unsigned>(estimate);
    *handle = new Handle{request, 0, *fileSize};
    return AudioKit::kOK;
}

AudioKit::Result Close(void* handle, void*)
{
    delete static_cast<Handle*>(handle);
    return AudioKit::kOK;
}

AudioKit::Result Read(void* handle, void* buffer, unsigned sizeBytes, unsigned* bytesRead, void*)
{
    Handle& stream = *static_cast<Handle*>(handle);
    *bytesRead = 0;
    PartialDataLock lock(*stream.request);
    const size_t received = stream.request->GetPartialSize();
    if (received < stream.position)
        return AudioKit::kErrNotReady;
    const unsigned count = static_cast<unsigned>(std::min<size_t>(received - stream.position, sizeBytes));
    if (count != 0)
        std::memcpy(buffer, stream.request->GetPartialData() + stream.position, count);
    stream.position += count;
    *bytesRead = count;
    return count < sizeBytes ? AudioKit::kErrFileEOF : AudioKit::kOK;
}

AudioKit::Result Seek(void* handle, unsigned position, void*)
{
    Handle& stream = *static_cast<Handle*>(handle);
    PartialDataLock lock(*stream.request);
    if (stream.request->GetPartialSize() < position || stream.size < position)
        return AudioKit::kErrFileCouldNotSeek;
    stream.position = position;
    return AudioKit::kOK;
}
} // namespace WebAudioStream
