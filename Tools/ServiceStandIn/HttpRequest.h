#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// HTTP/1.1 requests as the loopback servers read them: the head taken apart, the body kept as
// it came, and the URL-encoded pieces (query and form body) decoded in their order.
namespace StandIn
{
// One decoded name and value of a query or form body, with the bytes it was sent as.
struct FormField
{
    std::string name;
    std::string value;
    std::string raw;
};

struct HttpRequest
{
    std::string method;
    // As sent: the path and, after "?", the query.
    std::string target;
    std::string path;
    std::string query;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name, compared ignoring ASCII case; empty when absent.
    std::string Header(std::string_view name) const;
    bool HasHeader(std::string_view name) const;
};

// Limits of what a server reads before answering 413 unread.
struct HttpLimits
{
    size_t headBytes = 16 * 1024;
    size_t bodyBytes = 64 * 1024;
};

// Reads one request from bytes as they arrive. Any byte string is taken: a head that cannot be
// read stops with 400, one over the limit (or a body announced over it) with 413 before the
// body is read, a body of unknown length with 411, and an "Expect: 100-continue" is noticed so
// that the server can invite the body.
class HttpRequestParser
{
public:
    enum class State
    {
        Head,
        Body,
        Complete,
        Refused,
    };

    explicit HttpRequestParser(HttpLimits limits = {}) : m_Limits(limits) {}

    // Takes the bytes; those after a complete request are ignored.
    State Feed(std::string_view bytes);
    State GetState() const { return m_State; }
    // Complete: the request. Refused: the status to answer and why.
    const HttpRequest& Request() const { return m_Request; }
    int RefusalStatus() const { return m_RefusalStatus; }
    const std::string& RefusalReason() const { return m_RefusalReason; }
    // The head is read and asks to be invited to send its body.
    bool WantsContinue() const { return m_WantsContinue; }

private:
    State Refuse(int status, std::string reason);
    State ReadHead(size_t headEnd);

    HttpLimits m_Limits;
    State m_State = State::Head;
    std::string m_Received;
    HttpRequest m_Request;
    size_t m_BodyLength = 0;
    int m_RefusalStatus = 0;
    std::string m_RefusalReason;
    bool m_WantsContinue = false;
};

// "a=b&c=d" with "+" as a blank and "%XX" escapes; empty pieces are skipped. False on an escape
// that is not two hex digits (the fields read so far stay).
bool ParseURLEncoded(std::string_view text, std::vector<FormField>& fields);
// "%XX" escapes (and "+" as a blank when asked) undone; false on a bad escape.
bool PercentDecode(std::string_view text, bool plusIsBlank, std::string& decoded);
// Every byte outside the unreserved set written as "%XX".
std::string PercentEncode(std::string_view text);

// The text of a status (the reason phrase answered with it).
const char* HttpStatusText(int status);
} // namespace StandIn
