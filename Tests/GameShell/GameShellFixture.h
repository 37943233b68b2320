#pragma once
// The game state as the game's first scene holds it, built in code: an object with the game state
// and its analytics client, the save file in a fresh folder, the log collected, and the game's
// clock fixed when a test asks. Every object a test makes is destroyed after it and the static
// instances are cleared.
#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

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
    // The save file's text as it is on disk.
    std::string SaveFileText() const;
    // Opens the store anew in the test's folder, as a new run of the game would.
    void ReopenStore();
    // The log lines since the test began (or since ClearLog).
    const std::vector<std::string>& Logged() const;
    bool LoggedLine(const std::string& line) const;
    bool LoggedContaining(const std::string& part) const;
    void ClearLog();
    // Runs the destructions the scripts asked for during the frame.
    void EndFrame();

    std::unique_ptr<TemporaryDirectory> folder;

private:
    std::vector<int32_t> m_Made;
};

lintra::String* Text(const char* text);
std::string Utf8(lintra::String* text);
std::vector<int32_t> Values(Game::IntArray array);
