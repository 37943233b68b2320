#include "ScriptingAPI/Animation/AnimationClip.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AnimationClip, "KestoEngine.dll", "KestoEngine", "AnimationClip", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkAnimationClipClasses()
{
}

void AnimationClip::ctor()
{
    Object::ctor();
}
} // namespace KestoEngine
