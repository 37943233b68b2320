#include "Runtime/Player/WebFileReader.h"

#include "Runtime/Player/SegmentPool.h"
#include "Runtime/Player/WebFileReaderRegistry.h"
#include "Runtime/Player/WebFileStreams.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
std::atomic<WebFileReaderSleepFunction> s_ReaderSleep{nullptr};

constexpr char kCantParseHeader[] = "Invalid Kesto Web File (Can't parse header).";
constexpr int kCompressedDiskCacheKind = 1;
constexpr int kUncompressedDiskCacheKind = 3;
} // namespace

void SetWebFileReaderSleepFunction(WebFileReaderSleepFunction sleep)
{
    s_ReaderSleep.store(sleep, std::memory_order_release);
}

bool IsWebFileReaderSleepFunctionInstalled()
{
    return s_ReaderSleep.load(std::memory_order_acquire) != nullptr;
}

WebFileReader::WebFileReader(const char* cacheURL, int32_t version, uint32_t expectedCrc)
    : m_CacheURL(cacheURL != nullptr ? cacheURL : ""), m_Version(version), m_ExpectedCrc(expectedCrc)
{
    m_Worker.SetName("KestoWebFileReader");
    m_Worker.Run(&WorkerEntry, this);
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    WebFileReaderRegistry::Link(*this);
}

WebFileReader::~WebFileReader()
{
    RequestStop();
    JoinWorker();
    {
        std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
        delete m_Stream.exchange(nullptr, std::memory_order_acq_rel);
    }
    std::deque<Segment> left;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        left.swap(m_Queue);
    }
    for (const Segment& segment : left)
        RecycleSegmentBuffer(segment.buffer);
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    WebFileReaderRegistry::Unlink(*this);
}

void WebFileReader::AddRef()
{
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    ++m_ReferenceCount;
}

void WebFileReader::Release()
{
    bool destroy = false;
    {
        std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
        destroy = m_ReferenceCount <= 1;
        --m_ReferenceCount;
    }
    // Outside the lock: the destructor waits for the worker, which may be waiting for the lock.
    if (destroy)
        delete this;
}

void WebFileReader::RequestStop()
{
    m_StopRequested.store(true, std::memory_order_release);
    NotifyWaiters();
}

void WebFileReader::NotifyWaiters()
{
    // Taking the lock orders the change before a waiter's test of it, so no wake-up is lost.
    {
        std::lock_guard<std::mutex> lock(m_WaitLock);
    }
    m_WaitChanged.notify_all();
}

void WebFileReader::WaitUntil(bool (WebFileReader::*ready)() const)
{
    if (const WebFileReaderSleepFunction sleep = s_ReaderSleep.load(std::memory_order_acquire))
    {
        sleep(kWebFileReaderPollSeconds);
        return;
    }
    std::unique_lock<std::mutex> lock(m_WaitLock);
    m_WaitChanged.wait_for(lock, std::chrono::duration<double>(kWebFileReaderPollSeconds),
                           [this, ready] { return (this->*ready)(); });
}

bool WebFileReader::WorkerHasWork() const
{
    if (m_StopRequested.load(std::memory_order_acquire) || m_DownloadFinished.load(std::memory_order_acquire))
        return true;
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return !m_Queue.empty() && m_Queue.front().used == kWebFileSegmentSize;
}

bool WebFileReader::ProducerMayGo() const
{
    return m_SegmentsInFlight.load(std::memory_order_acquire) < kMaxSegmentsInFlight || IsFailed() ||
           m_StopRequested.load(std::memory_order_acquire);
}

void WebFileReader::JoinWorker()
{
    // Shutdown and the last release may both wait; the thread is joined once.
    std::lock_guard<std::mutex> lock(m_WorkerJoinLock);
    m_Worker.WaitForExit(false);
}

void WebFileReader::SetWorkerPriority(int32_t priority)
{
    m_Worker.SetPriority(priority);
}

bool WebFileReader::IsRegistered() const
{
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    return m_Registered;
}

std::string WebFileReader::GetError() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_Error;
}

