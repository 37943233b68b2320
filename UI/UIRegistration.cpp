#include "UI/UIRegistration.h"

#include "UI/Collections/ComponentListPool.h"
#include "UI/CoroutineTween/ColorTween.h"
#include "UI/Core/CanvasUpdate.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/Graphic.h"
#include "UI/Core/GraphicModifiers.h"
#include "UI/Core/GraphicRegistry.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/EventSystems/UIBehaviour.h"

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
        nullptr,
    };
    (void)s_Units;
}
} // namespace KestoEngine::UI
