#include "Game/Sample/SampleQuads.h"

#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

#include <initializer_list>

namespace Sample
{
namespace
{
template <class T>
lintra::ArrayOf<T>* ArrayOf(std::initializer_list<T> values)
{
    auto* array = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), static_cast<intptr_t>(values.size()));
    int32_t index = 0;
    for (const T& value : values)
        array->Elements()[index++] = value;
    return array;
}
} // namespace

KestoEngine::Mesh* MakeSampleQuad(float halfWidth, float halfHeight, bool rowsFromTheTop)
{
    auto* mesh = lintra::New<KestoEngine::Mesh>(&lintra::ClassStorage<KestoEngine::Mesh>());
    mesh->ctor();
    mesh->set_vertices(ArrayOf<KestoEngine::Vector3>({{-halfWidth, -halfHeight, 0.0f},
                                                      {-halfWidth, halfHeight, 0.0f},
                                                      {halfWidth, halfHeight, 0.0f},
                                                      {halfWidth, -halfHeight, 0.0f}}));
    mesh->set_normals(ArrayOf<KestoEngine::Vector3>({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}));
    const float bottom = rowsFromTheTop ? 1.0f : 0.0f;
    const float top = 1.0f - bottom;
    mesh->set_uv(ArrayOf<KestoEngine::Vector2>({{0, bottom}, {0, top}, {1, top}, {1, bottom}}));
    mesh->set_triangles(ArrayOf<int32_t>({0, 1, 2, 0, 2, 3}));
    return mesh;
}

void ShowSampleQuad(const char* name, const KestoEngine::Vector3& position, KestoEngine::Mesh* mesh,
                    KestoEngine::Material* material)
{
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8(name));
    holder->get_transform()->set_position(position);
    holder->AddComponent<KestoEngine::MeshFilter>()->set_mesh(mesh);
    holder->AddComponent(lintra::NewStringUTF8("MeshRenderer"));
    holder->get_renderer()->set_material(material);
}
} // namespace Sample
