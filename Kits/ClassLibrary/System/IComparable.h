#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

// System.IComparable: the ordering a class declares for the default comparer (a translated class
// implements it with LINTRA_IMPLEMENTS(System::IComparable) and a public CompareTo(Object*)).
namespace System
{
struct IComparable : Object
{
    LINTRA_OBJECT(IComparable, Object)
    int32_t CompareTo(Object* other);
};

// Comparer.Default over two references: null first, strings by their culture-invariant order,
// else the first object's IComparable.CompareTo; an object that has none raises
// System.ArgumentException ("At least one object must implement IComparable.").
int32_t CompareObjects(Object* a, Object* b);
} // namespace System
