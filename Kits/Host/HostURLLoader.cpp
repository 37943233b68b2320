#include "Kits/Host/HostURLLoader.h"

#include "Kits/Host/HostURLResponse.h"

#include <curl/curl.h>

#include <strings.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

namespace
{
constexpr long kMaximumRedirects = 16;
constexpr long kConnectTimeoutMilliseconds = 60000;

enum class EventKind
{
    Response,
    HTTPError,
    Data,
    BodySent,
    Finished,
    Failed,
};

struct Event
{
    explicit Event(EventKind eventKind) : kind(eventKind) {}

    EventKind kind;
    int status = 0;
    uint64_t first = 0;
    uint64_t second = 0;
    std::string text;
    bool hasText = false;
};

void InitializeCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHTTPScheme(const std::string& url)
{
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https";
}

std::string TrimSpaces(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' ||
                           text[end - 1] == '\n'))
        --end;
    return text.substr(begin, end - begin);
}

double SystemSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos;
}

struct UrlHandle
{
    CURLU* handle = curl_url();
    ~UrlHandle() { curl_url_cleanup(handle); }
};

std::string GetUrlPart(CURLU* handle, CURLUPart part)
{
    char* value = nullptr;
    if (curl_url_get(handle, part, &value, 0) != CURLUE_OK || value == nullptr)
        return std::string();
    std::string result(value);
    curl_free(value);
    return result;
}
} // namespace

struct HostURLConnection
{
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HostURLDelegate* delegate = nullptr;
    std::string url;
    bool isHTTP = false;
    HostURLResponseBody body;
    HostURLHeaderBlock headers;
    bool responseSeen = false;
    // The blank line that ends a header block was the last header line received: a response
    // that ends before it is cut, not complete.
    bool headerBlockEnded = false;
    // Bytes received or sent so far, and when that count last changed.
    uint64_t bytesMoved = 0;
    uint64_t bytesMovedAtLastLook = 0;
    double lastMovementTime = 0.0;
    double stallTimeoutSeconds = 0.0;
    // Set when the transfer is ended on our side: an abort, an HTTP error, a buffer failure.
    bool stopped = false;
    bool shouldAbort = false;
    bool destroyed = false;
    uint64_t lastBytesSent = 0;
    std::vector<Event> events;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~HostURLConnection()
    {
        curl_slist_free_all(headerList);
    }

    void Queue(Event event) { events.push_back(std::move(event)); }

    void Fail(const std::string& description)
    {
        Event event(EventKind::Failed);
        event.text = description;
        Queue(std::move(event));
        stopped = true;
    }

    uint64_t ExpectedLength() const
    {
        if (!isHTTP)
            return 0;
        curl_off_t announced = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        return announced > 0 ? static_cast<uint64_t>(announced) : 0;
    }

    // The final response is known once its body begins or the transfer completes.
    void ReportResponse()
    {
        if (responseSeen)
            return;
        responseSeen = true;
        int status = 200;
        if (isHTTP)
        {
            long code = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
            status = static_cast<int>(code);
        }
        if (isHTTP && (status < 200 || status >= 300))
        {
            Event error(EventKind::HTTPError);
            error.status = status;
            error.text = HostHTTPStatusReason(status);
            Queue(std::move(error));
            stopped = true;
        }
        Event response(EventKind::Response);
        response.status = status;
        response.first = ExpectedLength();
        response.hasText = isHTTP;
        response.text = headers.Text();
        Queue(std::move(response));
    }

    bool Append(const char* bytes, size_t size)
    {
        if (const char* failure = body.Append(bytes, size, ExpectedLength()))
        {
            Fail(failure);
            return false;
        }
        return true;
    }

    static size_t OnHeaderLine(char* buffer, size_t size, size_t count, void* user)
    {
        HostURLConnection* self = static_cast<HostURLConnection*>(user);
        const size_t bytes = size * count;
        self->bytesMoved += bytes;
        const std::string_view line(buffer, bytes);
        self->headerBlockEnded = line == "\r\n" || line == "\n";
        if (!self->isHTTP || self->responseSeen)
            return bytes;
        self->headers.AddLine(buffer, bytes);
        return bytes;
    }

