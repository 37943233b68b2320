#pragma once

#include "Kits/ClassLibrary/System/Collections/EqualityComparer.h"
#include "Kits/ClassLibrary/System/Collections/List.h"

// The members of System.Array. The array's C++ type belongs to the runtime, so they are free
// functions here; a null array raises System.ArgumentNullException ("array").
namespace System::ArrayMembers
{
// Array.Sort(T[]), Array.Sort(T[], Comparison<T>) and Array.Sort(T[], IComparer<T>): in place,
// as List<T>.Sort sorts (see Collections/Comparer.h for the comparers taken).
template <class T>
void Sort(lintra::ArrayOf<T>* array)
{
    if (array == nullptr)
        RaiseArgumentNull("array");
    Collections::Generic::SortWithComparer<T>(array->Elements(), array->Length(), nullptr);
}

template <class T, class C>
void Sort(lintra::ArrayOf<T>* array, C comparer)
{
    if (array == nullptr)
        RaiseArgumentNull("array");
    Collections::Generic::SortWithComparer<T>(array->Elements(), array->Length(), comparer);
}

// The first index of `value` from `startIndex` on by EqualityComparer<T>.Default, or -1;
// startIndex outside [0, Length] raises System.ArgumentOutOfRangeException.
template <class T>
int32_t IndexOf(lintra::ArrayOf<T>* array, const T& value, int32_t startIndex = 0)
{
    if (array == nullptr)
        RaiseArgumentNull("array");
    if (startIndex < 0 || startIndex > array->Length())
        RaiseArgumentOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of the collection.");
    for (int32_t i = startIndex; i < array->Length(); ++i)
        if (Collections::Generic::EqualityComparer<T>::Equals(array->Elements()[i], value))
            return i;
    return -1;
}
} // namespace System::ArrayMembers
