#pragma once

// Installs the event system's physics queries over the scripts' own physics calls (Physics and
// Physics2D, RaycastAll and Raycast), as the UI's raycasters use them in a player.
namespace KestoEngine::EventSystems
{
void InstallScriptPhysicsQueries();
} // namespace KestoEngine::EventSystems
