#include "UI/Collections/ComponentListPool.h"

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Canvas/Canvas.h"

namespace KestoEngine::UI
{
ComponentListPool::Pool* ComponentListPool::s_ComponentListPool = nullptr;
CanvasListPool::Pool* CanvasListPool::s_CanvasListPool = nullptr;

// clang-format off
LINTRA_CLASS(ComponentListPool, kUIAssembly, "KestoEngine.UI", "ComponentListPool", lintra::Object,
             lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(s_ComponentListPool, lintra::kFieldPrivate)
    LINTRA_METHOD(Get, lintra::kMethodPublic)
    LINTRA_METHOD(Release, lintra::kMethodPublic)
LINTRA_END()
LINTRA_CLASS(CanvasListPool, kUIAssembly, "KestoEngine.UI", "CanvasListPool", lintra::Object,
             lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(s_CanvasListPool, lintra::kFieldPrivate)
    LINTRA_METHOD(Get, lintra::kMethodPublic)
    LINTRA_METHOD(Release, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkComponentListPoolClasses()
{
}

namespace
{
template <class Pool, class List>
Pool* NewClearingPool()
{
    return Pool::New(nullptr, System::DelegateFromLambda<typename Pool::Action>([](List* list) { list->Clear(); }));
}
} // namespace

ComponentListPool::Pool* ComponentListPool::GetPool()
{
    if (s_ComponentListPool == nullptr)
        s_ComponentListPool = NewClearingPool<Pool, lintra::List<Component*>>();
    return s_ComponentListPool;
}

lintra::List<Component*>* ComponentListPool::Get()
{
    return GetPool()->Get();
}

void ComponentListPool::Release(lintra::List<Component*>* toRelease)
{
    GetPool()->Release(toRelease);
}

CanvasListPool::Pool* CanvasListPool::GetPool()
{
    if (s_CanvasListPool == nullptr)
        s_CanvasListPool = NewClearingPool<Pool, lintra::List<Canvas*>>();
    return s_CanvasListPool;
}

lintra::List<Canvas*>* CanvasListPool::Get()
{
    return GetPool()->Get();
}

void CanvasListPool::Release(lintra::List<Canvas*>* toRelease)
{
    GetPool()->Release(toRelease);
}
} // namespace KestoEngine::UI
