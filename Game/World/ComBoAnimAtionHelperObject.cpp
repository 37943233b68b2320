#include "Game/World/ComBoAnimAtionHelperObject.h"

#include "Game/Shell/GameLog.h"
#include "Game/World/LandmarkSteps.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ComBoAnimAtionHelperObject, "Assembly-CSharp.dll", "", "ComBoAnimAtionHelperObject", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void ComBoAnimAtionHelperObject::ctor()
{
    MonoBehaviour::ctor();
    timeset = 8.0f;
}

void ComBoAnimAtionHelperObject::Update()
{
    if (done)
        return;
    timer += KestoEngine::Time::get_deltaTime();
    if (timer <= timeset)
        return;
    // The removal takes effect at the frame's end; the loop is started once.
    done = true;
    PlayLandmarkDelayedLoop(ToAnimate, GameUtf8(name));
    if (ToKill != nullptr)
        KestoEngine::Object::Destroy(ToKill);
}
} // namespace Game
