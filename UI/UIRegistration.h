#pragma once

// The managed UI's classes (assembly "KestoEngine.UI.dll"), registered before the script
// runtime starts, and the seams the UI fills. The engine's start-up (RegisterAllClasses) calls
// it with every module's registration.
namespace KestoEngine::UI
{
void RegisterUISystem();
} // namespace KestoEngine::UI
