#pragma once
// The engine behind the managed game objects, components and transforms: classes, message
// tables and a script manager over "KestoEngine.dll" and "Assembly-CSharp.dll"; every family
// of bindings registered the way the player does, before the runtime starts.
#include "Tests/Support/ManagedRaise.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

lintra::String* Text(const char* text);
// Element i of an array the engine made (read as the runtime's array, not through a typed view).
lintra::Object* ElementAt(lintra::Array* array, int32_t index);
std::string Utf8(lintra::String* text);
// Whether the runtime already existed when the engine's bindings were registered.
bool BindingsRegisteredAfterRuntimeStart();

struct LoggedMessage
{
    std::string message;
    int mode;
    int instanceID;
};

// Collects what reaches the log while it lives.
class LoggedMessages
{
public:
    LoggedMessages();
    ~LoggedMessages();
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;
    const std::vector<LoggedMessage>& All() const;
};

class GameObjectApiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    // Destroys what the test made through the managed constructors.
    void TearDown() override;

    // `new GameObject(name)`, remembered for the clean-up.
    KestoEngine::GameObject* NewGameObject(const char* name);
    void Remember(KestoEngine::Object* object);

private:
    std::vector<int32_t> m_Made;
};
