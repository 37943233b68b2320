#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"

namespace KestoEngine
{
// A legacy animation clip as scripts hold it: what an animation state plays.
struct AnimationClip : Object
{
    LINTRA_OBJECT(AnimationClip, Object)

    void ctor();
};

void LinkAnimationClipClasses();
} // namespace KestoEngine
