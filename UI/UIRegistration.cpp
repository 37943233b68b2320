#include "UI/UIRegistration.h"

#include "Kits/Lintra/LintraKeepLinked.h"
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
    lintra::KeepLinked(&EventSystems::LinkUIBehaviourClasses,
                       &LinkSetPropertyUtilityClasses,
                       &LinkComponentListPoolClasses,
                       &LinkCanvasUpdateClasses,
                       &LinkCanvasUpdateRegistryClasses,
                       &CoroutineTween::LinkColorTweenClasses,
                       &LinkGraphicModifierClasses,
                       &LinkGraphicRegistryClasses,
                       &LinkGraphicClasses,
                       &LinkMiscClasses,
                       &LinkStencilMaterialClasses,
                       &LinkMaskInterfaceClasses,
                       &LinkMaskableGraphicClasses,
                       &LinkMaskClasses,
                       &LinkLayoutInterfaceClasses,
                       &LinkLayoutUtilityClasses,
                       &LinkLayoutRebuilderClasses,
                       &LinkLayoutElementClasses,
                       &LinkLayoutGroupClasses,
                       &LinkHorizontalOrVerticalLayoutGroupClasses,
                       &LinkHorizontalLayoutGroupClasses,
                       &LinkVerticalLayoutGroupClasses,
                       &LinkGridLayoutGroupClasses,
                       &LinkContentSizeFitterClasses,
                       &LinkAspectRatioFitterClasses,
                       &LinkCanvasScalerClasses,
                       &LinkImageClasses,
                       &LinkRawImageClasses,
                       &LinkFontDataClasses,
                       &LinkFontUpdateTrackerClasses,
                       &LinkTextClasses,
                       &LinkBaseVertexEffectClasses,
                       &LinkShadowClasses,
                       &LinkOutlineClasses,
                       &LinkPositionAsUV1Classes,
                       &EventSystems::LinkRaycastResultClasses,
                       &EventSystems::LinkBaseEventDataClasses,
                       &EventSystems::LinkPointerEventDataClasses,
                       &EventSystems::LinkEventInterfaceClasses,
                       &EventSystems::LinkExecuteEventsClasses,
                       &EventSystems::LinkEventTriggerClasses,
                       &EventSystems::LinkBaseRaycasterClasses,
                       &EventSystems::LinkEventSystemClasses,
                       &EventSystems::LinkBaseInputModuleClasses,
                       &EventSystems::LinkPointerInputModuleClasses,
                       &EventSystems::LinkTouchInputModuleClasses,
                       &EventSystems::LinkStandaloneInputModuleClasses,
                       &EventSystems::LinkPhysicsQueryClasses,
                       &EventSystems::LinkPhysicsRaycasterClasses,
                       &LinkGraphicRaycasterClasses,
                       &LinkSelectableTypeClasses,
                       &LinkSelectableClasses,
                       &LinkButtonClasses,
                       &LinkToggleClasses,
                       &LinkSliderClasses,
                       &LinkScrollbarClasses,
                       &LinkScrollRectClasses,
                       &LinkInputFieldClasses);
    // The raycasters reach the scene's colliders through the scripts' physics calls.
    EventSystems::InstallScriptPhysicsQueries();
    // Animation transitions drive the control's animator through the scripts' calls.
    InstallScriptAnimatorTrigger();
}
} // namespace KestoEngine::UI
