#include "UI/EventSystems/UIBehaviour.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::EventSystems
{
// clang-format off
LINTRA_CLASS(UIBehaviour, UI::kUIAssembly, "KestoEngine.EventSystems", "UIBehaviour", MonoBehaviour,
             lintra::kClassPublic | lintra::kClassAbstract)
    LINTRA_CTOR(ctor)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Start, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDestroy, lintra::kMethodFamily)
    LINTRA_VIRTUAL(IsActive, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnRectTransformDimensionsChange, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnBeforeTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnTransformParentChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDidApplyAnimationProperties, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnCanvasGroupChanged, lintra::kMethodFamily)
    LINTRA_METHOD(IsDestroyed, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkUIBehaviourClasses()
{
}

void UIBehaviour::ctor()
{
    MonoBehaviour::ctor();
}

void UIBehaviour::Awake()
{
}

void UIBehaviour::OnEnable()
{
}

void UIBehaviour::Start()
{
}

void UIBehaviour::OnDisable()
{
}

void UIBehaviour::OnDestroy()
{
}

bool UIBehaviour::IsActive()
{
    // The engine answers true only while the behaviour is enabled on an object active in the
    // hierarchy (it is true already inside OnEnable).
    return get_isActiveAndEnabled();
}

void UIBehaviour::OnRectTransformDimensionsChange()
{
}

void UIBehaviour::OnBeforeTransformParentChanged()
{
}

void UIBehaviour::OnTransformParentChanged()
{
}

void UIBehaviour::OnDidApplyAnimationProperties()
{
}

void UIBehaviour::OnCanvasGroupChanged()
{
}

bool UIBehaviour::IsDestroyed()
{
    return Object::op_Equality(this, nullptr);
}
} // namespace KestoEngine::EventSystems