std::string WebFileReader::GetCacheURL() const
{
    std::lock_guard<std::mutex> lock(m_TextLock);
    return m_CacheURL;
}

uint32_t WebFileReader::GetCompleteFileSize() const
{
    return IsHeaderParsed() ? m_Header.completeFileSize : 0;
}

bool WebFileReader::IsDone() const
{
    if (IsFailed())
        return true;
    if (m_ExpectedCrc == 0 || IsComplete())
        return IsLoadable();
    return false;
}

void WebFileReader::Fail(const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_TextLock);
        m_Error = error;
    }
    m_Failed.store(true, std::memory_order_release);
    NotifyWaiters();
}

uint8_t* WebFileReader::AcquireSegmentBuffer()
{
    while (m_SegmentsInFlight.fetch_add(1, std::memory_order_acq_rel) + 1 > kMaxSegmentsInFlight)
    {
        m_SegmentsInFlight.fetch_sub(1, std::memory_order_acq_rel);
        // A stopped worker frees nothing any more, so waiting for it would never end.
        if (IsFailed() || m_StopRequested.load(std::memory_order_acquire))
            return nullptr;
        WaitUntil(&WebFileReader::ProducerMayGo);
    }
    uint8_t* buffer = TakeSegmentBuffer();
    if (buffer == nullptr)
        m_SegmentsInFlight.fetch_sub(1, std::memory_order_acq_rel);
    return buffer;
}

void WebFileReader::RecycleSegmentBuffer(uint8_t* buffer)
{
    GiveBackSegmentBuffer(buffer);
    // A producer may be waiting for room.
    if (m_SegmentsInFlight.fetch_sub(1, std::memory_order_acq_rel) == kMaxSegmentsInFlight)
        NotifyWaiters();
}

void WebFileReader::FeedDownloadedData(const uint8_t* data, size_t length, bool finished)
{
    while (length > 0)
    {
        Segment segment;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (!m_Queue.empty() && m_Queue.back().used < kWebFileSegmentSize)
            {
                segment = m_Queue.back();
                m_Queue.pop_back();
            }
        }
        if (segment.buffer == nullptr)
        {
            segment.buffer = AcquireSegmentBuffer();
            if (segment.buffer == nullptr)
                break;
        }
        const size_t count = std::min(kWebFileSegmentSize - segment.used, length);
        std::memcpy(segment.buffer + segment.used, data, count);
        segment.used += count;
        data += count;
        length -= count;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            m_Queue.push_back(segment);
        }
        if (segment.used == kWebFileSegmentSize)
            NotifyWaiters();
    }
    if (finished)
    {
        m_DownloadFinished.store(true, std::memory_order_release);
        NotifyWaiters();
    }
}

void* WebFileReader::WorkerEntry(void* reader)
{
    static_cast<WebFileReader*>(reader)->WorkerLoop();
    return nullptr;
}

void WebFileReader::WorkerLoop()
{
    while (!m_StopRequested.load(std::memory_order_acquire))
    {
        const bool finished = m_DownloadFinished.load(std::memory_order_acquire);
        for (;;)
        {
            Segment segment;
            bool drained = false;
            {
                std::lock_guard<std::mutex> lock(m_QueueLock);
                drained = m_Queue.empty();
                // Until the download ends only full segments are taken, so the decoder always
                // works on whole segments.
                if (!drained && (finished || m_Queue.front().used == kWebFileSegmentSize))
                {
                    segment = m_Queue.front();
                    m_Queue.pop_front();
                }
            }
            if (drained && finished)
            {
                // Nothing is queued after the last bytes.
                EndOfData();
                return;
            }
            if (segment.buffer == nullptr)
                break;
            const bool processed = ProcessSegment(segment.buffer, segment.used);
            RecycleSegmentBuffer(segment.buffer);
            if (!processed)
                return;
        }
        WaitUntil(&WebFileReader::WorkerHasWork);
    }
    if (FileStream* stream = GetStream())
        stream->Abort();
}

