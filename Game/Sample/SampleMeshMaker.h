#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The sample's script that makes its meshes in code, as the game makes its board and slide
// quads: in Start it builds a quad with vertices, uv and triangles, gives it a material of the
// "Diffuse" shader (the text shader's where the data lacks it) tinted and textured with a 64 x 64 checker drawn pixel by pixel, and gives a
// second quad a material made from shader text; each quad is a new game object with a mesh
// filter and a mesh renderer. It logs what it made.
namespace Sample
{
struct MeshMaker : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(MeshMaker, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
};

// The shader text the second quad's material is made from.
inline constexpr const char* kSampleMeshMakerShaderText =
    "Shader \"Sample/Scripted Tint\" { Properties { _Color (\"Main Color\", Color) = (1,1,1,1) } "
    "SubShader { Pass { Lighting Off Cull Off SetTexture [_Dummy] { constantColor [_Color] combine constant } } } }";

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleMeshMaker();
} // namespace Sample
