#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"

#include "Kits/Lintra/LintraRegistration.h"

namespace System::Collections
{
// clang-format off
LINTRA_CLASS(IteratorBlockEnumerator, lintra::kCorlibName, "System.Collections", "<IteratorBlock>", Object, lintra::kClassNotPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Frame, lintra::kFieldPrivate)
    LINTRA_FIELD(m_Current, lintra::kFieldPrivate)
    LINTRA_IMPLEMENTS(IEnumerator)
    LINTRA_METHOD(MoveNext, lintra::kMethodPublic)
    LINTRA_METHOD(get_Current, lintra::kMethodPublic)
    LINTRA_METHOD(Reset, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkIteratorBlock()
{
}

IteratorBlock IteratorBlock::promise_type::get_return_object()
{
    enumerator = lintra::New<IteratorBlockEnumerator>(&lintra::ClassStorage<IteratorBlockEnumerator>());
    enumerator->m_Frame = std::coroutine_handle<promise_type>::from_promise(*this).address();
    return IteratorBlock(enumerator);
}

bool IteratorBlockEnumerator::MoveNext()
{
    if (m_Frame == nullptr)
        return false;
    auto body = std::coroutine_handle<IteratorBlock::promise_type>::from_address(m_Frame);
    try
    {
        body.resume();
    }
    catch (...)
    {
        // A body that threw stands at its end; it is not resumed again.
        m_Frame = nullptr;
        m_Current = nullptr;
        throw;
    }
    if (!body.done())
        return true;
    m_Frame = nullptr;
    m_Current = nullptr;
    body.destroy();
    return false;
}

// The frame's memory is the collector's, but what its live locals allocated themselves (strings,
// vectors) is not: an unfinished body (dropped mid-way, or still waiting at the runtime's
// shutdown, when every finalizer runs) runs their destructors with the frame's. The enumerator
// then stands at its end.
void IteratorBlockEnumerator::Finalize()
{
    if (m_Frame == nullptr)
        return;
    auto body = std::coroutine_handle<IteratorBlock::promise_type>::from_address(m_Frame);
    m_Frame = nullptr;
    m_Current = nullptr;
    body.destroy();
}

void IteratorBlockEnumerator::Reset()
{
    lintra::RaiseNew<NotSupportedException>(nullptr);
}
} // namespace System::Collections
