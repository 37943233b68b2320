#pragma once

// The managed UI's classes (assembly "KestoEngine.UI.dll"), registered before the script
// runtime starts. The application's start-up calls it with the other script libraries.
namespace KestoEngine::UI
{
void RegisterUISystem();
} // namespace KestoEngine::UI
