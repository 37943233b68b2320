#pragma once

// The assembly the managed UI's classes belong to, as scripts and the engine name it.
namespace KestoEngine::UI
{
inline constexpr const char* kUIAssembly = "KestoEngine.UI.dll";
} // namespace KestoEngine::UI
