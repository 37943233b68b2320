#pragma once

#include "ScriptingAPI/Core/Object.h"

// KestoEngine.Events.ArgumentCache: the stored argument of a persistent listener, one slot per
// kind; the listener's mode says which slot it uses.
namespace KestoEngine::Events
{
struct ArgumentCache : lintra::Object
{
    LINTRA_OBJECT(ArgumentCache, lintra::Object)

    KestoEngine::Object* m_ObjectArgument;
    lintra::String* m_ObjectArgumentAssemblyTypeName; // the declared type of the object argument
    int32_t m_IntArgument;
    float m_FloatArgument;
    lintra::String* m_StringArgument;
    bool m_BoolArgument;

    void ctor();
    static ArgumentCache* New();

    KestoEngine::Object* get_kestoObjectArgument() { return m_ObjectArgument; }
    lintra::String* get_kestoObjectArgumentAssemblyTypeName() { return m_ObjectArgumentAssemblyTypeName; }
    int32_t get_intArgument() { return m_IntArgument; }
    float get_floatArgument() { return m_FloatArgument; }
    lintra::String* get_stringArgument() { return m_StringArgument; }
    bool get_boolArgument() { return m_BoolArgument; }
};

void LinkArgumentCacheClasses();
} // namespace KestoEngine::Events
