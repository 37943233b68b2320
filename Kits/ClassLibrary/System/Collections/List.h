#pragma once

#include "Kits/ClassLibrary/System/Collections/Comparer.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Lintra/LintraVersionStamp.h"

#include <cstddef>
#include <type_traits>

// System.Collections.Generic.List<T> is the runtime's (Kits/Lintra/LintraList.h); the class
// library gives it its sorting.
namespace System::Collections::Generic
{
template <class T>
using List = lintra::List<T>;

// What sorting does with the comparer it was given: a null IComparer<T> (or a bare nullptr)
// means the default comparer, a null Comparison<T> raises System.ArgumentNullException.
template <class T, class C>
void SortWithComparer(T* items, int32_t count, C comparer)
{
    using P = std::remove_cv_t<std::remove_pointer_t<C>>;
    if constexpr (std::is_same_v<C, std::nullptr_t>)
        SortItems(items, count, DefaultComparer<T>());
    else if constexpr (std::is_pointer_v<C>)
    {
        if (comparer == nullptr)
        {
            if constexpr (std::is_base_of_v<Comparison<T>, P>)
                RaiseArgumentNull("comparison");
            else
                SortItems(items, count, DefaultComparer<T>());
            return;
        }
        SortItems(items, count, comparer);
    }
    else
        SortItems(items, count, comparer);
}
} // namespace System::Collections::Generic

namespace lintra
{
template <class T>
void SortList(List<T>* list)
{
    SortList(list, nullptr);
}

template <class T, class Comparer>
void SortList(List<T>* list, Comparer comparer)
{
    System::Collections::Generic::SortWithComparer<T>(list->_size > 0 ? list->_items->Elements() : nullptr, list->_size, comparer);
    lintra::BumpVersion(list->_version);
}
} // namespace lintra