    static size_t OnBodyBytes(char* buffer, size_t size, size_t count, void* user)
    {
        HostURLConnection* self = static_cast<HostURLConnection*>(user);
        const size_t bytes = size * count;
        if (self->stopped)
            return 0;
        self->bytesMoved += bytes;
        self->ReportResponse();
        if (self->stopped)
            return 0;
        if (!self->Append(buffer, bytes))
            return 0;
        Event data(EventKind::Data);
        data.first = self->body.Length();
        data.second = self->ExpectedLength();
        self->Queue(std::move(data));
        if (self->shouldAbort)
        {
            self->stopped = true;
            return 0;
        }
        return bytes;
    }

    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploadNow)
    {
        HostURLConnection* self = static_cast<HostURLConnection*>(user);
        if (uploadTotal > 0 && uploadNow > 0 && static_cast<uint64_t>(uploadNow) != self->lastBytesSent)
        {
            self->bytesMoved += static_cast<uint64_t>(uploadNow) - std::min(self->lastBytesSent, static_cast<uint64_t>(uploadNow));
            self->lastBytesSent = static_cast<uint64_t>(uploadNow);
            Event sent(EventKind::BodySent);
            sent.first = static_cast<uint64_t>(uploadNow);
            sent.second = static_cast<uint64_t>(uploadTotal);
            self->Queue(std::move(sent));
        }
        return 0;
    }

    void Complete(CURLcode result)
    {
        if (stopped)
            return;
        if (result == CURLE_OK && isHTTP && !headerBlockEnded)
        {
            Fail("The response ended inside its header block");
            return;
        }
        if (result == CURLE_OK)
        {
            ReportResponse();
            if (!stopped)
                Queue(Event(EventKind::Finished));
            stopped = true;
            return;
        }
        Fail(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result));
    }
};

struct HostURLLoader::Impl
{
    double (*clock)() = &SystemSeconds;
    CURLM* multi = nullptr;
    std::vector<HostURLConnection*> connections;
    bool delivering = false;
    // A transfer stopped or finished may still have a connection for the transfer engine to
    // close; it is pumped until a turn finds nothing running.
    bool engineBusy = false;

    void Free(HostURLConnection* connection)
    {
        if (connection->easy != nullptr)
        {
            curl_multi_remove_handle(multi, connection->easy);
            curl_easy_cleanup(connection->easy);
            connection->easy = nullptr;
        }
        delete connection;
    }

    void Deliver(HostURLConnection* connection)
    {
        // A delegate may destroy its connection, or start others, from inside a call.
        for (size_t i = 0; i < connection->events.size() && !connection->destroyed; ++i)
        {
            const Event event = connection->events[i];
            HostURLDelegate* delegate = connection->delegate;
            switch (event.kind)
            {
            case EventKind::Response:
                delegate->OnResponse(event.status, event.first, event.hasText ? &event.text : nullptr);
                break;
            case EventKind::HTTPError:
                delegate->OnHTTPError(event.status, event.text.c_str());
                break;
            case EventKind::Data:
                delegate->OnData(static_cast<size_t>(event.first), event.second);
                break;
            case EventKind::BodySent:
                delegate->OnBodySent(event.first, event.second);
                break;
            case EventKind::Finished:
                delegate->OnFinished();
                break;
            case EventKind::Failed:
                delegate->OnFailed(event.text.c_str());
                break;
            }
        }
        connection->events.clear();
    }

    // Ends the transfers under way during which nothing moved for their stall timeout.
    void FailStalledTransfers()
    {
        const double now = clock();
        for (HostURLConnection* connection : connections)
        {
            if (connection->stopped || connection->destroyed || connection->easy == nullptr)
                continue;
            if (connection->bytesMoved != connection->bytesMovedAtLastLook)
            {
                connection->bytesMovedAtLastLook = connection->bytesMoved;
                connection->lastMovementTime = now;
                continue;
            }
            if (now - connection->lastMovementTime < connection->stallTimeoutSeconds)
                continue;
            curl_multi_remove_handle(multi, connection->easy);
            curl_easy_cleanup(connection->easy);
            connection->easy = nullptr;
            engineBusy = true;
            connection->Fail("The request timed out");
        }
    }
};

HostURLLoader::HostURLLoader(double (*clock)()) : m_Impl(std::make_unique<Impl>())
{
    if (clock != nullptr)
        m_Impl->clock = clock;
    InitializeCurlOnce();
    m_Impl->multi = curl_multi_init();
}

HostURLLoader::~HostURLLoader()
{
    for (HostURLConnection* connection : m_Impl->connections)
        m_Impl->Free(connection);
    curl_multi_cleanup(m_Impl->multi);
}

