#pragma once

#include "Kits/ClassLibrary/System/Collections/GenericInstance.h"
#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/ClassLibrary/System/IComparable.h"

#include <cmath>
#include <concepts>
#include <type_traits>
#include <utility>

// The orderings sorting uses: Comparer<T>.Default, the System.Comparison<T> delegate and the
// IComparer<T> interface (an IComparer<T>* or an Object* that implements it, called through the
// interface). Sorting also takes a C++ callable `int32_t(T, T)` (a translated lambda) and a
// pointer to a translated comparer class (its Compare is called directly).
namespace System
{
// System.Comparison<T>: a delegate `int Comparison(T x, T y)`.
template <class T>
struct Comparison : MulticastDelegate
{
    LINTRA_OBJECT(Comparison, MulticastDelegate)
    int32_t Invoke(T x, T y) { return InvokeDelegate<int32_t, T, T>(this, x, y); }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition =
            Collections::Generic::DefineGenericInstance<Comparison, MulticastDelegate>(
                "System", "Comparison`1", lintra::kClassPublic | lintra::kClassSealed | lintra::kClassSerializable,
                [](lintra::ClassBuilder& def) {
                    using Self = Comparison;
                    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
                    def.Class().genericArguments = {lintra::TypeOf<T>()};
                });
        return definition;
    }
    // A delegate over a registered method (`target` null for a static one).
    template <auto Function>
    static Comparison* New(Object* target = nullptr)
    {
        Definition();
        return NewDelegate<Comparison, Function>(target);
    }
};
} // namespace System

