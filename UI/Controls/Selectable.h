#pragma once

#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UI/Controls/SelectableTypes.h"
#include "UI/EventSystems/UIBehaviour.h"

// The base of every interactive control: it derives one of four looks from the pointer and the
// selection, shows it by tint, sprite or animator trigger, honours the interactable flags of the
// canvas groups above it, and finds its neighbour for keyboard and pad navigation.
namespace KestoEngine
{
struct Component;
struct RectTransform;
struct Sprite;
} // namespace KestoEngine

namespace KestoEngine::EventSystems
{
struct AxisEventData;
struct BaseEventData;
struct PointerEventData;
} // namespace KestoEngine::EventSystems

namespace KestoEngine::UI
{
struct Graphic;
struct Image;

// The animator is reached through this replaceable function: while it is empty, the animation
// transition does nothing. It resets `resets` in order on the animator of `owner`'s object, then sets `trigger`.
using AnimatorTriggerFunction = void (*)(Component* owner, lintra::String* const (&resets)[4], lintra::String* trigger);
AnimatorTriggerFunction& SelectableAnimatorTrigger();
// Fills it with the scripts' Animator (ResetTrigger, SetTrigger), as a player has it.
void InstallScriptAnimatorTrigger();

struct Selectable : EventSystems::UIBehaviour
{
    LINTRA_OBJECT(Selectable, EventSystems::UIBehaviour)

    enum class Transition : int32_t
    {
        None = 0,
        ColorTint = 1,
        SpriteSwap = 2,
        Animation = 3,
    };
    enum class SelectionState : int32_t
    {
        Normal = 0,
        Highlighted = 1,
        Pressed = 2,
        Disabled = 3,
    };

    static lintra::List<Selectable*>* s_List;

    Navigation m_Navigation;
    Transition m_Transition;
    ColorBlock m_Colors;
    SpriteState m_SpriteState;
    AnimationTriggers* m_AnimationTriggers;
    bool m_Interactable;
    Graphic* m_TargetGraphic;
    bool m_GroupsAllowInteraction;
    SelectionState m_CurrentSelectionState;
    lintra::List<Component*>* m_CanvasGroupCache;
    bool m_IsPointerInside;
    bool m_IsPointerDown;
    bool m_HasSelection;

    void ctor();

    static lintra::List<Selectable*>* get_allSelectables();
    Navigation get_navigation() { return m_Navigation; }
    void set_navigation(Navigation value);
    Transition get_transition() { return m_Transition; }
    void set_transition(Transition value);
    ColorBlock get_colors() { return m_Colors; }
    void set_colors(ColorBlock value);
    SpriteState get_spriteState() { return m_SpriteState; }
    void set_spriteState(SpriteState value);
    AnimationTriggers* get_animationTriggers() { return m_AnimationTriggers; }
    void set_animationTriggers(AnimationTriggers* value);
    Graphic* get_targetGraphic() { return m_TargetGraphic; }
    void set_targetGraphic(Graphic* value);
    bool get_interactable() { return m_Interactable; }
    void set_interactable(bool value);
    Image* get_image();
    void set_image(Image* value);
    SelectionState get_currentSelectionState() { return m_CurrentSelectionState; }
    bool get_isPointerInside() { return m_IsPointerInside; }
    bool get_isPointerDown() { return m_IsPointerDown; }
    bool get_hasSelection() { return m_HasSelection; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnCanvasGroupChanged() override;

    virtual bool IsInteractable();
    virtual void InstantClearState();
    virtual void DoStateTransition(SelectionState state, bool instant);
    virtual Selectable* FindSelectableOnLeft();
    virtual Selectable* FindSelectableOnRight();
    virtual Selectable* FindSelectableOnUp();
    virtual Selectable* FindSelectableOnDown();
    virtual void OnMove(EventSystems::AxisEventData* eventData);
    virtual void OnPointerDown(EventSystems::PointerEventData* eventData);
    virtual void OnPointerUp(EventSystems::PointerEventData* eventData);
    virtual void OnPointerEnter(EventSystems::PointerEventData* eventData);
    virtual void OnPointerExit(EventSystems::PointerEventData* eventData);
    virtual void OnSelect(EventSystems::BaseEventData* eventData);
    virtual void OnDeselect(EventSystems::BaseEventData* eventData);
    virtual void Select();

    bool IsPressed();
    bool IsHighlighted(EventSystems::BaseEventData* eventData);
    Selectable* FindSelectable(Vector3 dir);
    static Vector3 GetPointOnRectEdge(RectTransform* rect, Vector2 dir);
    void Navigate(EventSystems::AxisEventData* eventData, Selectable* sel);

    void OnSetProperty();
    void EvaluateAndTransitionToSelectionState(EventSystems::BaseEventData* eventData);
    void UpdateSelectionState(EventSystems::BaseEventData* eventData);
    void InternalEvaluateAndTransitionToSelectionState(bool instant);
    void StartColorTween(Color targetColor, bool instant);
    void DoSpriteSwap(Sprite* newSprite);
    void TriggerAnimation(lintra::String* triggername);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkSelectableClasses();
} // namespace KestoEngine::UI
