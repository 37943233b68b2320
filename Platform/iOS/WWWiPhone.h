#pragma once

#include "Kits/Host/HostURLLoader.h"
#include "Platform/iOS/WWW.h"

#include <string>

// The platform's web request: one transfer through the host's URL loading, pumped by the
// main run loop, so every callback and every field write happens on the main thread.
class iPhoneWWW : public WWW, private HostURLDelegate
{
public:
    iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool forCache,
              int cacheVersion, uint32_t crc);

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() override { return GetData(); }
    size_t GetSize() override;
    size_t GetPartialSize() override { return GetSize(); }
    double GetETA() override { return m_Done ? 0.0 : m_ETA; }
    // The buffer is only touched on the main thread.
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override { return m_RequestError.empty() ? nullptr : m_RequestError.c_str(); }
    // Without credentials; query and fragment kept.
    std::string GetUrl() override;
    std::string GetResponseHeaders() override { return m_ResponseHeadersText; }
    bool IsDownloadingDone() override { return m_Done; }
    void FinishWebStream() override;
    int GetType() override { return m_ForCache ? 2 : 1; }
    bool IsDownloadDone() override { return m_Done; }

    void FeedWebStream(bool isDone) { FeedStreamingReader(isDone); }
    // The announced length, else what a stream header declared, else 0.
    uint64_t GetExpectedSize() const;

protected:
    ~iPhoneWWW() override;

private:
    void Start(const char* url, const void* postData, int postLength, const WWWHeaders& headers);

    void OnResponse(int status, uint64_t expectedLength, const std::string* headerText) override;
    void OnHTTPError(int status, const char* reasonText) override;
    void OnData(size_t receivedLength, uint64_t expectedLength) override;
    void OnBodySent(uint64_t bytesWritten, uint64_t bytesExpected) override;
    void OnFinished() override;
    void OnFailed(const char* description) override;

    HostURLConnection* m_Connection = nullptr;
    std::string m_ResponseHeadersText;
    std::string m_RequestError;
    double m_StartTime = 0.0;
    double m_ETA = 0.0;
    double m_UploadFraction = 0.0;
    uint64_t m_ExpectedLength = 0;
    bool m_Done = false;
    bool m_ResponseReceived = false;
};
