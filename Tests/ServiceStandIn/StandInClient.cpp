#include "Tests/ServiceStandIn/StandInClient.h"

#include "Tools/ServiceStandIn/HttpRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace StandInTests
{
namespace
{
// Guards against a hang only; every exchange on loopback takes milliseconds.
constexpr long kTimeoutMilliseconds = 20000;

size_t Collect(char* data, size_t size, size_t count, void* context)
{
    auto* result = static_cast<HttpResult*>(context);
    result->body.append(data, size * count);
    ++result->pieces;
    return size * count;
}

CURL* MakeEasy(const std::string& url, HttpResult& result)
{
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &result);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kTimeoutMilliseconds);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    return easy;
}

HttpResult Perform(CURL* easy, HttpResult& result, curl_slist* headers)
{
    result.code = curl_easy_perform(easy);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    return result;
}
} // namespace

HttpResult Get(const std::string& url)
{
    HttpResult result;
    CURL* easy = MakeEasy(url, result);
    return Perform(easy, result, nullptr);
}

HttpResult Post(const std::string& url, const std::string& body, const char* type)
{
    HttpResult result;
    CURL* easy = MakeEasy(url, result);
    curl_slist* headers = curl_slist_append(nullptr, (std::string("Content-Type: ") + type).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    return Perform(easy, result, headers);
}

HttpResult Send(const char* method, const std::string& url, const std::string& body)
{
    HttpResult result;
    CURL* easy = MakeEasy(url, result);
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method);
    curl_slist* headers = nullptr;
    if (!body.empty())
    {
        headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    }
    return Perform(easy, result, headers);
}

PendingGet::PendingGet(const std::string& url)
{
    m_Multi = curl_multi_init();
    m_Easy = MakeEasy(url, m_Result);
    curl_multi_add_handle(m_Multi, m_Easy);
}

PendingGet::~PendingGet()
{
    curl_multi_remove_handle(m_Multi, m_Easy);
    curl_easy_cleanup(m_Easy);
    curl_multi_cleanup(m_Multi);
}

bool PendingGet::Pump()
{
    if (m_Done)
        return true;
    int running = 0;
    curl_multi_perform(m_Multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &left))
        if (message->msg == CURLMSG_DONE)
        {
            m_Result.code = message->data.result;
            curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Result.status);
            m_Done = true;
        }
    return m_Done;
}

HttpResult PendingGet::Finish()
{
    for (int slices = 0; !Pump() && slices < 400; ++slices)
    {
        int ready = 0;
        curl_multi_poll(m_Multi, nullptr, 0, 50, &ready);
    }
    return m_Result;
}

std::string RawExchange(uint16_t port, const std::string& bytes)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
    {
        send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        for (;;)
        {
            pollfd watch{fd, POLLIN, 0};
            if (poll(&watch, 1, static_cast<int>(kTimeoutMilliseconds)) <= 0)
                break;
            char buffer[4096];
            const ssize_t got = recv(fd, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            answer.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return answer;
}

std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + StandIn::PercentEncode(name) + "=" + StandIn::PercentEncode(value);
    return body;
}

HostPropertyListValue ParseJson(const std::string& text)
{
    HostPropertyListValue value;
    std::string error;
    EXPECT_TRUE(HostParsePropertyListJSON(text.data(), text.size(), value, error)) << error << ": " << text;
    return value;
}

std::string TextOf(const HostPropertyListValue& object, const char* key)
{
    const HostPropertyListValue* value = object.Find(key);
    return value != nullptr ? value->text : std::string();
}

int64_t IntegerOf(const HostPropertyListValue& object, const char* key)
{
    const HostPropertyListValue* value = object.Find(key);
    return value != nullptr ? value->integer : -1;
}

void StandInFixture::SetUp()
{
    Launch();
}

void StandInFixture::Launch(ServiceStandInProcess::Options options)
{
    if (m_Service.IsRunning())
        m_Service.Stop(SIGTERM);
    options.program = KESTO_SERVICE_PROGRAM;
    options.folder = m_Folder.Path();
    std::string error;
    ASSERT_TRUE(m_Service.Start(options, error)) << error;
}

HostPropertyListValue StandInFixture::Manifest()
{
    return ParseJson(Get(Url("/_standin/manifest")).body);
}

const HostPropertyListValue& StandInFixture::Dataset(const HostPropertyListValue& manifest, const std::string& name)
{
    static const HostPropertyListValue kNone;
    for (const HostPropertyListValue& dataset : manifest.Find("datasets")->elements)
        if (TextOf(dataset, "name") == name)
            return dataset;
    ADD_FAILURE() << "no dataset " << name;
    return kNone;
}
} // namespace StandInTests
