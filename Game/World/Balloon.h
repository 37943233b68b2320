#pragma once

#include "Game/World/activeObject.h"

// A balloon over a tile: asked to die, it fires its pop trigger and removes itself once the delay
// has run out, so that the pop plays before it goes.
namespace Game
{
struct Balloon : activeObject
{
    LINTRA_OBJECT(Balloon, activeObject)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, killWithDelayAndAnimation, float timerSet, lintra::String* anim)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, runkillTimer)
};
} // namespace Game
