#include "Game/World/CloudRunner.h"

#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(CloudRunner, "Assembly-CSharp.dll", "", "CloudRunner", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void CloudRunner::ctor()
{
    MonoBehaviour::ctor();
    windDirection = 11.8f;
    limit = 1000.0f;
}

void CloudRunner::Update()
{
    KestoEngine::Transform* transform = get_transform();
    KestoEngine::Vector3 position = transform->get_localPosition();
    position.x += windDirection * KestoEngine::Time::get_deltaTime();
    if (position.x >= limit)
        position.x = -limit;
    transform->set_localPosition(position);
}
} // namespace Game
