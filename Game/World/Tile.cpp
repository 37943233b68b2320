#include "Game/World/Tile.h"

#include "Game/World/WorldManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Physics/Collider.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(Tile, "Assembly-CSharp.dll", "", "Tile", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void Tile::Start()
{
    realCenter = getRealCenter();
}

KestoEngine::Vector3 Tile::getRealCenter()
{
    if (auto* box = get_gameObject()->GetComponent<KestoEngine::BoxCollider>())
        return get_transform()->TransformPoint(box->get_center());
    return get_transform()->get_position();
}

float Tile::GetRendererSize()
{
    KestoEngine::Renderer* renderer = get_gameObject()->get_renderer();
    return renderer != nullptr ? renderer->get_bounds().get_extents().get_magnitude() : 0.0f;
}
} // namespace Game
