#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// URL loading for the engine's web requests, over libcurl's multi interface. Nothing runs on
// a thread of its own: transfers advance only inside HostURLLoader::Pump, which the main run
// loop calls, so every delegate call arrives on the thread that pumps.
//
// One connection carries one request: GET, or POST when a body is given; redirects are
// followed (to http and https only); credentials in the URL answer the first authentication
// challenge and are never part of the reported URL; TLS peers are always verified.

using HostURLHeaders = std::vector<std::pair<std::string, std::string>>;

struct HostURLRequest
{
    std::string url;
    HostURLHeaders headers;
    // Sent as a POST when not empty; an empty body makes a GET.
    std::vector<uint8_t> body;
    // The received bytes may not grow past this; a larger response fails the request.
    size_t maximumBodySize = SIZE_MAX;
    // A request during which no byte moves either way for this long fails: a server that
    // accepts and then stalls would otherwise keep it open for ever.
    double stallTimeoutSeconds = 60.0;
};

// What a connection reports, always from inside HostURLLoader::Pump. After OnFinished or
// OnFailed, and after the OnResponse that follows OnHTTPError, nothing more arrives.
class HostURLDelegate
{
public:
    virtual ~HostURLDelegate() = default;
    // The final response. For HTTP: its status, the announced length (0 when none) and the
    // header fields as "Name: value\n" lines in arrival order. For other schemes (file URLs)
    // status 200, length 0 and no header text.
    virtual void OnResponse(int status, uint64_t expectedLength, const std::string* headerText) = 0;
    // A final status outside 200-299, with the status's reason text. The body is not
    // downloaded; OnResponse still follows with the headers, and nothing after it.
    virtual void OnHTTPError(int status, const char* reasonText) = 0;
    // New bytes arrived; the totals so far.
    virtual void OnData(size_t receivedLength, uint64_t expectedLength) = 0;
    virtual void OnBodySent(uint64_t bytesWritten, uint64_t bytesExpected) = 0;
    virtual void OnFinished() = 0;
    virtual void OnFailed(const char* description) = 0;
};

struct HostURLConnection;

class HostURLLoader
{
public:
    // The clock (seconds, monotonic) the stall timeouts are measured on; null for the system's.
    explicit HostURLLoader(double (*clock)() = nullptr);
    ~HostURLLoader();
    HostURLLoader(const HostURLLoader&) = delete;
    HostURLLoader& operator=(const HostURLLoader&) = delete;

    // Starts the request at once; its outcome, even a malformed URL, arrives through the
    // delegate during a later Pump. The delegate must outlive the connection.
    HostURLConnection* Start(const HostURLRequest& request, HostURLDelegate* delegate);
    // Stops the transfer and frees the connection; no delegate call follows. Allowed from
    // inside a delegate call.
    void Destroy(HostURLConnection* connection);

    // Advances every transfer and delivers what happened. Waits at most waitMilliseconds
    // for network activity first; 0 never blocks.
    void Pump(int waitMilliseconds = 0);

    size_t GetConnectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

// The loader of the main run loop.
HostURLLoader& HostMainURLLoader();

// The received bytes (null before the first), their length, the URL without credentials,
// and the request to stop at the next arrival of data.
const uint8_t* HostURLGetBytes(const HostURLConnection* connection);
size_t HostURLGetLength(const HostURLConnection* connection);
const std::string& HostURLGetURL(const HostURLConnection* connection);
void HostURLRequestAbort(HostURLConnection* connection);

// The reason text of an HTTP status code, lower case as the system writes it ("not found");
// a code outside the table gives "server error" for 5xx, "client error" for 4xx,
// "redirected" for 3xx, "success" for 2xx and "informational" otherwise.
const char* HostHTTPStatusReason(int status);

// The URL with the user and password taken out: scheme "://" host [":" port] path
// ["?" query] ["#" fragment]. Empty user and password when there were none; false when the
// text is no URL with a scheme and host.
bool HostURLExtractCredentials(const std::string& url, std::string& strippedURL, std::string& user,
                               std::string& password);

// One received header line split into a trimmed name and value; false for a status line, a
// blank line and a line without a name.
bool HostURLParseHeaderLine(const char* line, size_t size, std::string& name, std::string& value);

// The URL cut at its query and fragment and without credentials, for messages that may be
// logged: a query can hold keys.
std::string HostURLForLog(const std::string& url);