HostURLConnection* HostURLLoader::Start(const HostURLRequest& request, HostURLDelegate* delegate)
{
    assert(delegate != nullptr);
    HostURLConnection* connection = new HostURLConnection();
    connection->delegate = delegate;
    connection->body.SetMaximumSize(request.maximumBodySize);
    connection->stallTimeoutSeconds = request.stallTimeoutSeconds;
    connection->lastMovementTime = m_Impl->clock();
    m_Impl->connections.push_back(connection);

    std::string user;
    std::string password;
    if (!HostURLExtractCredentials(request.url, connection->url, user, password))
    {
        // Reported on the next pump like any other failure, so callers see one path.
        connection->url = HostURLForLog(request.url);
        connection->Fail("The URL is malformed");
        return connection;
    }
    connection->isHTTP = IsHTTPScheme(connection->url);

    CURL* easy = curl_easy_init();
    if (easy == nullptr)
    {
        connection->Fail("The request could not be created");
        return connection;
    }
    connection->easy = easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, connection);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, connection->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_URL, connection->url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaximumRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The loopback never goes through a proxy.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HostURLConnection::OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, connection);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HostURLConnection::OnBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, connection);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HostURLConnection::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, connection);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    if (!user.empty() && !password.empty())
    {
        // Several methods make the first request go without credentials, so they only
        // answer a challenge, and only the first one.
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
    }

    const bool post = !request.body.empty();
    for (const auto& [name, value] : request.headers)
    {
        // A line break would let a value add header lines of its own.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos)
            continue;
        if (post && strcasecmp(name.c_str(), "Content-Length") == 0)
            continue;
        // "Name;" is how an empty value is sent.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        connection->headerList = curl_slist_append(connection->headerList, line.c_str());
    }
    if (post)
    {
        // The body goes at once, without waiting for a go-ahead the server may never send.
        connection->headerList = curl_slist_append(connection->headerList, "Expect:");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, reinterpret_cast<const char*>(request.body.data()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, connection->headerList);

    if (curl_multi_add_handle(m_Impl->multi, easy) != CURLM_OK)
        connection->Fail("The request could not be started");
    return connection;
}

void HostURLLoader::Destroy(HostURLConnection* connection)
{
    if (connection == nullptr)
        return;
    auto& connections = m_Impl->connections;
    const auto found = std::find(connections.begin(), connections.end(), connection);
    assert(found != connections.end());
    if (found == connections.end() || connection->destroyed)
        return;
    connection->destroyed = true;
    m_Impl->engineBusy = true;
    if (connection->easy != nullptr)
    {
        curl_multi_remove_handle(m_Impl->multi, connection->easy);
        curl_easy_cleanup(connection->easy);
        connection->easy = nullptr;
    }
    if (m_Impl->delivering)
        return;
    connections.erase(found);
    delete connection;
}

