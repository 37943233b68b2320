#include "UI/UIRegistration.h"

#include "UI/Collections/ComponentListPool.h"
#include "UI/Controls/Button.h"
#include "UI/Controls/ScrollRect.h"
#include "UI/Controls/InputField.h"
#include "UI/Controls/Scrollbar.h"
#include "UI/Controls/Selectable.h"
#include "UI/Controls/SelectableTypes.h"
#include "UI/Controls/Slider.h"
#include "UI/Controls/Toggle.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/FontData.h"
#include "UI/Core/FontUpdateTracker.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/Core/Image.h"
#include "UI/Core/Mask.h"
#include "UI/Core/MaskInterfaces.h"
#include "UI/Core/MaskableGraphic.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/Misc.h"
#include "UI/Core/StencilMaterial.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/Core/Text.h"
#include "UI/Core/VertexModifiers/BaseVertexEffect.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/Core/VertexModifiers/PositionAsUV1.h"
#include "UI/Core/VertexModifiers/Shadow.h"
#include "UI/CoroutineTween/ColorTween.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/EventSystems/BaseEventData.h"
#include "UI/EventSystems/BaseInputModule.h"
#include "UI/EventSystems/BaseRaycaster.h"
#include "UI/EventSystems/EventInterfaces.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/ExecuteEvents.h"
#include "UI/EventSystems/PhysicsQueries.h"
#include "UI/EventSystems/PhysicsRaycaster.h"
#include "UI/EventSystems/PointerEventData.h"
#include "UI/EventSystems/PointerInputModule.h"
#include "UI/EventSystems/RaycastResult.h"
#include "UI/EventSystems/StandaloneInputModule.h"
#include "UI/EventSystems/TouchInputModule.h"
#include "UI/EventSystems/ScriptPhysicsQueries.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/HorizontalOrVerticalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/LayoutGroup.h"
#include "UI/Layout/LayoutInterfaces.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/Layout/LayoutUtility.h"
#include "UI/Layout/VerticalLayoutGroup.h"

namespace KestoEngine::UI
{
void RegisterUISystem()
{
    // One entry per registering translation unit: add a line when a new file declares classes.
    static void* volatile const s_Units[] = {
        reinterpret_cast<void*>(&EventSystems::LinkUIBehaviourClasses),
        reinterpret_cast<void*>(&LinkSetPropertyUtilityClasses),
        reinterpret_cast<void*>(&LinkComponentListPoolClasses),
        reinterpret_cast<void*>(&LinkCanvasUpdateClasses),
        reinterpret_cast<void*>(&LinkCanvasUpdateRegistryClasses),
        reinterpret_cast<void*>(&CoroutineTween::LinkColorTweenClasses),
        reinterpret_cast<void*>(&LinkGraphicModifierClasses),
        reinterpret_cast<void*>(&LinkGraphicRegistryClasses),
        reinterpret_cast<void*>(&LinkGraphicClasses),
        reinterpret_cast<void*>(&LinkMiscClasses),
        reinterpret_cast<void*>(&LinkStencilMaterialClasses),
        reinterpret_cast<void*>(&LinkMaskInterfaceClasses),
        reinterpret_cast<void*>(&LinkMaskableGraphicClasses),
        reinterpret_cast<void*>(&LinkMaskClasses),
        reinterpret_cast<void*>(&LinkLayoutInterfaceClasses),
        reinterpret_cast<void*>(&LinkLayoutUtilityClasses),
        reinterpret_cast<void*>(&LinkLayoutRebuilderClasses),
        reinterpret_cast<void*>(&LinkLayoutElementClasses),
        reinterpret_cast<void*>(&LinkLayoutGroupClasses),
        reinterpret_cast<void*>(&LinkHorizontalOrVerticalLayoutGroupClasses),
        reinterpret_cast<void*>(&LinkHorizontalLayoutGroupClasses),
        reinterpret_cast<void*>(&LinkVerticalLayoutGroupClasses),
        reinterpret_cast<void*>(&LinkGridLayoutGroupClasses),
        reinterpret_cast<void*>(&LinkContentSizeFitterClasses),
        reinterpret_cast<void*>(&LinkAspectRatioFitterClasses),
        reinterpret_cast<void*>(&LinkCanvasScalerClasses),
        reinterpret_cast<void*>(&LinkImageClasses),
        reinterpret_cast<void*>(&LinkRawImageClasses),
        reinterpret_cast<void*>(&LinkFontDataClasses),
        reinterpret_cast<void*>(&LinkFontUpdateTrackerClasses),
        reinterpret_cast<void*>(&LinkTextClasses),
        reinterpret_cast<void*>(&LinkBaseVertexEffectClasses),
        reinterpret_cast<void*>(&LinkShadowClasses),
        reinterpret_cast<void*>(&LinkOutlineClasses),
        reinterpret_cast<void*>(&LinkPositionAsUV1Classes),
        reinterpret_cast<void*>(&EventSystems::LinkRaycastResultClasses),
        reinterpret_cast<void*>(&EventSystems::LinkBaseEventDataClasses),
        reinterpret_cast<void*>(&EventSystems::LinkPointerEventDataClasses),
        reinterpret_cast<void*>(&EventSystems::LinkEventInterfaceClasses),
        reinterpret_cast<void*>(&EventSystems::LinkExecuteEventsClasses),
        reinterpret_cast<void*>(&EventSystems::LinkEventTriggerClasses),
        reinterpret_cast<void*>(&EventSystems::LinkBaseRaycasterClasses),
        reinterpret_cast<void*>(&EventSystems::LinkEventSystemClasses),
        reinterpret_cast<void*>(&EventSystems::LinkBaseInputModuleClasses),
        reinterpret_cast<void*>(&EventSystems::LinkPointerInputModuleClasses),
        reinterpret_cast<void*>(&EventSystems::LinkTouchInputModuleClasses),
        reinterpret_cast<void*>(&EventSystems::LinkStandaloneInputModuleClasses),
        reinterpret_cast<void*>(&EventSystems::LinkPhysicsQueryClasses),
        reinterpret_cast<void*>(&EventSystems::LinkPhysicsRaycasterClasses),
        reinterpret_cast<void*>(&LinkGraphicRaycasterClasses),
        reinterpret_cast<void*>(&LinkSelectableTypeClasses),
        reinterpret_cast<void*>(&LinkSelectableClasses),
        reinterpret_cast<void*>(&LinkButtonClasses),
        reinterpret_cast<void*>(&LinkToggleClasses),
        reinterpret_cast<void*>(&LinkSliderClasses),
        reinterpret_cast<void*>(&LinkScrollbarClasses),
        reinterpret_cast<void*>(&LinkScrollRectClasses),
        reinterpret_cast<void*>(&LinkInputFieldClasses),
        nullptr,
    };
    (void)s_Units;
    // The raycasters reach the scene's colliders through the scripts' physics calls.
    EventSystems::InstallScriptPhysicsQueries();
    // Animation transitions drive the control's animator through the scripts' calls.
    InstallScriptAnimatorTrigger();
}
} // namespace KestoEngine::UI
