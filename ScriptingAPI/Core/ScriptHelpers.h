#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/AttributeHelperEngine.h"
#include "ScriptingAPI/Core/KestoException.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Core/StackTraceUtility.h"

// The managed helpers the engine calls back by name (through its common-class table): calls by
// name. Stack traces, attribute queries, the engine's exception and the attributes have files
// of their own, included here for the callers that know them from this header.
namespace KestoEngine
{
struct SetupCoroutine : lintra::Object
{
    LINTRA_OBJECT(SetupCoroutine, lintra::Object)
    static lintra::Object* InvokeMember(lintra::Object* behaviour, lintra::String* name, lintra::Object* variable);
    static lintra::Object* InvokeStatic(lintra::Type* klass, lintra::String* name, lintra::Object* variable);
};

void LinkScriptHelperClasses();
} // namespace KestoEngine
