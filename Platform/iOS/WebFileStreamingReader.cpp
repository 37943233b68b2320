#include "Platform/iOS/WebFileStreamingReader.h"

#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/WebFileHeader.h"
#include "Runtime/Player/WebFileReader.h"
#include "Runtime/Player/WebFileReaderRegistry.h"

namespace
{
WebFileHeaderState ExamineDownloadedBytes(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr)
        return WebFileHeaderState::NeedMoreData;
    WebFileHeader header;
    switch (ParseWebFileHeader(header, bytes, bytes + size))
    {
    case kWebFileHeaderComplete:
        return WebFileHeaderState::Complete;
    case kWebFileHeaderNeedsMoreBytes:
        return WebFileHeaderState::NeedMoreData;
    default:
        return WebFileHeaderState::NotWebFile;
    }
}

WWWStreamingReader* CreateWebFileStreamingReader(const char* url, int cacheVersion, uint32_t crc)
{
    return new WebFileStreamingReader(url, cacheVersion, crc);
}
} // namespace

WebFileStreamingReader::WebFileStreamingReader(const char* cacheURL, int cacheVersion, uint32_t crc)
    : m_Reader(new WebFileReader(cacheURL, cacheVersion, crc))
{
    m_Reader->AddRef();
}

WebFileStreamingReader::~WebFileStreamingReader()
{
    m_Reader->Release();
}

void WebFileStreamingReader::Feed(const uint8_t* bytes, size_t size, bool complete)
{
    m_Reader->FeedDownloadedData(bytes, bytes != nullptr ? size : 0, complete);
}

bool WebFileStreamingReader::IsDone() const
{
    return m_Reader->IsDone();
}

std::string WebFileStreamingReader::GetError() const
{
    return m_Reader->GetError();
}

uint32_t WebFileStreamingReader::GetTotalSize() const
{
    return m_Reader->GetCompleteFileSize();
}

void WebFileStreamingReader::SetLoadingPriority(int priority)
{
    m_Reader->SetWorkerPriority(priority);
}

bool WebFileStreamingReader::HasCacheURL() const
{
    return !m_Reader->GetCacheURL().empty();
}

void WebFileStreamingReader::WaitForWorker()
{
    m_Reader->WaitForWorker();
}

void InstallWebFileReaderHooks()
{
    SetWWWStreamingReaderFactory({&ExamineDownloadedBytes, &CreateWebFileStreamingReader});
    GetPlayerLoopHooks().updateWebFileReaders = &UpdateAllWebFileReaders;
}