namespace System::Collections::Generic
{
// System.Collections.Generic.IComparer<T> (metadata only, as every interface).
template <class T>
struct IComparer : Object
{
    LINTRA_OBJECT(IComparer, Object)
    int32_t Compare(T x, T y);

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition = DefineGenericInstance<IComparer, Object>(
            "System.Collections.Generic", "IComparer`1", lintra::kClassPublic | lintra::kClassInterface | lintra::kClassAbstract,
            [](lintra::ClassBuilder& def) {
                using Self = IComparer;
                LINTRA_INTERFACE_METHOD(Compare)
                def.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }
};

// Comparer<T>.Default: numbers by value (NaN before every number and equal to NaN), enums by
// their underlying value, false before true, references as CompareObjects, structs by their
// own CompareTo.
template <class T>
struct Comparer
{
    static int32_t Compare(const T& a, const T& b)
    {
        if constexpr (std::is_pointer_v<T>)
            return CompareObjects(a, b);
        else if constexpr (std::is_floating_point_v<T>)
        {
            if (a < b)
                return -1;
            if (a > b)
                return 1;
            if (a == b)
                return 0;
            return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
        }
        else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
            return a < b ? -1 : (b < a ? 1 : 0);
        else
            return T(a).CompareTo(b); // translated structs declare CompareTo without const
    }
};

template <class T, class C>
int32_t CompareWith(C& comparer, const T& a, const T& b)
{
    using P = std::remove_cv_t<std::remove_pointer_t<C>>;
    if constexpr (std::is_invocable_r_v<int32_t, C&, const T&, const T&> && !std::is_pointer_v<C>)
        return comparer(a, b);
    else if constexpr (std::is_base_of_v<Comparison<T>, P>)
        return comparer->Invoke(a, b);
    else if constexpr (std::is_same_v<P, IComparer<T>> || std::is_same_v<P, Object>)
    {
        // An interface reference is the object itself: dispatch through its IComparer<T>.
        IComparer<T>::Definition();
        static const lintra::MethodInfo* const method = lintra::FindInterfaceMethod(
            &lintra::ClassStorage<IComparer<T>>(), "Compare", lintra::MethodSignature<decltype(&IComparer<T>::Compare)>::Parameters());
        return lintra::InterfaceCall<decltype(&IComparer<T>::Compare)>(method, comparer, a, b);
    }
    else
        return comparer->Compare(a, b);
}

// Raises System.InvalidOperationException ("Failed to compare two elements in the array.") with
// what the comparer raised as its inner exception, as sorting does.
[[noreturn]] void RaiseComparerFailed(const lintra::ManagedException& cause);

namespace detail
{
template <class T, class Compare>
void InsertionSort(T* items, int32_t lo, int32_t hi, Compare& compare)
{
    for (int32_t i = lo; i < hi; ++i)
    {
        const T item = items[i + 1];
        int32_t j = i;
        while (j >= lo && compare(item, items[j]) < 0)
        {
            items[j + 1] = items[j];
            --j;
        }
        items[j + 1] = item;
    }
}

template <class T, class Compare>
void SiftDown(T* items, int32_t lo, int32_t root, int32_t count, Compare& compare)
{
    const T item = items[lo + root - 1];
    while (root <= count / 2)
    {
        int32_t child = 2 * root;
        if (child < count && compare(items[lo + child - 1], items[lo + child]) < 0)
            ++child;
        if (!(compare(item, items[lo + child - 1]) < 0))
            break;
        items[lo + root - 1] = items[lo + child - 1];
        root = child;
    }
    items[lo + root - 1] = item;
}

template <class T, class Compare>
void HeapSort(T* items, int32_t lo, int32_t hi, Compare& compare)
{
    const int32_t count = hi - lo + 1;
    for (int32_t i = count / 2; i >= 1; --i)
        SiftDown(items, lo, i, count, compare);
    for (int32_t i = count; i > 1; --i)
    {
        std::swap(items[lo], items[lo + i - 1]);
        SiftDown(items, lo, 1, i - 1, compare);
    }
}

template <class T, class Compare>
void SwapIfGreater(T* items, int32_t a, int32_t b, Compare& compare)
{
    if (a != b && compare(items[a], items[b]) > 0)
        std::swap(items[a], items[b]);
}

// Introspective sort in place, as the class library sorts. Every scan is bounded by the range, so
// a comparer that answers inconsistently leaves the items in some order but never reads or
// writes outside them.
template <class T, class Compare>
void IntroSort(T* items, int32_t lo, int32_t hi, int32_t depthLimit, Compare& compare)
{
    constexpr int32_t kInsertionSortSize = 16;
    while (hi > lo)
    {
        if (hi - lo + 1 <= kInsertionSortSize)
        {
            InsertionSort(items, lo, hi, compare);
            return;
        }
        if (depthLimit-- == 0)
        {
            HeapSort(items, lo, hi, compare);
            return;
        }
        const int32_t middle = lo + (hi - lo) / 2;
        SwapIfGreater(items, lo, middle, compare);
        SwapIfGreater(items, lo, hi, compare);
        SwapIfGreater(items, middle, hi, compare);
        const T pivot = items[middle];
        std::swap(items[middle], items[hi - 1]);
        int32_t left = lo;
        int32_t right = hi - 1;
        while (left < right)
        {
            while (left < hi - 1 && compare(items[++left], pivot) < 0)
            {
            }
            while (right > lo && compare(pivot, items[--right]) < 0)
            {
            }
            if (left >= right)
                break;
            std::swap(items[left], items[right]);
        }
        std::swap(items[left], items[hi - 1]);
        IntroSort(items, left + 1, hi, depthLimit, compare);
        hi = left - 1;
    }
}
} // namespace detail

// Sorts `count` items in place with `comparer` (see CompareWith); what the comparer raises comes
// out as System.InvalidOperationException with it as the inner exception.
template <class T, class C>
void SortItems(T* items, int32_t count, C comparer)
{
    if (count < 2)
        return;
    auto compare = [&comparer](const T& a, const T& b) { return CompareWith<T>(comparer, a, b); };
    int32_t depthLimit = 0;
    for (int32_t n = count; n > 0; n >>= 1)
        depthLimit += 2;
    try
    {
        detail::IntroSort(items, 0, count - 1, depthLimit, compare);
    }
    catch (lintra::ManagedException& thrown)
    {
        RaiseComparerFailed(thrown);
    }
}

template <class T>
auto DefaultComparer()
{
    return [](const T& a, const T& b) { return Comparer<T>::Compare(a, b); };
}
} // namespace System::Collections::Generic
