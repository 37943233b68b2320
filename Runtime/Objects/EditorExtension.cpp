#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ClassRegistration.h"

void EditorExtension::RegisterClassCallbacks()
{
    ClassRegistration<EditorExtension>::RegisterClassCallbacks();
}
