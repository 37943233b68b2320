#include "Game/World/GradientBackground.h"

#include "Game/Shell/GameLog.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <algorithm>

namespace Game
{
// clang-format off
LINTRA_CLASS(GradientBackground, "Assembly-CSharp.dll", "", "GradientBackground", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
KestoEngine::GameObject* NewObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(GameText(name));
    return object;
}

KestoEngine::Mesh* GradientMesh(KestoEngine::Color top, KestoEngine::Color bottom)
{
    constexpr float w = GradientBackground::kPlaneHalfWidth;
    constexpr float h = GradientBackground::kPlaneHalfHeight;
    const KestoEngine::Vector3 corners[] = {{-w, h, 1.0f}, {w, h, 1.0f}, {-w, -h, 1.0f}, {w, -h, 1.0f}};
    const KestoEngine::Color colours[] = {top, top, bottom, bottom};
    constexpr int32_t triangles[] = {0, 1, 2, 1, 3, 2};
    auto* vertices = lintra::NewArrayOf<KestoEngine::Vector3>(lintra::ClassOf<KestoEngine::Vector3>(), 4);
    auto* colourArray = lintra::NewArrayOf<KestoEngine::Color>(lintra::ClassOf<KestoEngine::Color>(), 4);
    auto* indices = lintra::NewArrayOf<int32_t>(lintra::ClassOf<int32_t>(), 6);
    for (int32_t i = 0; i < 4; ++i)
    {
        vertices->At(i) = corners[i];
        colourArray->At(i) = colours[i];
    }
    for (int32_t i = 0; i < 6; ++i)
        indices->At(i) = triangles[i];
    auto* mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
    mesh->ctor();
    mesh->set_vertices(vertices);
    mesh->set_colors(colourArray);
    mesh->set_triangles(indices);
    return mesh;
}
} // namespace

void GradientBackground::ctor()
{
    MonoBehaviour::ctor();
    topColor = KestoEngine::Color::get_blue();
    bottomColor = KestoEngine::Color::get_white();
    gradientLayer = 7;
}

void GradientBackground::Awake()
{
    gradientLayer = std::clamp(gradientLayer, 0, 31);
    KestoEngine::Camera* own = GetComponent<KestoEngine::Camera>();
    if (own == nullptr)
    {
        GameError("Must attach GradientBackground script to the camera");
        return;
    }
    const int32_t bit = static_cast<int32_t>(1u << static_cast<uint32_t>(gradientLayer));
    own->set_clearFlags(KestoEngine::CameraClearFlags::Depth);
    own->set_cullingMask(own->get_cullingMask() & ~bit);

    KestoEngine::GameObject* cameraObject = NewObject("Gradient Cam");
    auto* gradientCamera = cameraObject->AddComponent<KestoEngine::Camera>();
    gradientCamera->set_depth(own->get_depth() - 1.0f);
    gradientCamera->set_cullingMask(bit);

    auto* material = lintra::New<KestoEngine::Material>(&lintra::ClassStorage<KestoEngine::Material>());
    material->ctor(GameText(kShaderText));
    KestoEngine::GameObject* plane = NewObject("Gradient Plane");
    plane->AddComponent<KestoEngine::MeshFilter>()->set_mesh(GradientMesh(topColor, bottomColor));
    plane->AddComponent(GameText("MeshRenderer"));
    plane->get_renderer()->set_material(material);
    plane->set_layer(gradientLayer);
}
} // namespace Game
