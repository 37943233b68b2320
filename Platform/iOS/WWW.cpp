#include "Platform/iOS/WWW.h"

#include "Kits/Host/HostURLLoader.h"
#include "Platform/iOS/WWWStreamingReader.h"
#include "Platform/iOS/WebFileStreamingReader.h"
#include "Runtime/Player/AssetBundleLoading.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace
{
WWWStreamingReaderFactory g_StreamingReaderFactory;

// Run once per frame at the dynamic-frame-rate point, from the frame after the wait began.
constexpr int32_t kWaitForWWWMode = kRunDynamicFrameRate | kWaitForNextFrame;

struct WWWWait
{
    WWW* request;
    WWWResumeFunction resume;
    void* coroutine;
    WWWCleanupFunction cleanup;
};

bool IsThisWait(void* userData, void* matchData)
{
    return userData == matchData;
}

void EndWait(void* userData)
{
    WWWWait* wait = static_cast<WWWWait*>(userData);
    wait->request->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->coroutine);
    delete wait;
}

} // namespace

void PollWWWWait(Object* behaviour, void* userData)
{
    WWWWait* wait = static_cast<WWWWait*>(userData);
    if (!wait->request->IsDone())
        return;
    wait->resume(wait->coroutine);
    GetDelayedCallManager().CancelCallDelayed(behaviour != nullptr ? behaviour->GetInstanceID() : 0, &PollWWWWait,
                                              &IsThisWait, wait);
}

void SetWWWStreamingReaderFactory(const WWWStreamingReaderFactory& factory)
{
    g_StreamingReaderFactory = factory;
}

const WWWStreamingReaderFactory& GetWWWStreamingReaderFactory()
{
    return g_StreamingReaderFactory;
}

WWW::WWW(bool forCache, int cacheVersion, uint32_t crc) : m_ForCache(forCache), m_CacheVersion(cacheVersion), m_CRC(crc)
{
}

WWW::~WWW()
{
    delete m_StreamingReader;
}

const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    if (m_StreamingReader != nullptr)
    {
        const std::string readerError = m_StreamingReader->GetError();
        if (!readerError.empty())
        {
            // The query can hold keys and this text is often logged, so it stays out.
            m_Error = readerError + " URL: " + HostURLForLog(GetUrl());
            return m_Error.c_str();
        }
    }
    return nullptr;
}

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

std::string WWW::GetResponseHeaders()
{
    return m_ResponseHeaders;
}

bool WWW::IsCached()
{
    if (m_StreamingReader != nullptr)
        return m_StreamingReader->HasCacheURL();
    return m_ForCache;
}

void WWW::SetThreadPriority(int priority)
{
    m_ThreadPriority = priority;
    if (m_StreamingReader != nullptr)
        m_StreamingReader->SetLoadingPriority(priority);
}

void WWW::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel);
}

void WWW::Release()
{
    const int left = m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    assert(left >= 0);
    if (left == 0)
        delete this;
}

bool WWW::IsDone()
{
    if (m_StreamingReader != nullptr)
        return m_StreamingReader->IsDone();
    return IsDownloadDone();
}

void WWW::FeedStreamingReader(bool downloadComplete)
{
    if (!m_ReaderSetUp)
    {
        const WWWStreamingReaderFactory& factory = g_StreamingReaderFactory;
        if (factory.examine == nullptr || factory.create == nullptr)
        {
            m_ReaderSetUp = true;
            return;
        }
        LockPartialData();
        const WebFileHeaderState state = factory.examine(GetPartialData(), GetPartialSize());
        UnlockPartialData();
        if (state == WebFileHeaderState::NotWebFile)
        {
            m_ReaderSetUp = true;
        }
        else if (state == WebFileHeaderState::Complete)
        {
            const std::string url = m_ForCache ? GetUrl() : std::string();
            m_StreamingReader = factory.create(m_ForCache ? url.c_str() : nullptr, m_ForCache ? m_CacheVersion : 0, m_CRC);
            if (m_StreamingReader != nullptr)
            {
                m_StreamingReader->SetLoadingPriority(m_ThreadPriority);
                m_StreamingReader->Start();
            }
            m_ReaderSetUp = true;
        }
    }
    if (m_StreamingReader != nullptr)
    {
        LockPartialData();
        const size_t size = GetPartialSize();
        const uint8_t* data = GetPartialData();
        assert(m_FedBytes <= size);
        m_StreamingReader->Feed(data != nullptr ? data + m_FedBytes : nullptr, size - m_FedBytes, downloadComplete);
        m_FedBytes = size;
        UnlockPartialData();
    }
}

AssetBundle* WWW::GetAssetBundle()
{
    if (!IsDownloadingDone())
        return nullptr;
    FinishWebStream();
    // Only the player's web-file reader unpacks containers; any other reader holds no bundle.
    auto* reader = dynamic_cast<WebFileStreamingReader*>(GetStreamingReader());
    return OpenAssetBundle(reader != nullptr ? &reader->GetReader() : nullptr, GetUrl().c_str(), true);
}

uint32_t WWW::GetStreamTotalSize() const
{
    return m_StreamingReader != nullptr ? m_StreamingReader->GetTotalSize() : 0;
}

WWWHeaders WWWHeadersForURL(const char* url, const WWWHeaders& headers)
{
    WWWHeaders copy = headers;
    if (url != nullptr && std::strlen(url) > 3 && std::strncmp(url, "http", 4) == 0)
        copy["X-Kesto-Version"] = kWWWEngineVersion;
    return copy;
}

double EstimateDownloadTime(int64_t receivedBytes, int64_t totalBytes, double startTime, double now)
{
    const int64_t remaining = std::max<int64_t>(totalBytes - receivedBytes, 0);
    const double elapsed = std::max(now - startTime, 0.1);
    const double rate = static_cast<double>(receivedBytes) / elapsed;
    if (remaining == 0)
        return 0.0;
    if (rate <= 0.0)
        return 0.0;
    return static_cast<double>(remaining) / rate;
}

bool WaitForWWW(WWW* request, WWWResumeFunction resume, Object* behaviour, void* coroutine, WWWCleanupFunction cleanup)
{
    assert(request != nullptr && resume != nullptr);
    auto* calls = static_cast<DelayedCallManager*>(GetGlobalManagerIfExists(kDelayedCallManagerSlot));
    if (calls == nullptr)
        return false;
    request->Retain();
    WWWWait* wait = new WWWWait{request, resume, coroutine, cleanup};
    calls->CallDelayed(&PollWWWWait, behaviour, 0.0f, wait, -1.0f, &EndWait, kWaitForWWWMode);
    return true;
}
