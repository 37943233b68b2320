#pragma once

#include "Runtime/Foundation/Threads/EngineThread.h"
#include "Runtime/Player/FileStream.h"
#include "Runtime/Player/WebFileHeader.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

// Segments one reader may hold at once, queued or being processed; a producer that wants more
// waits for the worker.
constexpr int kMaxSegmentsInFlight = 9;
// The longest the worker waits for a full segment, and a producer for a free one, before they
// look again; each is woken as soon as what it waits for happens.
constexpr double kWebFileReaderPollSeconds = 0.05;

// Tests put their own wait in place of the readers' timed waits (called with
// kWebFileReaderPollSeconds); null restores the real one.
using WebFileReaderSleepFunction = void (*)(double seconds);
void SetWebFileReaderSleepFunction(WebFileReaderSleepFunction sleep);
bool IsWebFileReaderSleepFunctionInstalled();

// Unpacks one web-file container while it downloads. The download pushes its bytes in with
// FeedDownloadedData; a worker thread of the reader's own parses the header, makes the stream
// and feeds it segment by segment, so decompression never runs on the main thread; once per
// frame UpdateAllWebFileReaders tells the main thread which levels are in.
//
// Reference-counted: the web request and every asset bundle over the reader hold one reference.
class WebFileReader
{
public:
    // cacheURL may be null; with one (a download made for the cache) the inner files go to a
    // new entry of the download cache instead of memory, unless the cache fails on the first
    // data, which clears the URL and keeps the data in memory after all.
    WebFileReader(const char* cacheURL, int32_t version, uint32_t expectedCrc);
    WebFileReader(const WebFileReader&) = delete;
    WebFileReader& operator=(const WebFileReader&) = delete;

    void AddRef();
    // The last release stops the worker and destroys the reader.
    void Release();

    // The producer: the first call passes everything received so far, header included, later
    // calls only the new bytes; finished says no more will come.
    void FeedDownloadedData(const uint8_t* data, size_t length, bool finished);

    bool IsDone() const;
    // Main thread: takes in the levels whose data the worker has processed.
    void Update();
    // Blocks until the worker has ended, then updates once.
    void WaitForWorker();
    void SetWorkerPriority(int32_t priority);

    bool IsFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsComplete() const { return m_Complete.load(std::memory_order_acquire); }
    bool IsLoadable() const { return m_Loadable.load(std::memory_order_acquire); }
    bool IsHeaderParsed() const { return m_HeaderParsed.load(std::memory_order_acquire); }
    bool IsRegistered() const;
    std::string GetError() const;
    std::string GetCacheURL() const;
    int32_t GetVersion() const { return m_Version; }
    // The whole container's size the header declares; 0 until it is parsed.
    uint32_t GetCompleteFileSize() const;
    // Valid once the header is parsed.
    const WebFileHeader& GetHeader() const { return m_Header; }
    // Null until the header is parsed; read its file list once IsDone is true.
    FileStream* GetStream() const { return m_Stream.load(std::memory_order_acquire); }
    uint32_t GetLevelsAvailable() const { return m_LevelsAvailable; }
    int32_t GetSegmentsInFlight() const { return m_SegmentsInFlight.load(std::memory_order_acquire); }
    int32_t GetOwningBundle() const { return m_OwningBundle.load(std::memory_order_acquire); }
    void SetOwningBundle(int32_t instanceID) { m_OwningBundle.store(instanceID, std::memory_order_release); }

private:
    friend class WebFileReaderRegistry;

    struct Segment
    {
        size_t used = 0;
        uint8_t* buffer = nullptr;
    };

    ~WebFileReader();

    static void* WorkerEntry(void* reader);
    void WorkerLoop();
    bool ProcessSegment(const uint8_t* data, size_t length);
    bool CreateFileStream();
    // Replaces a disk-cache stream by a memory stream and forgets the cache URL.
    bool FallBackToMemory();
    void EndOfData();
    void Fail(const std::string& error);
    uint8_t* AcquireSegmentBuffer();
    void RecycleSegmentBuffer(uint8_t* buffer);
    void RequestStop();
    void JoinWorker();
    // Waits until ready() holds, at most kWebFileReaderPollSeconds.
    void WaitUntil(bool (WebFileReader::*ready)() const);
    void NotifyWaiters();
    bool WorkerHasWork() const;
    bool ProducerMayGo() const;

    // The registry's list.
    WebFileReader* m_Previous = nullptr;
    WebFileReader* m_Next = nullptr;
    bool m_Registered = false;

    std::atomic<int32_t> m_SegmentsInFlight{0};
    std::string m_CacheURL;
    int32_t m_Version = 0;
    uint32_t m_LevelsAvailable = 0;
    int32_t m_ReferenceCount = 0;
    std::atomic<int32_t> m_OwningBundle{0};
    uint32_t m_ExpectedCrc = 0;

    std::atomic<bool> m_Loadable{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_StopRequested{false};
    std::atomic<bool> m_DownloadFinished{false};
    std::atomic<bool> m_Complete{false};
    std::atomic<bool> m_Failed{false};

    // Guards the error text and the cache URL, which the worker writes and others read.
    mutable std::mutex m_TextLock;
    std::string m_Error;
    WebFileHeader m_Header;
    EngineThread m_Worker;
    std::mutex m_WorkerJoinLock;
    std::atomic<FileStream*> m_Stream{nullptr};

    mutable std::mutex m_QueueLock;
    std::deque<Segment> m_Queue;

    // The worker and the producer wait on this for each other.
    std::mutex m_WaitLock;
    std::condition_variable m_WaitChanged;
};
