#include "Game/Shell/GameLog.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/Debug.h"

namespace Game
{
lintra::String* GameText(const char* text)
{
    return System::StringMembers::FromUTF8(text);
}

lintra::String* GameText(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

std::string GameUtf8(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string();
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

void GameLog(const std::string& line)
{
    KestoEngine::Debug::Log(GameText(line));
}

void GameWarning(const std::string& line)
{
    KestoEngine::Debug::LogWarning(GameText(line));
}

void GameError(const std::string& line)
{
    KestoEngine::Debug::LogError(GameText(line));
}
} // namespace Game
