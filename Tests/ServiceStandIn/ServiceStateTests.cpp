// What kesto-service keeps and writes: the same data for one seed, accounts and posts that
// survive a kill and a restart, and the game's settings file with its classification section
// read back by the game's own reader, every other section kept.
#include "Kits/Services/ServiceSettings.h"
#include "Tests/ServiceStandIn/StandInClient.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace StandInTests
{
namespace
{
constexpr const char* kBase = "/service/projects/sand_reef";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::map<std::string, std::string> FilesUnder(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadFile(entry.path().string());
    return files;
}

int RunProgram(const std::string& arguments)
{
    // A run that should end but serves instead is ended by the guard rather than hanging the test.
    const std::string command =
        std::string("timeout 300 \"") + KESTO_SERVICE_PROGRAM + "\" " + arguments + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

unsigned ModeOf(const std::string& path)
{
    struct stat status{};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

class ServiceState : public StandInFixture
{
protected:
    // The fixture's first run is replaced by runs with a state folder.
    void SetUp() override {}

    ServiceStandInProcess::Options Kept()
    {
        ServiceStandInProcess::Options options;
        options.stateFolder = m_Folder / "state";
        options.settingsFile = m_Folder / "Services.json";
        options.seed = 7;
        return options;
    }

    std::string SignUpForm(const std::string& user)
    {
        return FormBody({{"username", user}, {"password", "pass1234"}, {"email", user + "@x"}, {"real_name", "R"}});
    }
};
} // namespace

TEST_F(ServiceState, OneSeedWritesTheSameBytesTwiceAndAnotherSeedOtherData)
{
    ASSERT_EQ(RunProgram("--seed 5 --write-data \"" + (m_Folder / "a") + "\""), 0);
    ASSERT_EQ(RunProgram("--seed 5 --write-data \"" + (m_Folder / "b") + "\""), 0);
    ASSERT_EQ(RunProgram("--seed 6 --write-data \"" + (m_Folder / "c") + "\""), 0);
    const auto first = FilesUnder(m_Folder / "a");
    EXPECT_GT(first.size(), 150u);
    EXPECT_TRUE(first == FilesUnder(m_Folder / "b"));
    const auto other = FilesUnder(m_Folder / "c");
    size_t differing = 0;
    for (const auto& [path, bytes] : other)
    {
        const auto same = first.find(path);
        differing += same == first.end() || same->second != bytes ? 1 : 0;
    }
    // The words and the start-up file are the seed's alike; the slides, ids and totals are not.
    EXPECT_GT(differing, other.size() * 3 / 4);
    EXPECT_EQ(first.at("host/startup.json"), other.at("host/startup.json"));
}

TEST_F(ServiceState, AccountsAndPostsSurviveAKillAndARestart)
{
    Launch(Kept());
    const HostPropertyListValue made = ParseJson(Post(Url(std::string(kBase) + "/signup"), SignUpForm("VAEL-7")).body);
    const HostPropertyListValue manifest = Manifest();
    const HostPropertyListValue& subject = Dataset(manifest, "brown_nuclei").Find("subjects")->elements.at(0);
    const std::string workflow = TextOf(Dataset(manifest, "brown_nuclei"), "workflow_id");
    const std::string form = FormBody({{"classification[subject_ids][]", TextOf(subject, "id")},
                                       {"classification[annotations][0][a-1]", "1"},
                                       {"classification[annotations][1][a-2]", "1"},
                                       {"classification[annotations][2][a-3]", "2"},
                                       {"classification[annotations][3][a-4]", "3"},
                                       {"classification[annotations][4][a-5]", "0"},
                                       {"classification[annotations][5][user_id]", TextOf(made, "id")}});
    const std::string classifications = std::string(kBase) + "/workflows/" + workflow + "/classifications";
    ASSERT_EQ(Post(Url(classifications), form).status, 201);
    const std::string totals = std::string(kBase) + "/subjects/" + TextOf(subject, "cellara_id");
    // The totals, without the slide's address, which names the port.
    const auto totalsOf = [&] {
        const HostPropertyListValue read = ParseJson(Get(Url(totals)).body);
        return std::to_string(IntegerOf(read, "classification_count")) + HostWritePropertyListJSON(*read.Find("metadata"));
    };
    const std::string totalsBefore = totalsOf();
    const int64_t count = IntegerOf(ParseJson(Get(Url(kBase)).body), "classification_count");
    const std::string password = Kits::ParseServiceSettings(ReadFile(m_Folder / "Services.json")).settings.classification.password;

    // Killed without a chance to write anything more, then started on the same folder.
    EXPECT_EQ(m_Service.Stop(SIGKILL), -SIGKILL);
    Launch(Kept());
    const HostPropertyListValue login =
        ParseJson(Get(Url(std::string(kBase) + "/login?username=VAEL-7&password=pass1234")).body);
    EXPECT_EQ(TextOf(login, "api_key"), TextOf(made, "api_key"));
    EXPECT_EQ(TextOf(login, "id"), TextOf(made, "id"));
    EXPECT_EQ(TextOf(ParseJson(Post(Url(std::string(kBase) + "/signup"), SignUpForm("VAEL-7")).body), "api_key"), "");
    EXPECT_EQ(IntegerOf(ParseJson(Get(Url(kBase)).body), "classification_count"), count);
    EXPECT_EQ(totalsOf(), totalsBefore);
    EXPECT_EQ(TextOf(ParseJson(Post(Url(classifications), form).body), "id"), "2");
    EXPECT_EQ(Kits::ParseServiceSettings(ReadFile(m_Folder / "Services.json")).settings.classification.password, password);

    // The folder is its owner's alone, and the password is kept only as a hash.
    EXPECT_EQ(ModeOf(m_Folder / "state"), 0700u);
    for (const char* file : {"accounts.json", "classifications.log", "password", "seed"})
        EXPECT_EQ(ModeOf(m_Folder / ("state/" + std::string(file))), 0600u) << file;
    EXPECT_EQ(ReadFile(m_Folder / "state/accounts.json").find("pass1234"), std::string::npos);

    // Reset forgets accounts and posts, in the folder too.
    EXPECT_EQ(Post(Url("/_standin/reset"), "").status, 200);
    EXPECT_EQ(IntegerOf(ParseJson(Get(Url(kBase)).body), "classification_count"),
              IntegerOf(Manifest(), "classification_count"));
    m_Service.Stop(SIGTERM);
    Launch(Kept());
    EXPECT_EQ(TextOf(ParseJson(Get(Url(std::string(kBase) + "/login?username=VAEL-7&password=pass1234")).body),
                     "api_key"),
              "");
}

TEST_F(ServiceState, TheSettingsFileGainsItsClassificationSectionAndKeepsTheOthers)
{
    const std::string settingsFile = m_Folder / "Services.json";
    m_Folder.WriteFile("Services.json",
                       "{\"mode\": \"scripted\", \"analytics\": {\"baseURL\": \"http://127.0.0.1:9/\", \"apiKey\": "
                       "\"analytics-key\"}, \"accounts\": {\"adAppId\": \"app-7\"}, \"script\": {\"logoutFrames\": 4}}");
    Launch(Kept());
    const Kits::ServiceSettingsRead read = Kits::ParseServiceSettings(ReadFile(settingsFile));
    ASSERT_EQ(read.warning, "");
    const Kits::ClassificationSection& section = read.settings.classification;
    EXPECT_EQ(section.liveBaseURL, Url("/service/"));
    EXPECT_EQ(section.devBaseURL, Url("/service-dev/"));
    EXPECT_EQ(section.hostDataURL, Url("/host/"));
    EXPECT_EQ(section.probeURL, Url("/probe"));
    EXPECT_EQ(section.emailDomain, "@standin.kesto.test");
    EXPECT_EQ(section.password.size(), 8u);
    EXPECT_EQ(section.requestTimeoutSeconds, Kits::ClassificationSection::kDefaultRequestTimeoutSeconds);
    const std::vector<std::string> secrets = read.settings.Secrets();
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), section.password), secrets.end());
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), "analytics-key"), secrets.end());
    // The other sections are as they were.
    EXPECT_EQ(read.settings.mode, Kits::ServiceMode::Scripted);
    EXPECT_EQ(read.settings.analyticsBaseURL, "http://127.0.0.1:9/");
    EXPECT_EQ(read.settings.accounts.at("adAppId"), "app-7");
    EXPECT_EQ(read.settings.script.logoutFrames, 4);
    EXPECT_EQ(ModeOf(settingsFile), 0600u);
    // Each address answers as the client expects; the test address does not answer at all.
    EXPECT_EQ(Get(section.probeURL).status, 200);
    EXPECT_EQ(Get(section.hostDataURL + "startup.json").status, 200);
    EXPECT_EQ(Get(section.liveBaseURL + "projects/sand_reef").status, 200);
    EXPECT_EQ(Get(section.testURL).code, CURLE_COULDNT_CONNECT);
    // The password is made once per state folder; a run on a pinned clock asks for a longer time-out.
    m_Service.Stop(SIGTERM);
    ServiceStandInProcess::Options patient = Kept();
    patient.requestTimeoutSeconds = 3600;
    Launch(patient);
    const Kits::ClassificationSection again = Kits::ParseServiceSettings(ReadFile(settingsFile)).settings.classification;
    EXPECT_EQ(again.password, section.password);
    EXPECT_EQ(again.requestTimeoutSeconds, 3600);
}

