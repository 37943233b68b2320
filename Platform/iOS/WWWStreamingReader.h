#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a web request needs of the streaming web-file reader that unpacks a container while
// it downloads. The reader itself belongs to the player's asset loading; it installs its
// factory here, and until it does no request ever makes a reader.
class WWWStreamingReader
{
public:
    virtual ~WWWStreamingReader() = default;

    virtual void Start() = 0;
    // Takes a copy of the bytes; complete says that no more will come.
    virtual void Feed(const uint8_t* bytes, size_t size, bool complete) = 0;
    virtual bool IsDone() const = 0;
    // Empty while there is no error.
    virtual std::string GetError() const = 0;
    // The total size the stream header declares; 0 until the header was read.
    virtual uint32_t GetTotalSize() const = 0;
    virtual void SetLoadingPriority(int priority) = 0;
    // Whether the reader was given a cache URL.
    virtual bool HasCacheURL() const = 0;
    // Blocks until the reader's worker has ended, then lets it integrate once.
    virtual void WaitForWorker() = 0;
};

enum class WebFileHeaderState
{
    NotWebFile,
    Complete,
    NeedMoreData,
};

struct WWWStreamingReaderFactory
{
    WebFileHeaderState (*examine)(const uint8_t* bytes, size_t size) = nullptr;
    // url is null for a request not made for the download cache.
    WWWStreamingReader* (*create)(const char* url, int cacheVersion, uint32_t crc) = nullptr;
};

void SetWWWStreamingReaderFactory(const WWWStreamingReaderFactory& factory);
const WWWStreamingReaderFactory& GetWWWStreamingReaderFactory();
