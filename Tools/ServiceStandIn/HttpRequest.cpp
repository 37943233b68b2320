#include "Tools/ServiceStandIn/HttpRequest.h"

#include <strings.h>

#include <charconv>

namespace StandIn
{
namespace
{
constexpr size_t kMaximumMethodLength = 16;
constexpr size_t kMaximumHeaderCount = 100;

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// The characters a header name or method may hold.
bool IsTokenCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    for (const char allowed : std::string_view("!#$%&'*+-.^_`|~"))
        if (c == allowed)
            return true;
    return false;
}

bool IsVisible(char c)
{
    return c > ' ' && c < 0x7F;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string HttpRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers)
        if (EqualsIgnoringCase(key, name))
            return value;
    return std::string();
}

bool HttpRequest::HasHeader(std::string_view name) const
{
    for (const auto& header : headers)
        if (EqualsIgnoringCase(header.first, name))
            return true;
    return false;
}

HttpRequestParser::State HttpRequestParser::Refuse(int status, std::string reason)
{
    m_State = State::Refused;
    m_RefusalStatus = status;
    m_RefusalReason = std::move(reason);
    m_Received.clear();
    return m_State;
}

HttpRequestParser::State HttpRequestParser::Feed(std::string_view bytes)
{
    if (m_State == State::Complete || m_State == State::Refused)
        return m_State;
    if (m_State == State::Body)
    {
        const size_t wanted = m_BodyLength - m_Request.body.size();
        m_Request.body.append(bytes.substr(0, wanted));
        if (m_Request.body.size() == m_BodyLength)
            m_State = State::Complete;
        return m_State;
    }
    // Blank lines before a request line are allowed and skipped.
    if (m_Received.empty())
        while (!bytes.empty() && (bytes.front() == '\r' || bytes.front() == '\n'))
            bytes.remove_prefix(1);
    const size_t searchFrom = m_Received.size() < 3 ? 0 : m_Received.size() - 3;
    m_Received.append(bytes);
    const size_t headEnd = m_Received.find("\r\n\r\n", searchFrom);
    if (headEnd == std::string::npos)
    {
        if (m_Received.size() > m_Limits.headBytes)
            return Refuse(413, "the request head is longer than " + std::to_string(m_Limits.headBytes) + " bytes");
        return m_State;
    }
    if (headEnd + 4 > m_Limits.headBytes)
        return Refuse(413, "the request head is longer than " + std::to_string(m_Limits.headBytes) + " bytes");
    return ReadHead(headEnd);
}