TEST_F(ServiceState, ADamagedSettingsFileOrAnotherSeedsFolderIsRefusedAndLeftAsItIs)
{
    const std::string damaged = "{\"analytics\": {\"apiKey\": ";
    m_Folder.WriteFile("Services.json", damaged);
    const std::string arguments = "--state \"" + (m_Folder / "state") + "\" --seed 7 --settings \"" +
                                  (m_Folder / "Services.json") + "\" --port-file \"" + (m_Folder / "port") + "\"";
    EXPECT_EQ(RunProgram(arguments), 1);
    EXPECT_EQ(ReadFile(m_Folder / "Services.json"), damaged);
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "port"));

    EXPECT_EQ(RunProgram("--state \"" + (m_Folder / "state") + "\" --seed 8 --port-file \"" + (m_Folder / "port") + "\""), 1);
    EXPECT_EQ(ReadFile(m_Folder / "state/seed"), "7");
    EXPECT_EQ(RunProgram("--seed banana"), 2);
    for (const char* timeout : {"0", "3601", "-5", "soon"})
        EXPECT_EQ(RunProgram(std::string("--request-timeout ") + timeout), 2) << timeout;
    EXPECT_EQ(RunProgram("--colour red"), 2);
    EXPECT_EQ(RunProgram("--help"), 0);
}
} // namespace StandInTests
