#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"

namespace Sample
{
// A quad facing the camera (which looks along +z), centred on its object, 2 × halfWidth by
// 2 × halfHeight, its uv over the whole texture. A texture whose first row is the picture's top
// (a camera's frame) is shown upright with rowsFromTheTop.
KestoEngine::Mesh* MakeSampleQuad(float halfWidth = 1.0f, float halfHeight = 1.0f, bool rowsFromTheTop = false);
// A new game object at the position, showing the mesh with the material.
void ShowSampleQuad(const char* name, const KestoEngine::Vector3& position, KestoEngine::Mesh* mesh,
                    KestoEngine::Material* material);
} // namespace Sample
