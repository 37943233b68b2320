#pragma once
// The small steps the landmarks and the end of the world take on their objects; each does nothing
// for an object that is not there.
#include <string>

namespace KestoEngine
{
struct GameObject;
}

namespace Game
{
// Plays the animator state at its start (any layer) when the object has an animator.
void PlayLandmarkState(KestoEngine::GameObject* object, const char* state);
// Switches on the object's renderer of that class ("MeshRenderer", "SkinnedMeshRenderer").
void EnableLandmarkRenderer(KestoEngine::GameObject* object, const char* rendererClass);
// Plays the object's particle system.
void PlayLandmarkParticles(KestoEngine::GameObject* object);
// The delayed loop of a landmark after its opening: the states of its name's row.
void PlayLandmarkDelayedLoop(KestoEngine::GameObject* object, const std::string& name);
} // namespace Game
