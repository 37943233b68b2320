#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

// System.IDisposable: metadata only, implemented by a public Dispose() of the class that
// declares it (LINTRA_IMPLEMENTS).
namespace System
{
struct IDisposable : Object
{
    LINTRA_OBJECT(IDisposable, Object)
    void Dispose();
};

// Named by RegisterClassLibrary so that the interface's registration is linked in.
void LinkDisposableInterface();
} // namespace System
