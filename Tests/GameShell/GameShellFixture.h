#pragma once
// The game state as the game's first scene holds it, built in code: an object with the game state
// and its analytics client, the save file in a fresh folder, the log collected, and the game's
// clock fixed when a test asks. Every object a test makes is destroyed after it and the static
// instances are cleared.
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/TemporaryDirectory.h"

class Object;
struct dfGUIManager;

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameShellTest : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    KestoEngine::GameObject* NewObject(const char* name);
    // A new object with a game state (and its analytics client); Awake has run.
    Game::GameManager* NewGameManager(const char* name = "GameManager");
    // "UI Root" with its GUI manager at that fixed size (the phone's screen by default).
    dfGUIManager* NewGuiRoot(int32_t width = 750, int32_t height = 1334);
    // The save file's text as it is on disk.
    std::string SaveFileText() const;
    // Opens the store anew in the test's folder, as a new run of the game would.
    void ReopenStore();
    // The log lines since the test began (or since ClearLog).
    const std::vector<std::string>& Logged() const;
    bool LoggedLine(const std::string& line) const;
    bool LoggedContaining(const std::string& part) const;
    void ClearLog();
    // Runs the destructions the scripts asked for during the frame, and the delayed calls and
    // coroutine waits that are due.
    void EndFrame();
    // A new frame at the given engine time (Time.time, and what delayed calls and waits are
    // timed by); the first call makes the time manager and the delayed-call manager the test uses.
    void SetEngineTime(double seconds);
    // The service stand-ins in the given mode, their answers delivered by RunServiceFrame.
    void UseServices(bool scripted);
    // One frame of the plug-in messages the services answer through.
    void RunServiceFrame();
    // A text resource scripts load by the path (Resources.Load), held by the engine's resource
    // manager as the build's resources file holds it.
    void AddTextResource(const std::string& path, const std::string& text);
    // Any engine object as a resource at that path (the test keeps it).
    void AddResource(const std::string& path, Object& asset);
    // Puts a line in the test's log, between the lines the code under test logs.
    static void Trace(const std::string& line);

    // A level load asked of the engine (Application.LoadLevel and its variants): the request is
    // traced as "load <name>" (a whole level at once), "load async <name>" or "load additive
    // <name>" and then handed to the engine.
    struct LevelRequest
    {
        std::string name;
        bool async = false;
        bool additive = false;
    };
    static std::vector<LevelRequest>& LevelRequests();
    // Runs as each level request arrives, before the engine sees it (empty: nothing runs).
    static std::function<void()>& OnLevelRequest();
    // Resources.UnloadUnusedAssets is traced as "unload unused assets" and not handed on (the
    // engine would queue it for its loading thread).
    // Application.loadedLevelName answers this name (traced as "loadedLevelName") while set.
    static void SetLoadedLevelName(const std::string& name);

    std::unique_ptr<TemporaryDirectory> folder;

private:
    std::vector<int32_t> m_Made;
    std::vector<Object*> m_MadeManagers;
    bool m_UsesServices = false;
};

lintra::String* Text(const char* text);
std::string Utf8(lintra::String* text);
std::vector<int32_t> Values(Game::IntArray array);
