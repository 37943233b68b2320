#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/ClassLibrary/System/Collections/List.h"
#include "Kits/Lintra/LintraVersionStamp.h"

#include <functional>

// System.Collections.Generic.Stack<T> (fields `_array`, `_size`, `_version`, as the class
// library declares them). Each Stack<E> in use is a generic instance class of "Stack`1".
namespace System::Collections::Generic
{
template <class T>
struct Stack : Object
{
    LINTRA_OBJECT(Stack, Object)
    lintra::ArrayOf<T>* _array;
    int32_t _size;
    int32_t _version;
    static_assert(sizeof(Object) == 16, "_array at 16, _size at 24, _version at 28");

    static Stack* New()
    {
        Definition();
        return lintra::New<Stack>(&lintra::ClassStorage<Stack>());
    }
    int32_t get_Count() { return _size; }
    void Push(T item)
    {
        if (_array == nullptr || _size == _array->Length())
        {
            auto* grown = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), _size == 0 ? 4 : _size * 2);
            for (int32_t i = 0; i < _size; ++i)
                grown->Elements()[i] = _array->Elements()[i];
            _array = grown;
        }
        _array->Elements()[_size++] = item;
        lintra::BumpVersion(_version);
    }
    // An empty stack raises System.InvalidOperationException ("Stack empty.").
    T Pop()
    {
        const T item = Peek();
        _array->Elements()[--_size] = T{};
        lintra::BumpVersion(_version);
        return item;
    }
    T Peek()
    {
        if (_size == 0)
            lintra::RaiseNew<InvalidOperationException>("Stack empty.");
        return _array->Elements()[_size - 1];
    }
    void Clear()
    {
        for (int32_t i = 0; i < _size; ++i)
            _array->Elements()[i] = T{};
        _size = 0;
        lintra::BumpVersion(_version);
    }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition = [] {
            lintra::ClassDefinition made = lintra::MakeClassDefinition<Stack<T>, Object>(
                lintra::kCorlibName, "System.Collections.Generic", "Stack`1", lintra::kClassPublic | lintra::kClassSerializable,
                [](lintra::ClassBuilder& builder) {
                    builder.Field("_array", 16, lintra::TypeOf<lintra::ArrayOf<T>*>(), lintra::kFieldPrivate);
                    builder.Field("_size", 24, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                    builder.Field("_version", 28, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                    builder.Class().genericArguments = {lintra::TypeOf<T>()};
                });
            made.isGenericInstance = true;
            made.type = lintra::PlainType<Stack<T>>(lintra::TypeCode::GenericInst);
            return std::cref(lintra::AddClassDefinition(made));
        }();
        return definition;
    }
};
} // namespace System::Collections::Generic
