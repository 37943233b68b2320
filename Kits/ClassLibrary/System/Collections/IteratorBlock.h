#pragma once

#include "Kits/ClassLibrary/System/Collections/IEnumerator.h"
#include "Kits/Lintra/LintraHeap.h"

#include <coroutine>
#include <cstddef>

// A translated iterator block (C# `yield return`) written as a C++20 coroutine:
//
//     System::Collections::IteratorBlock Blink(Lamp* lamp)
//     {
//         for (int32_t i = 0; i < 3; ++i)
//         {
//             lamp->Toggle();
//             co_yield KestoEngine::WaitForSeconds::New(0.5f);
//         }
//     }
//
// Calling it makes a managed enumerator (System.Collections.IEnumerator) without running any
// of the body; each MoveNext runs the body to its next co_yield, whose value becomes Current
// (null, a yield instruction, another coroutine's handle, any object), and answers false once
// the body returned. The coroutine's frame is a collector block that the enumerator holds, so
// its locals keep what they point to and the frame goes with the enumerator. A managed
// exception leaves MoveNext and ends the iteration. Reset raises NotSupportedException, as a
// compiled iterator's does. Locals with C++ destructors run them when the body finishes, or when
// the enumerator of an unfinished body is finalized (dropped mid-way, or at shutdown).
namespace System::Collections
{
class IteratorBlock;

// The managed object behind every iterator block.
struct IteratorBlockEnumerator : Object
{
    LINTRA_OBJECT(IteratorBlockEnumerator, Object)
    void* m_Frame; // the coroutine's frame, null once finished
    Object* m_Current;

    bool MoveNext();
    Object* get_Current() { return m_Current; }
    void Reset();
    void Finalize() override;
};

class IteratorBlock
{
public:
    struct promise_type
    {
        IteratorBlockEnumerator* enumerator = nullptr;

        // Frames live on the collector's heap, scanned: nothing else keeps their locals alive.
        static void* operator new(size_t size) { return lintra::AllocateScannedBlock(size); }
        static void operator delete(void*) noexcept {}

        IteratorBlock get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Object* value) noexcept
        {
            enumerator->m_Current = value;
            return {};
        }
        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            enumerator->m_Current = nullptr;
            return {};
        }
        void return_void() noexcept {}
        // The exception leaves through MoveNext.
        void unhandled_exception() { throw; }
    };

    explicit IteratorBlock(IteratorBlockEnumerator* enumerator) : m_Enumerator(enumerator) {}
    // The enumerator as the interface translated code passes around.
    operator IEnumerator*() const { return Get(); }
    IEnumerator* Get() const { return reinterpret_cast<IEnumerator*>(m_Enumerator); }

private:
    IteratorBlockEnumerator* m_Enumerator;
};

// Named by RegisterClassLibrary so that the enumerator's registration is linked in.
void LinkIteratorBlock();
} // namespace System::Collections