void HostURLLoader::Pump(int waitMilliseconds)
{
    // With no request under way and nothing left to close there is nothing for the transfer
    // engine to do; the frame that pumps an idle loader costs nothing.
    if (m_Impl->delivering || (m_Impl->connections.empty() && !m_Impl->engineBusy))
        return;
    if (waitMilliseconds > 0)
    {
        bool queued = false;
        for (HostURLConnection* connection : m_Impl->connections)
            queued = queued || !connection->events.empty();
        if (!queued)
            curl_multi_poll(m_Impl->multi, nullptr, 0, waitMilliseconds, nullptr);
    }
    int running = 0;
    curl_multi_perform(m_Impl->multi, &running);
    m_Impl->engineBusy = running > 0;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Impl->multi, &left))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        HostURLConnection* connection = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
        if (connection != nullptr)
            connection->Complete(message->data.result);
    }
    m_Impl->FailStalledTransfers();

    m_Impl->delivering = true;
    // Connections started from inside a delegate call are delivered on the next pump.
    const std::vector<HostURLConnection*> snapshot = m_Impl->connections;
    for (HostURLConnection* connection : snapshot)
        m_Impl->Deliver(connection);
    m_Impl->delivering = false;

    auto& connections = m_Impl->connections;
    for (auto it = connections.begin(); it != connections.end();)
    {
        if ((*it)->destroyed)
        {
            m_Impl->Free(*it);
            it = connections.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

size_t HostURLLoader::GetConnectionCount() const
{
    return m_Impl->connections.size();
}

HostURLLoader& HostMainURLLoader()
{
    static HostURLLoader loader;
    return loader;
}

const uint8_t* HostURLGetBytes(const HostURLConnection* connection)
{
    return connection->body.Data();
}

size_t HostURLGetLength(const HostURLConnection* connection)
{
    return connection->body.Length();
}

const std::string& HostURLGetURL(const HostURLConnection* connection)
{
    return connection->url;
}

void HostURLRequestAbort(HostURLConnection* connection)
{
    connection->shouldAbort = true;
}

const char* HostHTTPStatusReason(int status)
{
    struct Reason
    {
        int status;
        const char* text;
    };
    static constexpr Reason kReasons[] = {
        {100, "continue"},
        {101, "switching protocols"},
        {200, "no error"},
        {201, "created"},
        {202, "accepted"},
        {203, "non-authoritative information"},
        {204, "no content"},
        {205, "reset content"},
        {206, "partial content"},
        {300, "multiple choices"},
        {301, "moved permanently"},
        {302, "found"},
        {303, "see other"},
        {304, "not modified"},
        {305, "needs proxy"},
        {307, "redirected"},
        {308, "permanent redirect"},
        {400, "bad request"},
        {401, "unauthorized"},
        {402, "payment required"},
        {403, "forbidden"},
        {404, "not found"},
        {405, "method not allowed"},
        {406, "unacceptable"},
        {407, "proxy authentication required"},
        {408, "request timed out"},
        {409, "conflict"},
        {410, "no longer exists"},
        {411, "length required"},
        {412, "precondition failed"},
        {413, "request too large"},
        {414, "requested URL too long"},
        {415, "unsupported media type"},
        {416, "requested range not satisfiable"},
        {417, "expectation failed"},
        {429, "too many requests"},
        {500, "internal server error"},
        {501, "unimplemented"},
        {502, "bad gateway"},
        {503, "service unavailable"},
        {504, "gateway timed out"},
        {505, "unsupported version"},
    };
    for (const Reason& reason : kReasons)
    {
        if (reason.status == status)
            return reason.text;
    }
    if (status >= 500 && status < 600)
        return "server error";
    if (status >= 400 && status < 500)
        return "client error";
    if (status >= 300 && status < 400)
        return "redirected";
    if (status >= 200 && status < 300)
        return "success";
    return "informational";
}

bool HostURLExtractCredentials(const std::string& url, std::string& strippedURL, std::string& user,
                               std::string& password)
{
    InitializeCurlOnce();
    strippedURL.clear();
    user.clear();
    password.clear();
    if (url.empty() || HasLineBreak(url) || url.find(' ') != std::string::npos)
        return false;
    UrlHandle parsed;
    if (parsed.handle == nullptr || curl_url_set(parsed.handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    const std::string scheme = GetUrlPart(parsed.handle, CURLUPART_SCHEME);
    if (scheme != "file" && GetUrlPart(parsed.handle, CURLUPART_HOST).empty())
        return false;
    user = GetUrlPart(parsed.handle, CURLUPART_USER);
    password = GetUrlPart(parsed.handle, CURLUPART_PASSWORD);
    if (user.empty() && password.empty())
    {
        strippedURL = url;
        return true;
    }
    curl_url_set(parsed.handle, CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed.handle, CURLUPART_PASSWORD, nullptr, 0);
    strippedURL = GetUrlPart(parsed.handle, CURLUPART_URL);
    return !strippedURL.empty();
}

bool HostURLParseHeaderLine(const char* line, size_t size, std::string& name, std::string& value)
{
    const std::string text(line, size);
    // Status lines, and folded continuations of an earlier field, name no field.
    if (text.compare(0, 5, "HTTP/") == 0 || text.empty() || text[0] == ' ' || text[0] == '\t')
        return false;
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    name = TrimSpaces(text.substr(0, colon));
    value = TrimSpaces(text.substr(colon + 1));
    // A value may not carry line breaks into the header text, where each line is one field.
    for (char& c : value)
    {
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    }
    return !name.empty() && !HasLineBreak(name);
}

std::string HostURLForLog(const std::string& url)
{
    std::string cut = url.substr(0, url.find_first_of("?#"));
    const size_t authority = cut.find("://");
    if (authority != std::string::npos)
    {
        const size_t hostStart = authority + 3;
        const size_t pathStart = cut.find('/', hostStart);
        const size_t at = cut.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart)
            cut.erase(hostStart, at + 1 - hostStart);
    }
    return cut;
}
