#include "Game/World/ParticleAutoKiller.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ParticleAutoKiller, "Assembly-CSharp.dll", "", "ParticleAutoKiller", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void ParticleAutoKiller::Start()
{
    particleSystem = GetComponent<KestoEngine::ParticleSystem>();
}

void ParticleAutoKiller::LateUpdate()
{
    if (particleSystem != nullptr && !particleSystem->IsAlive())
        KestoEngine::Object::Destroy(get_gameObject());
}
} // namespace Game
