#include "Game/Sample/SampleMeshMaker.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(MeshMaker, "Assembly-CSharp.dll", "Sample", "MeshMaker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr int32_t kCheckerSize = 64;
constexpr int32_t kCheckerSquare = 16;

template <class T>
lintra::ArrayOf<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), static_cast<intptr_t>(values.size()));
    int32_t index = 0;
    for (const T& value : values)
        array->Elements()[index++] = value;
    return array;
}

// A quad two units wide facing the camera (which looks along +z), centred on its object.
KestoEngine::Mesh* MakeQuad()
{
    auto* mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
    mesh->ctor();
    mesh->set_vertices(ArrayOf<KestoEngine::Vector3>({{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f},
                                                      {1.0f, -1.0f, 0.0f}}));
    mesh->set_normals(ArrayOf<KestoEngine::Vector3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    mesh->set_uv(ArrayOf<KestoEngine::Vector2>({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    return mesh;
}

KestoEngine::Texture2D* MakeChecker()
{
    auto* texture = lintra::New<KestoEngine::Texture2D>(&lintra::ClassStorage<KestoEngine::Texture2D>());
    texture->ctor(kCheckerSize, kCheckerSize);
    const KestoEngine::Color light(1.0f, 1.0f, 1.0f, 1.0f), dark(0.2f, 0.4f, 0.9f, 1.0f);
    for (int32_t y = 0; y < kCheckerSize; ++y)
        for (int32_t x = 0; x < kCheckerSize; ++x)
            texture->SetPixel(x, y, ((x / kCheckerSquare + y / kCheckerSquare) & 1) != 0 ? dark : light);
    texture->Apply();
    return texture;
}

// A new game object at the position, showing the mesh with the material.
void ShowQuad(const char* name, const KestoEngine::Vector3& position, KestoEngine::Mesh* mesh,
              KestoEngine::Material* material)
{
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8(name));
    holder->get_transform()->set_position(position);
    holder->AddComponent<KestoEngine::MeshFilter>()->set_mesh(mesh);
    holder->AddComponent(lintra::NewStringUTF8("MeshRenderer"));
    holder->get_renderer()->set_material(material);
}
} // namespace

void MeshMaker::Start()
{
    LINTRA_FRAME_AT(&MeshMaker::Start, "MeshMaker.cs", 12);
    // Data without the default resources has no "Diffuse": the text shader stands in.
    KestoEngine::Material* textured =
        lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    if (KestoEngine::Shader* diffuse = KestoEngine::Shader::Find(lintra::NewStringUTF8("Diffuse")))
        textured->ctor(diffuse);
    else
        textured->ctor(lintra::NewStringUTF8(kSampleMeshMakerShaderText));
    textured->set_color(KestoEngine::Color(1.0f, 0.9f, 0.6f, 1.0f));
    KestoEngine::Texture2D* checker = MakeChecker();
    textured->set_mainTexture(checker);
    ShowQuad("Scripted Quad", KestoEngine::Vector3(-1.2f, 1.0f, -6.0f), MakeQuad(), textured);

    auto* tinted = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    tinted->ctor(lintra::NewStringUTF8(kSampleMeshMakerShaderText));
    tinted->set_color(KestoEngine::Color(0.9f, 0.3f, 0.2f, 1.0f));
    ShowQuad("Text Shader Quad", KestoEngine::Vector3(1.2f, 1.0f, -6.0f), MakeQuad(), tinted);

    using System::StringMembers::Format;
    lintra::String* text =
        Format(lintra::NewStringUTF8("Made quads: {0} and {1}, checker {2}x{3}"),
               textured->get_shader()->get_name(), tinted->get_shader()->get_name(),
               lintra::BoxValue(checker->get_width()), lintra::BoxValue(checker->get_height()));
    KestoEngine::Debug::Log(SampleLine(this, text));
}

void LinkSampleMeshMaker()
{
}
} // namespace Sample
