#include "Tests/Support/AnalyticsRecorder.h"

AnalyticsRecorder::AnalyticsRecorder()
    : m_Server([](const LocalHTTPRequest&, LocalHTTPReply& reply) {
          reply.Respond(200, "OK", {{"Content-Type", "text/plain"}}, "");
      })
{
}

std::vector<std::string> AnalyticsRecorder::GetEvents() const
{
    std::vector<std::string> events;
    for (const LocalHTTPRequest& request : m_Server.GetRequests())
        events.push_back(MaskKey(request.target));
    return events;
}

std::string AnalyticsRecorder::MaskKey(const std::string& target)
{
    const size_t query = target.find('?');
    if (query == std::string::npos)
        return target;
    std::string masked = target.substr(0, query + 1);
    size_t start = query + 1;
    while (start <= target.size())
    {
        size_t end = target.find('&', start);
        if (end == std::string::npos)
            end = target.size();
        const std::string pair = target.substr(start, end - start);
        masked += pair.rfind("_k=", 0) == 0 ? "_k=***" : pair;
        if (end < target.size())
            masked += '&';
        start = end + 1;
    }
    return masked;
}
