#pragma once
// The classification client as the start scene holds it, against kesto-service as a child
// process: the game state and the client on their own objects, a persistent data folder of the
// test's own (the save file and the slide images), the stand-in's "classification" settings in
// force, and frames on an injected clock with the web requests pumped between them. The
// loaded scene and the platform's reachability are the test's to set; the log is collected.
#include "Game/Analysis/CelManager.h"
#include "Game/Shell/GameManager.h"
#include "Kits/Services/ServiceSettings.h"
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/Support/ServiceStandInProcess.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DelayedCallManager;
class InputManager;
class TimeManager;

class ClassificationTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The stand-in's settings with a change of the test's; put in force before the client starts.
    void EditSettings(const std::function<void(Kits::ClassificationSection&)>& edit);
    // The game state and the client, each on its object; the client starts in the first frame.
    void StartClient();
    // The client and its object go, as at the end of a run; the game state stays.
    void StopClient();
    // The client and the game state go, and the save is read anew by the next start: a new run.
    void EndRun();
    // A new run on a new device: the data folder is emptied too.
    void StartOver();
    // One frame of the given seconds on the injected clock, the web requests pumped first.
    void Frame(double seconds = kFrameSeconds);
    // Frames until the condition holds; false when it does not within the frames.
    bool RunUntil(const std::function<bool()>& done, int frames, double seconds = kFrameSeconds);
    bool RunUntilLogged(const std::string& part, int frames, double seconds = kFrameSeconds);

    // Application.loadedLevelName and Application.internetReachability answer these.
    static void SetScene(const std::string& name);
    static void SetReachable(bool reachable);

    // Presses and holds the key (a key code) from the next frame on, or lets it go.
    void SetKey(int32_t code, bool down);

    // A fault of the stand-in, as its form gives it ("prefix=/host/&kind=offline").
    void AddFault(const std::string& fields);
    void ClearFaults();
    // The held answers of the paths under the prefix go out.
    void ReleaseHeld(const std::string& prefix = std::string());
    // A stored value of the save, written before the run starts (the game state reads it then).
    void PrepareSaved(const std::string& key, const std::string& value);
    std::string Url(const std::string& path) const { return s_Service->URL(path); }
    StandInTests::HttpResult StandInGet(const std::string& path) const { return StandInTests::Get(Url(path)); }
    HostPropertyListValue Manifest() const;
    // How many answers the stand-in holds.
    int64_t HeldCount() const;
    // The requests the stand-in recorded, oldest first.
    HostPropertyListValue Recorded() const;

    const std::vector<std::string>& Logged() const;
    bool LoggedContaining(const std::string& part) const;
    int CountContaining(const std::string& part) const;
    // The index of the first line holding the text at or after `from`; -1 when none.
    int IndexOf(const std::string& part, int from = 0) const;
    void ClearLog();

    // The persistent data folder, the save file's text there, and a stored value of it.
    std::string Documents() const;
    std::string SaveFileText() const;
    std::string SavedValue(const std::string& key) const;

    static constexpr double kFrameSeconds = 0.25;

    Game::GameManager* game = nullptr;
    Game::CelManager* client = nullptr;
    std::unique_ptr<TemporaryDirectory> folder;

private:
    std::vector<int32_t> m_Made;
    TimeManager* m_Time = nullptr;
    DelayedCallManager* m_Calls = nullptr;
    InputManager* m_Input = nullptr;
    double m_Realtime = 0.0;

    static std::unique_ptr<TemporaryDirectory> s_ServiceFolder;
    static std::unique_ptr<ServiceStandInProcess> s_Service;
    static Kits::ServiceSettings s_Settings;
};

lintra::String* Text(const std::string& text);
// The manifest's record of the dataset; an empty record when it has none.
const HostPropertyListValue& DatasetOf(const HostPropertyListValue& manifest, const std::string& name);
std::string Utf8(lintra::String* text);
// The saved statuses of a slide buffer whose 50 slots are ready.
std::string FullSlideBuffer();
// The elements of a stored list joined by ",".
std::vector<std::string> SplitList(const std::string& text);
