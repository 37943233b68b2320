#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// The managed helpers the engine calls back by name (through its common-class table): stack
// traces and exception texts, attribute queries on script classes, calls by name; plus the
// engine's own exception and the attribute that marks serialized private fields.
namespace KestoEngine
{
// Raised by the engine for rule violations of scripts.
struct KestoException : lintra::SystemException
{
    LINTRA_OBJECT(KestoException, lintra::SystemException)
};

// Marks a private field that script serialization keeps.
struct SerializeField : lintra::Object
{
    LINTRA_OBJECT(SerializeField, lintra::Object)
    void ctor();
};

struct StackTraceUtility : lintra::Object
{
    LINTRA_OBJECT(StackTraceUtility, lintra::Object)
    // The path prefix removed from file names; empty until the engine sets it.
    static lintra::String* projectFolder;

    static void SetProjectFolder(lintra::String* folder);
    // The managed call stack of the calling thread, innermost first, one frame per line.
    static lintra::String* ExtractStackTrace();
    // "Class: message" and the exception's stack trace.
    static void ExtractStringFromExceptionInternal(lintra::Object* exception, lintra::String*& message,
                                                   lintra::String*& stackTrace);
    static lintra::String* PostprocessStacktrace(lintra::String* oldString, bool stripEngineInternalInformation);
};

struct AttributeHelperEngine : lintra::Object
{
    LINTRA_OBJECT(AttributeHelperEngine, lintra::Object)
    static lintra::ArrayOf<lintra::Type*>* GetRequiredComponents(lintra::Type* klass);
    static lintra::Type* GetParentTypeDisallowingMultipleInclusion(lintra::Type* type);
    static bool CheckIsEditorScript(lintra::Type* klass);
};

struct SetupCoroutine : lintra::Object
{
    LINTRA_OBJECT(SetupCoroutine, lintra::Object)
    static lintra::Object* InvokeMember(lintra::Object* behaviour, lintra::String* name, lintra::Object* variable);
    static lintra::Object* InvokeStatic(lintra::Type* klass, lintra::String* name, lintra::Object* variable);
};

void LinkScriptHelperClasses();
} // namespace KestoEngine
