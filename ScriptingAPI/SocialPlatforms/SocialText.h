#pragma once

#include "Kits/ClassLibrary/System/String.h"

#include <string>

// The pieces of the social classes' ToString texts: a missing string concatenates as nothing,
// as in the managed "+".
namespace KestoEngine::SocialPlatforms::Impl
{
inline std::string TextOf(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string();
}

inline std::string TextOf(bool value)
{
    return value ? "True" : "False";
}

inline lintra::String* ManagedText(const std::string& text)
{
    return System::StringMembers::FromUTF8(text.c_str());
}
} // namespace KestoEngine::SocialPlatforms::Impl
