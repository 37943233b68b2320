#include "Runtime/Renderers/RendererClasses.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Renderers/BuiltinMeshes.h"

void RegisterRendererClasses()
{
    AddClassCallbacksOfAll<Mesh>();
    InstallBuiltinMeshContent();
}
