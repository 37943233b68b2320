#include "Runtime/Camera/CameraClasses.h"

#include "Runtime/Objects/ClassRegistration.h"

void RegisterCameraClasses()
{
    AddClassCallbacksOfAll<GraphicsSettings, Camera>();
}
