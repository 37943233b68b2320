#include "Platform/iOS/WWWiPhone.h"

#include "Platform/iOS/WWWStreamingReader.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"

namespace
{
// No download the engine makes comes near this; an endless body stops here instead of
// growing the player until the system ends it.
constexpr size_t kMaximumResponseBytes = size_t{512} << 20;
} // namespace

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool forCache,
                     int cacheVersion, uint32_t crc)
    : WWW(forCache, cacheVersion, crc)
{
    Start(url, postData, postLength, headers);
}

iPhoneWWW::~iPhoneWWW()
{
    // No callback can reach this request once its connection is gone.
    HostMainURLLoader().Destroy(m_Connection);
}

void iPhoneWWW::Start(const char* url, const void* postData, int postLength, const WWWHeaders& headers)
{
    m_StartTime = GetElapsedRealtimeSeconds();
    HostURLRequest request;
    request.url = url != nullptr ? url : "";
    request.headers.assign(headers.begin(), headers.end());
    request.maximumBodySize = kMaximumResponseBytes;
    if (postData != nullptr && postLength > 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(postData);
        request.body.assign(bytes, bytes + postLength);
    }
    std::string stripped, user, password;
    if (!HostURLExtractCredentials(request.url, stripped, user, password))
    {
        ReportLogMessage(FormatString("WWW: the URL '%s' is malformed.", HostURLForLog(request.url).c_str()).c_str(), 0,
                         __FILE__, __LINE__, kLogModeWarning, 0);
    }
    m_Connection = HostMainURLLoader().Start(request, this);
}

const uint8_t* iPhoneWWW::GetData()
{
    return HostURLGetBytes(m_Connection);
}

size_t iPhoneWWW::GetSize()
{
    return HostURLGetLength(m_Connection);
}

void iPhoneWWW::Cancel()
{
    if (!m_Done)
        HostURLRequestAbort(m_Connection);
}

float iPhoneWWW::GetProgress()
{
    if (m_Done)
        return 1.0f;
    if (m_ExpectedLength == 0)
        return 0.0f;
    return static_cast<float>(GetSize()) / static_cast<float>(m_ExpectedLength);
}

float iPhoneWWW::GetUploadProgress()
{
    return m_ResponseReceived ? 1.0f : static_cast<float>(m_UploadFraction);
}

std::string iPhoneWWW::GetUrl()
{
    return HostURLGetURL(m_Connection);
}

void iPhoneWWW::FinishWebStream()
{
    if (m_StreamingReader != nullptr)
        m_StreamingReader->WaitForWorker();
}

uint64_t iPhoneWWW::GetExpectedSize() const
{
    return m_ExpectedLength != 0 ? m_ExpectedLength : GetStreamTotalSize();
}

void iPhoneWWW::OnResponse(int, uint64_t expectedLength, const std::string* headerText)
{
    m_ResponseReceived = true;
    m_ExpectedLength = expectedLength;
    if (headerText != nullptr)
        m_ResponseHeadersText = *headerText;
}

void iPhoneWWW::OnHTTPError(int status, const char* reasonText)
{
    m_Done = true;
    m_RequestError = FormatString("%d: ", status) + reasonText;
}

void iPhoneWWW::OnData(size_t receivedLength, uint64_t expectedLength)
{
    m_ETA = EstimateDownloadTime(static_cast<int64_t>(receivedLength), static_cast<int64_t>(expectedLength), m_StartTime,
                                 GetElapsedRealtimeSeconds());
    FeedWebStream(false);
}

void iPhoneWWW::OnBodySent(uint64_t bytesWritten, uint64_t bytesExpected)
{
    const uint32_t expected = static_cast<uint32_t>(bytesExpected);
    m_UploadFraction = expected == 0 ? 0.0 : static_cast<float>(static_cast<uint32_t>(bytesWritten)) / static_cast<float>(expected);
}

void iPhoneWWW::OnFinished()
{
    m_Done = true;
    FeedWebStream(true);
}

void iPhoneWWW::OnFailed(const char* description)
{
    m_Done = true;
    m_RequestError = description;
    FeedWebStream(true);
}

WWW* CreateWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool forCache,
               int cacheVersion, uint32_t crc)
{
    const WWWHeaders withVersion = WWWHeadersForURL(url, headers);
    return new iPhoneWWW(url, postData, postLength, withVersion, forCache, cacheVersion, crc);
}