HttpRequestParser::State HttpRequestParser::ReadHead(size_t headEnd)
{
    const std::string_view head(m_Received.data(), headEnd);
    for (const char c : head)
        if (c == '\0')
            return Refuse(400, "the request head holds a NUL byte");
    size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace)
        return Refuse(400, "the request line is not \"<method> <target> HTTP/1.x\"");
    const std::string_view method = requestLine.substr(0, firstSpace);
    const std::string_view target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (method.empty() || method.size() > kMaximumMethodLength)
        return Refuse(400, "the method is missing or too long");
    for (const char c : method)
        if (!IsTokenCharacter(c))
            return Refuse(400, "the method holds a character it may not");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return Refuse(400, "the protocol is not HTTP/1.0 or HTTP/1.1");
    if (target.empty() || target.front() != '/')
        return Refuse(400, "the target is not a path beginning with \"/\"");
    for (const char c : target)
        if (!IsVisible(c))
            return Refuse(400, "the target holds a blank or a control character");
    m_Request.method.assign(method);
    m_Request.target.assign(target);
    const size_t question = target.find('?');
    m_Request.path.assign(target.substr(0, question));
    if (question != std::string_view::npos)
        m_Request.query.assign(target.substr(question + 1));

    bool lengthSeen = false;
    while (lineEnd != std::string_view::npos)
    {
        const size_t lineStart = lineEnd + 2;
        lineEnd = head.find("\r\n", lineStart);
        const std::string_view line = head.substr(lineStart, lineEnd == std::string_view::npos ? std::string_view::npos
                                                                                               : lineEnd - lineStart);
        if (line.empty() || line.front() == ' ' || line.front() == '\t')
            return Refuse(400, "a header line is empty or folded");
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0)
            return Refuse(400, "a header line has no name and colon");
        const std::string_view name = line.substr(0, colon);
        for (const char c : name)
            if (!IsTokenCharacter(c))
                return Refuse(400, "a header name holds a character it may not");
        const std::string_view value = Trim(line.substr(colon + 1));
        for (const char c : value)
            if ((c < ' ' && c != '\t') || c == 0x7F)
                return Refuse(400, "a header value holds a control character");
        if (m_Request.headers.size() == kMaximumHeaderCount)
            return Refuse(400, "more than " + std::to_string(kMaximumHeaderCount) + " header lines");
        m_Request.headers.emplace_back(std::string(name), std::string(value));
        if (EqualsIgnoringCase(name, "Content-Length"))
        {
            size_t length = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), length);
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size())
                return Refuse(400, "the body length is not a number");
            if (lengthSeen && length != m_BodyLength)
                return Refuse(400, "two different body lengths");
            lengthSeen = true;
            m_BodyLength = length;
        }
        else if (EqualsIgnoringCase(name, "Transfer-Encoding"))
            return Refuse(411, "bodies are taken with a length only");
        else if (EqualsIgnoringCase(name, "Expect"))
        {
            if (!EqualsIgnoringCase(value, "100-continue"))
                return Refuse(417, "only \"100-continue\" is expected");
            m_WantsContinue = true;
        }
    }
    if (m_BodyLength > m_Limits.bodyBytes)
        return Refuse(413, "the body is longer than " + std::to_string(m_Limits.bodyBytes) + " bytes");
    const std::string rest = m_Received.substr(headEnd + 4);
    m_Received.clear();
    m_State = State::Body;
    if (m_BodyLength == 0)
    {
        m_WantsContinue = false;
        m_State = State::Complete;
        return m_State;
    }
    return Feed(rest);
}

bool PercentDecode(std::string_view text, bool plusIsBlank, std::string& decoded)
{
    decoded.clear();
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '+' && plusIsBlank)
            decoded.push_back(' ');
        else if (c == '%')
        {
            unsigned byte = 0;
            const char* digits = text.data() + i + 1;
            if (i + 2 >= text.size() || std::from_chars(digits, digits + 2, byte, 16).ptr != digits + 2)
                return false;
            decoded.push_back(static_cast<char>(byte));
            i += 2;
        }
        else
            decoded.push_back(c);
    }
    return true;
}

bool ParseURLEncoded(std::string_view text, std::vector<FormField>& fields)
{
    size_t at = 0;
    while (at <= text.size())
    {
        size_t end = text.find('&', at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view piece = text.substr(at, end - at);
        at = end + 1;
        if (piece.empty())
            continue;
        const size_t equals = piece.find('=');
        FormField field;
        field.raw.assign(piece);
        if (!PercentDecode(piece.substr(0, equals), true, field.name))
            return false;
        if (equals != std::string_view::npos && !PercentDecode(piece.substr(equals + 1), true, field.value))
            return false;
        fields.push_back(std::move(field));
    }
    return true;
}

std::string PercentEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            encoded.push_back(c);
        else
        {
            encoded.push_back('%');
            encoded.push_back(kHex[byte >> 4]);
            encoded.push_back(kHex[byte & 15]);
        }
    }
    return encoded;
}

const char* HttpStatusText(int status)
{
    switch (status)
    {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 417: return "Expectation Failed";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return status >= 500 ? "Server Error" : status >= 400 ? "Client Error" : "Status";
    }
}
} // namespace StandIn
