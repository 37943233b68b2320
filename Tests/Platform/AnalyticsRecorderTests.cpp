#include "Kits/Host/HostURLLoader.h"
#include "Kits/Services/ServiceSettings.h"
#include "Platform/iOS/WWW.h"
#include "Tests/Support/AnalyticsRecorder.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{
bool PumpUntilDone(WWW& request)
{
    for (int round = 0; round < 1000 && !request.IsDone(); ++round)
        HostMainURLLoader().Pump(10);
    return request.IsDone();
}

// An analytics event built as the game's client builds it, from the endpoint and key of the
// service settings, reaches the loopback recorder with its path and query intact, and nothing
// logged on the way holds the key.
TEST(AnalyticsRecorder, AnEventArrivesWithItsPathAndQueryAndTheKeyIsNeverLogged)
{
    AnalyticsRecorder recorder;
    const std::string key = "0123456789abcdef0123456789abcdef01234567";
    const Kits::ServiceSettingsRead read = Kits::ParseServiceSettings(
        R"({"analytics": {"baseURL": ")" + recorder.BaseURL() + R"(", "apiKey": ")" + key + R"("}})");
    ASSERT_EQ(read.warning, "");
    const std::string url = read.settings.analyticsBaseURL + "e?_k=" + read.settings.analyticsKey +
                            "&level=3&name=O%27Brien%20%C3%A9&_p=player-1&_n=Level%20complete";
    ConsoleCapture console;
    WWW* request = CreateWWW(url.c_str(), nullptr, -1, {});
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_EQ(request->GetError(), nullptr);
    request->Release();

    EXPECT_EQ(recorder.GetEvents(),
              std::vector<std::string>{"/e?_k=***&level=3&name=O%27Brien%20%C3%A9&_p=player-1&_n=Level%20complete"});
    EXPECT_EQ(console.Text().find(key), std::string::npos);
    EXPECT_EQ(Kits::MaskSecrets("GET " + url, read.settings.Secrets()).find(key), std::string::npos);
}

// Without a tracking endpoint the request fails at once: no host is asked.
TEST(AnalyticsRecorder, NoEndpointFailsTheRequestAtOnce)
{
    const Kits::ServiceSettings offline;
    const std::string url = offline.analyticsBaseURL + "e?_k=" + offline.analyticsKey + "&_n=Start";
    WWW* request = CreateWWW(url.c_str(), nullptr, -1, {});
    ASSERT_TRUE(PumpUntilDone(*request));
    EXPECT_NE(request->GetError(), nullptr);
    request->Release();
}

TEST(AnalyticsRecorder, MasksEveryKeyValueAndNothingElse)
{
    EXPECT_EQ(AnalyticsRecorder::MaskKey("/e?_k=abc&_kk=1&x=_k=2&_k="), "/e?_k=***&_kk=1&x=_k=2&_k=***");
    EXPECT_EQ(AnalyticsRecorder::MaskKey("/e"), "/e");
}
} // namespace
