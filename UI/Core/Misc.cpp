#include "UI/Core/Misc.h"

#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// clang-format off
LINTRA_CLASS(Misc, kUIAssembly, "KestoEngine.UI", "Misc", lintra::Object,
             lintra::kClassNotPublic | lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_METHOD(Destroy, lintra::kMethodPublic)
    LINTRA_METHOD(DestroyImmediate, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkMiscClasses()
{
}

void Misc::Destroy(KestoEngine::Object* obj)
{
    if (!KestoEngine::Object::op_Implicit(obj))
        return;
    if (!Application::get_isPlaying())
    {
        KestoEngine::Object::DestroyImmediate(obj);
        return;
    }
    if (auto* gameObject = lintra::As<GameObject>(obj))
        gameObject->get_transform()->set_parent(nullptr);
    KestoEngine::Object::Destroy(obj);
}

void Misc::DestroyImmediate(KestoEngine::Object* obj)
{
    if (!KestoEngine::Object::op_Implicit(obj))
        return;
    if (Application::get_isEditor())
        KestoEngine::Object::DestroyImmediate(obj);
    else
        KestoEngine::Object::Destroy(obj);
}
} // namespace KestoEngine::UI
