#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/Lintra/LintraVersionStamp.h"

// System.Collections.Generic.Queue<T>: a ring over a managed array (`_array`, `_head`, `_tail`,
// `_size`, `_version` as the class library declares them) that doubles when full; enumerated
// from the oldest item to the newest.
namespace System::Collections::Generic
{
template <class T>
struct Queue : Object
{
    LINTRA_OBJECT(Queue, Object)
    lintra::ArrayOf<T>* _array;
    int32_t _head;
    int32_t _tail;
    int32_t _size;
    int32_t _version;

    static Queue* New()
    {
        Definition();
        return lintra::New<Queue>(&lintra::ClassStorage<Queue>());
    }

    int32_t get_Count() const { return _size; }
    void Enqueue(T item)
    {
        if (_array == nullptr || _size == _array->Length())
        {
            const int32_t capacity = _size == 0 ? 4 : _size * 2;
            lintra::ArrayOf<T>* grown = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), capacity);
            for (int32_t i = 0; i < _size; ++i)
                grown->Elements()[i] = At(i);
            _array = grown;
            _head = 0;
            _tail = _size;
        }
        _array->Elements()[_tail] = item;
        _tail = (_tail + 1) % _array->Length();
        ++_size;
        lintra::BumpVersion(_version);
    }
    // An empty queue raises System.InvalidOperationException ("Queue empty.").
    T Dequeue()
    {
        const T item = Peek();
        _array->Elements()[_head] = T{};
        _head = (_head + 1) % _array->Length();
        --_size;
        lintra::BumpVersion(_version);
        return item;
    }
    T Peek()
    {
        if (_size == 0)
            lintra::RaiseNew<InvalidOperationException>("Queue empty.");
        return _array->Elements()[_head];
    }
    bool Contains(T item)
    {
        for (int32_t i = 0; i < _size; ++i)
            if (EqualityComparer<T>::Equals(At(i), item))
                return true;
        return false;
    }
    void Clear()
    {
        for (int32_t i = 0; i < _size; ++i)
            At(i) = T{};
        _head = 0;
        _tail = 0;
        _size = 0;
        lintra::BumpVersion(_version);
    }
    lintra::ArrayOf<T>* ToArray()
    {
        lintra::ArrayOf<T>* array = lintra::NewArrayOf<T>(lintra::ClassOf<T>(), _size);
        for (int32_t i = 0; i < _size; ++i)
            array->Elements()[i] = At(i);
        return array;
    }

    class Iterator
    {
    public:
        Iterator(Queue* queue, int32_t index) : m_Queue(queue), m_Index(index), m_Version(queue->_version) {}
        T operator*() const { return m_Queue->At(m_Index); }
        Iterator& operator++()
        {
            if (m_Version != m_Queue->_version)
                RaiseCollectionModified();
            ++m_Index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_Index != other.m_Index; }
        bool operator==(const Iterator& other) const { return m_Index == other.m_Index; }

    private:
        Queue* m_Queue;
        int32_t m_Index;
        int32_t m_Version;
    };
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, _size); }

    static const lintra::ClassDefinition& Definition()
    {
        static const lintra::ClassDefinition& definition =
            DefineGenericInstance<Queue>("System.Collections.Generic", "Queue`1", [](lintra::ClassBuilder& builder) {
                builder.Field("_array", 16, lintra::TypeOf<lintra::ArrayOf<T>*>(), lintra::kFieldPrivate);
                builder.Field("_head", 24, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("_tail", 28, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("_size", 32, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Field("_version", 36, lintra::TypeOf<int32_t>(), lintra::kFieldPrivate);
                builder.Class().genericArguments = {lintra::TypeOf<T>()};
            });
        return definition;
    }

private:
    T& At(int32_t index) { return _array->Elements()[(_head + index) % _array->Length()]; }
};
} // namespace System::Collections::Generic
