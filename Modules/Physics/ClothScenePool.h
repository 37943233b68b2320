#pragma once

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>
#include <vector>

class NxScene;

// One scene's step before drawing, run as a job: the scene moves by the smoothed frame time,
// its gravity and its cloths' accelerations scaled by fixed step / frame time.
struct ClothSceneJob
{
    NxScene* scene = nullptr;
    float fixedDeltaTime = 0.0f;
    float frameTime = 0.0f;
    Vector3f gravity;
};
void* StepClothScene(void* job);

// The scenes skinned cloths are simulated in, one cloth job per scene before drawing: null
// until a cloth needs one, at most min(4 × processors, 32) of them (one below 2 processors).
std::vector<NxScene*>& GetClothScenePool();
// Sizes the pool for the processor count and empties it (its scenes released).
void ResetClothScenePool(int processorCount);
// The scene a new skinned cloth goes to: a new or empty one first, else the least loaded.
NxScene* FindClothScene();
// Tells every engine cloth of the scene that its kit cloth is going, before the scene goes.
void DetachClothsOfScene(NxScene& scene);
