#include "UI/Controls/Selectable.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/Animator/Animator.h"
#include "ScriptingAPI/Canvas/Canvas.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Rect.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/Image.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/UIAssembly.h"

#include <cmath>
#include <limits>

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_SelectableTransition = lintra::DefineValueType<Selectable::Transition>(
    kUIAssembly, "KestoEngine.UI", "Selectable/Transition", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_SelectableTransitionNames = System::EnumMembers::DefineNames<Selectable::Transition>({{"None", Selectable::Transition::None}, {"ColorTint", Selectable::Transition::ColorTint}, {"SpriteSwap", Selectable::Transition::SpriteSwap}, {"Animation", Selectable::Transition::Animation}});
static const lintra::ClassDefinition& s_SelectableSelectionState = lintra::DefineValueType<Selectable::SelectionState>(
    kUIAssembly, "KestoEngine.UI", "Selectable/SelectionState", lintra::kClassNotPublic, nullptr, lintra::EnumBaseClass());
static const bool s_SelectableSelectionStateNames = System::EnumMembers::DefineNames<Selectable::SelectionState>({{"Normal", Selectable::SelectionState::Normal}, {"Highlighted", Selectable::SelectionState::Highlighted}, {"Pressed", Selectable::SelectionState::Pressed}, {"Disabled", Selectable::SelectionState::Disabled}});

using EventSystems::AxisEventData;
using EventSystems::BaseEventData;
using EventSystems::EventSystem;
using EventSystems::PointerEventData;

// clang-format off
LINTRA_CLASS(Selectable, kUIAssembly, "KestoEngine.UI", "Selectable", EventSystems::UIBehaviour, lintra::kClassPublic)
    LINTRA_ATTR(ExecuteInEditMode)
    LINTRA_IMPLEMENTS(EventSystems::IEventSystemHandler)
    LINTRA_IMPLEMENTS(EventSystems::IPointerEnterHandler)
    LINTRA_IMPLEMENTS(EventSystems::IPointerExitHandler)
    LINTRA_IMPLEMENTS(EventSystems::IPointerDownHandler)
    LINTRA_IMPLEMENTS(EventSystems::IPointerUpHandler)
    LINTRA_IMPLEMENTS(EventSystems::ISelectHandler)
    LINTRA_IMPLEMENTS(EventSystems::IDeselectHandler)
    LINTRA_IMPLEMENTS(EventSystems::IMoveHandler)
    LINTRA_STATIC_FIELD(s_List, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Navigation, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "navigation")
    LINTRA_FIELD(m_Transition, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "transition")
    LINTRA_FIELD(m_Colors, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "colors")
    LINTRA_FIELD(m_SpriteState, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "spriteState")
    LINTRA_FIELD(m_AnimationTriggers, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "animationTriggers")
    LINTRA_FIELD(m_Interactable, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_TargetGraphic, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_HighlightGraphic") LINTRA_ATTR(FormerlySerializedAsAttribute, "highlightGraphic")
    LINTRA_FIELD(m_GroupsAllowInteraction, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CurrentSelectionState, lintra::kFieldPrivate)
    LINTRA_FIELD(m_CanvasGroupCache, lintra::kFieldPrivate)
    LINTRA_FIELD(m_IsPointerInside, lintra::kFieldPrivate)
    LINTRA_FIELD(m_IsPointerDown, lintra::kFieldPrivate)
    LINTRA_FIELD(m_HasSelection, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_interactable, lintra::kMethodPublic)
    LINTRA_METHOD(set_interactable, lintra::kMethodPublic)
    LINTRA_METHOD(get_targetGraphic, lintra::kMethodPublic)
    LINTRA_METHOD(set_targetGraphic, lintra::kMethodPublic)
    LINTRA_METHOD(get_currentSelectionState, lintra::kMethodFamily)
    LINTRA_VIRTUAL(Awake, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnEnable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDisable, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnDidApplyAnimationProperties, lintra::kMethodFamily)
    LINTRA_VIRTUAL(OnCanvasGroupChanged, lintra::kMethodFamily)
    LINTRA_VIRTUAL(IsInteractable, lintra::kMethodPublic)
    LINTRA_VIRTUAL(InstantClearState, lintra::kMethodFamily)
    LINTRA_VIRTUAL(DoStateTransition, lintra::kMethodFamily)
    LINTRA_VIRTUAL(FindSelectableOnLeft, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnRight, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(FindSelectableOnDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnMove, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerDown, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerUp, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerEnter, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnPointerExit, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnSelect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(OnDeselect, lintra::kMethodPublic)
    LINTRA_VIRTUAL(Select, lintra::kMethodPublic)
    LINTRA_METHOD(FindSelectable, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

lintra::List<Selectable*>* Selectable::s_List = nullptr;

void LinkSelectableClasses()
{
}

AnimatorTriggerFunction& SelectableAnimatorTrigger()
{
    static AnimatorTriggerFunction s_Function = nullptr;
    return s_Function;
}

namespace
{
// Through the scripts' Animator: nothing without an enabled animator that has a controller.
void TriggerScriptAnimator(Component* owner, lintra::String* const (&resets)[4], lintra::String* trigger)
{
    Animator* animator = owner->GetComponent<Animator>();
    if (!Object::op_Implicit(animator) || !animator->get_isActiveAndEnabled() ||
        !Object::op_Implicit(animator->get_runtimeAnimatorController()))
        return;
    for (lintra::String* reset : resets)
        animator->ResetTrigger(reset);
    animator->SetTrigger(trigger);
}
} // namespace

void InstallScriptAnimatorTrigger()
{
    SelectableAnimatorTrigger() = &TriggerScriptAnimator;
}

void Selectable::ctor()
{
    m_Navigation = Navigation::get_defaultNavigation();
    m_Transition = Transition::ColorTint;
    m_Colors = ColorBlock::get_defaultColorBlock();
    m_SpriteState = SpriteState();
    m_AnimationTriggers = AnimationTriggers::New();
    m_Interactable = true;
    m_TargetGraphic = nullptr;
    m_GroupsAllowInteraction = true;
    m_CurrentSelectionState = SelectionState::Normal;
    m_CanvasGroupCache = lintra::List<Component*>::New();
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    UIBehaviour::ctor();
}

lintra::List<Selectable*>* Selectable::get_allSelectables()
{
    if (s_List == nullptr)
        s_List = lintra::List<Selectable*>::New();
    return s_List;
}

void Selectable::set_navigation(Navigation value)
{
    if (SetPropertyUtility::SetStruct(m_Navigation, value))
        OnSetProperty();
}

void Selectable::set_transition(Transition value)
{
    if (SetPropertyUtility::SetStruct(m_Transition, value))
        OnSetProperty();
}

void Selectable::set_colors(ColorBlock value)
{
    if (SetPropertyUtility::SetStruct(m_Colors, value))
        OnSetProperty();
}

void Selectable::set_spriteState(SpriteState value)
{
    if (SetPropertyUtility::SetStruct(m_SpriteState, value))
        OnSetProperty();
}

void Selectable::set_animationTriggers(AnimationTriggers* value)
{
    if (SetPropertyUtility::SetClass(m_AnimationTriggers, value))
        OnSetProperty();
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (SetPropertyUtility::SetClass(m_TargetGraphic, value))
        OnSetProperty();
}

void Selectable::set_interactable(bool value)
{
    if (SetPropertyUtility::SetStruct(m_Interactable, value))
        OnSetProperty();
}

Image* Selectable::get_image()
{
    return lintra::As<Image>(m_TargetGraphic);
}

void Selectable::set_image(Image* value)
{
    m_TargetGraphic = value;
}

void Selectable::Awake()
{
    if (!Object::op_Implicit(m_TargetGraphic))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    UIBehaviour::OnEnable();
    get_allSelectables()->Add(this);
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    InternalEvaluateAndTransitionToSelectionState(true);
}

void Selectable::OnDisable()
{
    get_allSelectables()->Remove(this);
    InstantClearState();
    UIBehaviour::OnDisable();
}

void Selectable::OnDidApplyAnimationProperties()
{
    OnSetProperty();
}

void Selectable::OnCanvasGroupChanged()
{
    bool allow = true;
    for (Transform* t = get_transform(); t != nullptr; t = t->get_parent())
    {
        t->GetComponents(TypeObjectOf<CanvasGroup>(), m_CanvasGroupCache);
        bool stop = false;
        for (int32_t i = 0; i < m_CanvasGroupCache->get_Count(); ++i)
        {
            auto* group = static_cast<CanvasGroup*>(m_CanvasGroupCache->get_Item(i));
            if (!group->get_interactable())
            {
                allow = false;
                stop = true;
            }
            if (group->get_ignoreParentGroups())
                stop = true;
        }
        if (stop)
            break;
    }
    if (allow == m_GroupsAllowInteraction)
        return;
    m_GroupsAllowInteraction = allow;
    OnSetProperty();
}

bool Selectable::IsInteractable()
{
    return m_GroupsAllowInteraction && m_Interactable;
}

void Selectable::InstantClearState()
{
    m_IsPointerInside = false;
    m_IsPointerDown = false;
    m_HasSelection = false;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        StartColorTween(Color(1.0f, 1.0f, 1.0f, 1.0f), true);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(nullptr);
        break;
    case Transition::Animation:
        TriggerAnimation(m_AnimationTriggers->get_normalTrigger());
        break;
    case Transition::None:
        break;
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    Color tint(0.0f, 0.0f, 0.0f, 0.0f);
    Sprite* sprite = nullptr;
    lintra::String* trigger = System::StringMembers::FromUTF8("");
    switch (state)
    {
    case SelectionState::Normal:
        tint = m_Colors.m_NormalColor;
        trigger = m_AnimationTriggers->get_normalTrigger();
        break;
    case SelectionState::Highlighted:
        tint = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        trigger = m_AnimationTriggers->get_highlightedTrigger();
        break;
    case SelectionState::Pressed:
        tint = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        trigger = m_AnimationTriggers->get_pressedTrigger();
        break;
    case SelectionState::Disabled:
        tint = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        trigger = m_AnimationTriggers->get_disabledTrigger();
        break;
    }
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case Transition::ColorTint:
        StartColorTween(tint * m_Colors.m_ColorMultiplier, instant);
        break;
    case Transition::SpriteSwap:
        DoSpriteSwap(sprite);
        break;
    case Transition::Animation:
        TriggerAnimation(trigger);
        break;
    case Transition::None:
        break;
    }
}

Selectable* Selectable::FindSelectableOnLeft()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnLeft;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & 1) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3(-1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnRight()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnRight;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & 1) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3(1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnUp()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnUp;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & 2) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3(0.0f, 1.0f, 0.0f));
}

Selectable* Selectable::FindSelectableOnDown()
{
    if (m_Navigation.m_Mode == Navigation::Mode::Explicit)
        return m_Navigation.m_SelectOnDown;
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & 2) == 0)
        return nullptr;
    return FindSelectable(get_transform()->get_rotation() * Vector3(0.0f, -1.0f, 0.0f));
}

