#pragma once

// Installs the event system's physics queries over the scripts' own physics calls
// (Physics.RaycastAll, Physics.Raycast and Physics2D.Raycast), as the UI's raycasters use them in a player.
namespace KestoEngine::EventSystems
{
void InstallScriptPhysicsQueries();
} // namespace KestoEngine::EventSystems
