#pragma once
// What the stand-in's tests use to reach kesto-service: libcurl requests (no game code), raw
// socket exchanges for what a client would never send, and the JSON answers read back.
#include "Kits/Host/HostBundlePropertyList.h"
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>
#include <utility>
#include <vector>

namespace StandInTests
{
struct HttpResult
{
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
    // How many pieces the body came in.
    int pieces = 0;
    bool Failed() const { return code != CURLE_OK; }
};

HttpResult Get(const std::string& url);
// A form body as given, sent as application/x-www-form-urlencoded (or another type).
HttpResult Post(const std::string& url, const std::string& body,
                const char* type = "application/x-www-form-urlencoded");
HttpResult Send(const char* method, const std::string& url, const std::string& body = std::string());

// A request left running while the test does other things.
class PendingGet
{
public:
    explicit PendingGet(const std::string& url);
    ~PendingGet();
    // Lets the request progress without waiting; true once it has ended.
    bool Pump();
    // Waits on its socket until it ends (a guard of some seconds against a hang).
    HttpResult Finish();

private:
    CURLM* m_Multi = nullptr;
    CURL* m_Easy = nullptr;
    HttpResult m_Result;
    bool m_Done = false;
};

// The bytes sent on a fresh connection and everything the server answers until it closes.
std::string RawExchange(uint16_t port, const std::string& bytes);

// name=value pairs percent-encoded and joined by "&", as a web form sends them.
std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);

HostPropertyListValue ParseJson(const std::string& text);
std::string TextOf(const HostPropertyListValue& object, const char* key);
int64_t IntegerOf(const HostPropertyListValue& object, const char* key);

// A running kesto-service in a folder of the test's own.
class StandInFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // Starts (again) with these options; the folder and program are filled in.
    void Launch(ServiceStandInProcess::Options options = {});
    std::string Url(const std::string& path) const { return m_Service.URL(path); }
    // The manifest the running stand-in serves.
    HostPropertyListValue Manifest();
    const HostPropertyListValue& Dataset(const HostPropertyListValue& manifest, const std::string& name);

    TemporaryDirectory m_Folder;
    ServiceStandInProcess m_Service;
};
} // namespace StandInTests
