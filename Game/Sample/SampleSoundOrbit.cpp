#include "Game/Sample/SampleSoundOrbit.h"

#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Sample
{
// clang-format off
LINTRA_CLASS(SoundOrbit, "Assembly-CSharp.dll", "Sample", "SoundOrbit", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(SoundFlyBy, "Assembly-CSharp.dll", "Sample", "SoundFlyBy", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void SoundOrbit::Start()
{
    LINTRA_FRAME_AT(&SoundOrbit::Start, "SoundOrbit.cs", 16);
    if (auto* source = GetComponent<KestoEngine::AudioSource>())
        source->SetCone(coneInside, coneOutside, coneOutsideVolume);
}

void SoundOrbit::Update()
{
    LINTRA_FRAME_AT(&SoundOrbit::Update, "SoundOrbit.cs", 22);
    const int32_t step = framesPerStep > 0 ? frames / framesPerStep : 0;
    // Mathf.Deg2Rad: pi / 180 in single precision.
    const float angle = static_cast<float>(step) * stepDegrees * 0.017453292f;
    get_transform()->set_position(KestoEngine::Vector3(radius * KestoEngine::Mathf::Sin(angle), 0.0f,
                                                       radius * KestoEngine::Mathf::Cos(angle)));
    ++frames;
}

void SoundFlyBy::Update()
{
    LINTRA_FRAME_AT(&SoundFlyBy::Update, "SoundFlyBy.cs", 12);
    KestoEngine::Transform* transform = get_transform();
    const float step = KestoEngine::Time::get_deltaTime();
    const KestoEngine::Vector3 position = transform->get_position();
    transform->set_position(KestoEngine::Vector3(position.x + velocity.x * step, position.y + velocity.y * step,
                                                 position.z + velocity.z * step));
}

void LinkSampleSoundOrbit()
{
}
} // namespace Sample
