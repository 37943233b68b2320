#pragma once
// A MonoManager of the test's own in the manager slot (the one there before comes back
// afterwards), and what the log shows while scripts run.
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct LoggedEntry
{
    std::string message;
    std::string stackTrace;
    LogType type;
};

// Collects what the log hands its callback while it lives (from any thread).
class LogEntryCapture
{
public:
    LogEntryCapture();
    ~LogEntryCapture();
    LogEntryCapture(const LogEntryCapture&) = delete;
    LogEntryCapture& operator=(const LogEntryCapture&) = delete;

    std::vector<LoggedEntry> Entries() const;
    std::vector<std::string> Messages(LogType type) const;
};

class MonoManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new manager, which puts itself in the manager slot.
    MonoManager& MakeManager();
    void DeleteManager();
    // Awakens the manager; answers the errors it logged.
    std::vector<std::string> AwakenCollectingErrors(MonoManager& manager);

private:
    MonoManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
};

// A manager over "KestoEngine.dll" and "Assembly-CSharp.dll", awakened, for the tests of
// exceptions and invocations.
class ScriptBridgeTest : public MonoManagerTest
{
protected:
    void SetUp() override;
};
