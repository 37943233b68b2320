#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// How the UI destroys what it made: deferred while playing, at once in the editor, so that
// objects never vanish in the middle of a frame's callbacks.
namespace KestoEngine
{
struct Object;
}

namespace KestoEngine::UI
{
struct Misc : lintra::Object
{
    LINTRA_OBJECT(Misc, lintra::Object)

    // A game object leaves its hierarchy at once, though it is destroyed at the end of the frame.
    static void Destroy(KestoEngine::Object* obj);
    // Outside the editor this defers too.
    static void DestroyImmediate(KestoEngine::Object* obj);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkMiscClasses();
} // namespace KestoEngine::UI
