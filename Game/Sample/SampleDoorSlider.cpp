#include "Game/Sample/SampleDoorSlider.h"

#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(DoorSlider, "Assembly-CSharp.dll", "Sample", "DoorSlider", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_LITERAL(kSpeed, float, lintra::kFieldPublic)
    LINTRA_LITERAL(kTravel, float, lintra::kFieldPublic)
LINTRA_END()
// clang-format on

void DoorSlider::Update()
{
    LINTRA_FRAME_AT(&DoorSlider::Update, "DoorSlider.cs", 14);
    float step = kSpeed * KestoEngine::Time::get_deltaTime();
    if (travelled + step > kTravel)
        step = kTravel - travelled;
    travelled += step;
    KestoEngine::Transform* transform = get_transform();
    KestoEngine::Vector3 position = transform->get_position();
    position.z += returning ? -step : step;
    transform->set_position(position);
    if (travelled >= kTravel)
    {
        travelled = 0.0f;
        returning = !returning;
    }
}

void LinkSampleDoorSlider()
{
}
} // namespace Sample
