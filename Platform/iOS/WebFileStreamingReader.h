#pragma once

#include "Platform/iOS/WWWStreamingReader.h"

class WebFileReader;

// A web request's view of the player's web-file reader: the request owns this object, which
// holds one reference to the reader (asset bundles over the reader take their own).
class WebFileStreamingReader : public WWWStreamingReader
{
public:
    WebFileStreamingReader(const char* cacheURL, int cacheVersion, uint32_t crc);
    ~WebFileStreamingReader() override;

    // The reader's worker runs from its creation.
    void Start() override {}
    void Feed(const uint8_t* bytes, size_t size, bool complete) override;
    bool IsDone() const override;
    std::string GetError() const override;
    uint32_t GetTotalSize() const override;
    void SetLoadingPriority(int priority) override;
    bool HasCacheURL() const override;
    void WaitForWorker() override;

    WebFileReader& GetReader() const { return *m_Reader; }

private:
    WebFileReader* m_Reader;
};

// Fills the web requests' streaming-reader factory and the frame's web-stream step.
void InstallWebFileReaderHooks();
