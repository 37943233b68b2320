#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The board object of the older scene set-up: a behaviour with nothing to do, kept so that a
// scene carrying it still loads.
struct OldBoard : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(OldBoard, KestoEngine::MonoBehaviour)
};

// Names the class's registration, so that it is linked.
void LinkOldBoard();
