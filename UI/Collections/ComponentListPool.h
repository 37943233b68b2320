#pragma once

#include "Kits/Lintra/LintraList.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "UI/Collections/ObjectPool.h"

// Pooled lists of components and of canvases for the UI's component queries: taken for one
// query, cleared on release.
namespace KestoEngine
{
struct Canvas;
}

namespace KestoEngine::UI
{
struct ComponentListPool : lintra::Object
{
    LINTRA_OBJECT(ComponentListPool, lintra::Object)
    using Pool = ObjectPool<lintra::List<Component*>*>;

    static Pool* s_ComponentListPool;

    static lintra::List<Component*>* Get();
    static void Release(lintra::List<Component*>* toRelease);
    static Pool* GetPool();
};

struct CanvasListPool : lintra::Object
{
    LINTRA_OBJECT(CanvasListPool, lintra::Object)
    using Pool = ObjectPool<lintra::List<Canvas*>*>;

    static Pool* s_CanvasListPool;

    static lintra::List<Canvas*>* Get();
    static void Release(lintra::List<Canvas*>* toRelease);
    static Pool* GetPool();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkComponentListPoolClasses();
} // namespace KestoEngine::UI
