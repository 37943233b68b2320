#include "Runtime/Bindings/ObjectWrapperBindings.h"

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"

namespace
{
int32_t Object_CompareBaseObjectsInternal(ScriptingObject lhs, ScriptingObject rhs)
{
    return CompareBaseObjects(lhs, rhs) ? 1 : 0;
}
} // namespace

void RegisterObjectWrapperBindings()
{
    RegisterInternalCall("KestoEngine.Object::CompareBaseObjectsInternal", &Object_CompareBaseObjectsInternal);
}
