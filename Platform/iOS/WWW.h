#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class AssetBundle;
class Object;
class WWWStreamingReader;

// Request headers by name; a name appears once.
using WWWHeaders = std::map<std::string, std::string>;

// The engine version every http and https request announces in "X-Kesto-Version".
constexpr const char* kWWWEngineVersion = "4.6.3f1";

// The engine's reference-counted web request: one object per transfer, shared by scripts,
// asset loading, waiting coroutines and the hardware-statistics report. The platform
// subclass performs the transfer; the base keeps the reference count, the error text, the
// cache settings and the streaming web-file reader fed as data arrive.
class WWW
{
public:
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() = 0;
    virtual size_t GetSize() = 0;
    virtual size_t GetPartialSize() = 0;
    virtual double GetETA() = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // The error text, or null while there is none. The text stays valid until the next
    // SetError or the request's end.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual std::string GetUrl() = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsDownloadingDone() = 0;
    // Lets a streaming reader take up all of its data; blocks until it has.
    virtual void FinishWebStream() = 0;
    // 1: access allowed.
    virtual int GetSecurityPolicy() const { return 1; }
    // 1 an ordinary request, 2 one made for the download cache.
    virtual int GetType() = 0;
    virtual WWWStreamingReader* GetStreamingReader() { return m_StreamingReader; }
    virtual bool IsCached();
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    // Whether the platform transfer has ended.
    virtual bool IsDownloadDone() = 0;

    void Retain();
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(); }

    // With a streaming reader its done state, without one the transfer's.
    bool IsDone();
    // Called by the platform request whenever data arrived (false) and when the transfer
    // ended or failed (true).
    void FeedStreamingReader(bool downloadComplete);
    // The total size a stream header declared, 0 without one.
    uint32_t GetStreamTotalSize() const;
    // The bundle of the downloaded container, opened on first asking (the same one after);
    // null while the download runs, for data that is no bundle and for a refused bundle.
    AssetBundle* GetAssetBundle();
    // The audio clip that reads from this request, null for none.
    Object* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(Object* clip) { m_AudioClip = clip; }

protected:
    WWW(bool forCache, int cacheVersion, uint32_t crc);

    WWWStreamingReader* m_StreamingReader = nullptr;
    bool m_ReaderSetUp = false;
    size_t m_FedBytes = 0;
    std::string m_Error;
    bool m_ForCache = false;
    int m_CacheVersion = 0;
    uint32_t m_CRC = 0;
    int m_ThreadPriority = 2;
    std::string m_ResponseHeaders;
    std::atomic<int> m_ReferenceCount{1};
    Object* m_AudioClip = nullptr;
};

// The caller's headers with "X-Kesto-Version" set when the URL is longer than 3 characters
// and begins with "http" (so https too).
WWWHeaders WWWHeadersForURL(const char* url, const WWWHeaders& headers);

// Starts a request: GET, or POST when postLength is greater than 0. The caller owns the one
// reference it returns. A malformed URL still gives a request, which ends with an error.
WWW* CreateWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool forCache = false,
               int cacheVersion = 0, uint32_t crc = 0);

// Seconds still to wait at the rate seen since the start; elapsed time counts at least 0.1 s.
double EstimateDownloadTime(int64_t receivedBytes, int64_t totalBytes, double startTime, double now);

// Called with the waiting coroutine when the request is done, and once more (cleanup) when
// the wait ends for any reason, after the resume when there was one.
using WWWResumeFunction = void (*)(void* coroutine);
using WWWCleanupFunction = void (*)(void* coroutine);

// Waits for the request once per frame through the delayed calls of the behaviour; holds a
// reference until the wait ends. A wait without a live behaviour ends without resuming. False,
// with nothing held, when there are no delayed calls yet to wait through.
bool WaitForWWW(WWW* request, WWWResumeFunction resume, Object* behaviour, void* coroutine, WWWCleanupFunction cleanup);
// The delayed call behind every wait, so that stopping a behaviour's coroutines can cancel them.
void PollWWWWait(Object* behaviour, void* userData);