void Selectable::OnMove(AxisEventData* eventData)
{
    switch (eventData->get_moveDir())
    {
    case EventSystems::MoveDirection::Left:
        Navigate(eventData, FindSelectableOnLeft());
        break;
    case EventSystems::MoveDirection::Up:
        Navigate(eventData, FindSelectableOnUp());
        break;
    case EventSystems::MoveDirection::Right:
        Navigate(eventData, FindSelectableOnRight());
        break;
    case EventSystems::MoveDirection::Down:
        Navigate(eventData, FindSelectableOnDown());
        break;
    default:
        break;
    }
}

void Selectable::Navigate(AxisEventData* eventData, Selectable* sel)
{
    if (Object::op_Implicit(sel) && sel->IsActive())
        eventData->set_selectedObject(sel->get_gameObject());
}

void Selectable::OnPointerDown(PointerEventData* eventData)
{
    if (eventData->get_button() != PointerEventData::InputButton::Left)
        return;
    if (IsInteractable() && m_Navigation.m_Mode != Navigation::Mode::None)
        EventSystem::get_current()->SetSelectedGameObject(get_gameObject(), eventData);
    m_IsPointerDown = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerUp(PointerEventData* eventData)
{
    if (eventData->get_button() != PointerEventData::InputButton::Left)
        return;
    m_IsPointerDown = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerEnter(PointerEventData* eventData)
{
    m_IsPointerInside = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnPointerExit(PointerEventData* eventData)
{
    m_IsPointerInside = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnSelect(BaseEventData* eventData)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::OnDeselect(BaseEventData* eventData)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState(eventData);
}

void Selectable::Select()
{
    EventSystem* current = EventSystem::get_current();
    if (current->get_alreadySelecting())
        return;
    current->SetSelectedGameObject(get_gameObject());
}

bool Selectable::IsPressed()
{
    return IsActive() && m_IsPointerInside && m_IsPointerDown;
}

bool Selectable::IsHighlighted(BaseEventData* eventData)
{
    if (!IsActive() || IsPressed())
        return false;
    bool highlighted = m_HasSelection;
    if (auto* pointer = lintra::As<PointerEventData>(eventData))
    {
        GameObject* press = pointer->get_pointerPress();
        bool pressedHere = press == get_gameObject();
        highlighted |= (m_IsPointerDown && !m_IsPointerInside && pressedHere) ||
                       (!m_IsPointerDown && m_IsPointerInside && pressedHere) ||
                       (!m_IsPointerDown && m_IsPointerInside && press == nullptr);
    }
    else
    {
        highlighted |= m_IsPointerInside;
    }
    return highlighted;
}

void Selectable::OnSetProperty()
{
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::EvaluateAndTransitionToSelectionState(BaseEventData* eventData)
{
    if (!IsActive())
        return;
    UpdateSelectionState(eventData);
    InternalEvaluateAndTransitionToSelectionState(false);
}

void Selectable::UpdateSelectionState(BaseEventData* eventData)
{
    if (IsPressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (IsHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::InternalEvaluateAndTransitionToSelectionState(bool instant)
{
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

void Selectable::StartColorTween(Color targetColor, bool instant)
{
    if (!Object::op_Implicit(m_TargetGraphic))
        return;
    m_TargetGraphic->CrossFadeColor(targetColor, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::DoSpriteSwap(Sprite* newSprite)
{
    Image* image = get_image();
    if (!Object::op_Implicit(image))
        return;
    image->set_overrideSprite(newSprite);
}

void Selectable::TriggerAnimation(lintra::String* triggername)
{
    AnimatorTriggerFunction trigger = SelectableAnimatorTrigger();
    if (trigger == nullptr || System::StringMembers::IsNullOrEmpty(triggername))
        return;
    lintra::String* const resets[4] = {
        m_AnimationTriggers->get_normalTrigger(),
        m_AnimationTriggers->get_pressedTrigger(),
        m_AnimationTriggers->get_highlightedTrigger(),
        m_AnimationTriggers->get_disabledTrigger(),
    };
    trigger(this, resets, triggername);
}

Selectable* Selectable::FindSelectable(Vector3 dir)
{
    dir = dir.get_normalized();
    Transform* transform = get_transform();
    Vector3 localDir = Quaternion::Inverse(transform->get_rotation()) * dir;
    Vector3 pos = transform->TransformPoint(GetPointOnRectEdge(lintra::As<RectTransform>(transform), Vector2(localDir.x, localDir.y)));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    lintra::List<Selectable*>* all = get_allSelectables();
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        Selectable* candidate = all->get_Item(i);
        if (candidate == this || !Object::op_Implicit(candidate))
            continue;
        if (!candidate->IsInteractable() || candidate->m_Navigation.m_Mode == Navigation::Mode::None)
            continue;
        Transform* other = candidate->get_transform();
        Vector3 centre;
        if (auto* rect = lintra::As<RectTransform>(other))
        {
            Vector2 c = rect->get_rect().get_center();
            centre = Vector3(c.x, c.y, 0.0f);
        }
        Vector3 v = other->TransformPoint(centre) - pos;
        float dot = Vector3::Dot(dir, v);
        if (dot <= 0.0f)
            continue;
        float score = dot / v.get_sqrMagnitude();
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

Vector3 Selectable::GetPointOnRectEdge(RectTransform* rect, Vector2 dir)
{
    if (!Object::op_Implicit(rect))
        return Vector3(0.0f, 0.0f, 0.0f);
    if (dir.x != 0.0f || dir.y != 0.0f)
        dir = dir / std::max(std::fabs(dir.x), std::fabs(dir.y));
    Rect area = rect->get_rect();
    Vector2 centre = area.get_center();
    Vector2 size = area.get_size();
    return Vector3(centre.x + size.x * dir.x * 0.5f, centre.y + size.y * dir.y * 0.5f, 0.0f);
}
} // namespace KestoEngine::UI
