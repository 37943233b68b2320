#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

// System.Collections.IEnumerator and IEnumerable. Interfaces are metadata only: a class that
// declares one (LINTRA_IMPLEMENTS) implements it with its public methods of the same names and
// parameters, and translated code calls through the interface with LINTRA_INTERFACE_CALL.
namespace System::Collections
{
struct IEnumerator : Object
{
    LINTRA_OBJECT(IEnumerator, Object)
    bool MoveNext();
    Object* get_Current();
    void Reset();
};

struct IEnumerable : Object
{
    LINTRA_OBJECT(IEnumerable, Object)
    IEnumerator* GetEnumerator();
};

// Named by RegisterClassLibrary so that the interfaces' registrations are linked in.
void LinkEnumeratorInterfaces();
} // namespace System::Collections
