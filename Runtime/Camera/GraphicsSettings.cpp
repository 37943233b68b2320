#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/CameraRegistry.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ManagerContext.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(GraphicsSettings)

void GraphicsSettings::RegisterClassCallbacks()
{
    ClassRegistration<GraphicsSettings>::RegisterClassCallbacks(&CreateCameraRegistry, nullptr, &DestroyCameraRegistry);
}

GraphicsSettings* GetGraphicsSettingsIfExists()
{
    Object* manager = GetGlobalManagerIfExists(kGraphicsSettingsSlot);
    return manager != nullptr && manager->GetClassID() == GraphicsSettings::kClassID
               ? static_cast<GraphicsSettings*>(manager)
               : nullptr;
}