bool WebFileReader::CreateFileStream()
{
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    std::string error;
    const std::string cacheURL = GetCacheURL();
    std::unique_ptr<FileStream> stream =
        cacheURL.empty() ? CreateMemoryFileStream(m_Header, m_ExpectedCrc, error)
                         : CreateDiskCacheFileStream(m_Header, cacheURL, m_Version, m_ExpectedCrc, error);
    if (stream == nullptr)
    {
        Fail(error);
        return false;
    }
    m_Stream.store(stream.release(), std::memory_order_release);
    return true;
}

bool WebFileReader::FallBackToMemory()
{
    std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
    delete m_Stream.exchange(nullptr, std::memory_order_acq_rel);
    {
        std::lock_guard<std::mutex> textLock(m_TextLock);
        m_CacheURL.clear();
    }
    return CreateFileStream();
}

bool WebFileReader::ProcessSegment(const uint8_t* data, size_t length)
{
    if (!IsHeaderParsed())
    {
        WebFileHeader header;
        if (ParseWebFileHeader(header, data, data + length) != kWebFileHeaderComplete)
        {
            Fail(kCantParseHeader);
            RequestStop();
            return false;
        }
        m_Header = std::move(header);
        data += m_Header.headerSize;
        length -= m_Header.headerSize;
        m_HeaderParsed.store(true, std::memory_order_release);
    }
    const bool createdNow = GetStream() == nullptr;
    if (createdNow && !CreateFileStream())
    {
        RequestStop();
        return false;
    }
    FileStream* stream = GetStream();
    stream->Feed(data, length);
    if (!stream->HasError())
        return true;
    // A disk-cache stream that fails on its first data (no room, no folder) gives way to a
    // memory stream: the download goes on without being cached.
    if (createdNow && !GetCacheURL().empty())
    {
        stream->Abort();
        if (!FallBackToMemory())
        {
            RequestStop();
            return false;
        }
        stream = GetStream();
        stream->Feed(data, length);
        if (!stream->HasError())
            return true;
    }
    Fail(stream->GetError());
    stream->Abort();
    return false;
}

void WebFileReader::EndOfData()
{
    FileStream* stream = GetStream();
    // A reader that failed on its header has no stream; one that failed later is done too.
    if (IsFailed() || stream == nullptr)
        return;
    if (stream->GetProcessedSize() != stream->GetTotalSize())
    {
        stream->Abort();
        Fail("Bad file length.");
        m_Complete.store(true, std::memory_order_release);
        return;
    }
    stream->Complete();
    if (stream->HasError())
        Fail(stream->GetError());
    m_Complete.store(true, std::memory_order_release);
}

void WebFileReader::Update()
{
    FileStream* stream = GetStream();
    if (IsFailed() || stream == nullptr)
        return;
    const uint64_t processed = stream->GetProcessedSize();
    const size_t levelCount = m_Header.levelEnds.size();
    uint32_t levels = m_LevelsAvailable;
    while (levels < levelCount && m_Header.GetUncompressedLevelEnd(levels) <= processed)
        ++levels;
    // A container without levels never gains one; once complete it is as loadable as it gets,
    // else its request would wait for ever.
    const bool levelless = levelCount == 0 && IsComplete();
    if (levels == m_LevelsAvailable && !levelless)
        return;
    // The disk-cache kinds list their files once, from the first data, and the files are
    // whole only once the entry is stored.
    const int kind = stream->GetKind();
    if (kind == kCompressedDiskCacheKind || kind == kUncompressedDiskCacheKind)
    {
        if (!IsComplete())
            return;
    }
    // The file list names the files complete so far; a directory not yet whole is tried again
    // next frame.
    else if (!stream->ReadDirectoryFromBlocks(true))
        return;
    m_LevelsAvailable = levels;
    m_Loadable.store(levels >= m_Header.levelsRequired, std::memory_order_release);
    if (levels == levelCount)
    {
        std::lock_guard<std::recursive_mutex> lock(WebFileReaderRegistry::GetLock());
        WebFileReaderRegistry::Unlink(*this);
    }
}

void WebFileReader::WaitForWorker()
{
    JoinWorker();
    Update();
}
