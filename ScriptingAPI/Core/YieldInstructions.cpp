#include "ScriptingAPI/Core/YieldInstructions.h"

#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(YieldInstruction, "KestoEngine.dll", "KestoEngine", "YieldInstruction", lintra::Object, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(WaitForSeconds, "KestoEngine.dll", "KestoEngine", "WaitForSeconds", YieldInstruction, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Seconds, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(WaitForFixedUpdate, "KestoEngine.dll", "KestoEngine", "WaitForFixedUpdate", YieldInstruction, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(WaitForEndOfFrame, "KestoEngine.dll", "KestoEngine", "WaitForEndOfFrame", YieldInstruction, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_CTOR(ctor)
LINTRA_END()
LINTRA_CLASS(Coroutine, "KestoEngine.dll", "KestoEngine", "Coroutine", YieldInstruction, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(ReleaseCoroutine, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(AsyncOperation, "KestoEngine.dll", "KestoEngine", "AsyncOperation", YieldInstruction, lintra::kClassPublic)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(InternalDestroy, lintra::kMethodPrivate)
    LINTRA_METHOD(get_isDone, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkYieldInstructionClasses()
{
}

void YieldInstruction::ctor()
{
}

void WaitForSeconds::ctor(float seconds)
{
    YieldInstruction::ctor();
    m_Seconds = seconds;
}

WaitForSeconds* WaitForSeconds::New(float seconds)
{
    auto* wait = lintra::New<WaitForSeconds>(&lintra::ClassStorage<WaitForSeconds>());
    wait->ctor(seconds);
    return wait;
}

void WaitForFixedUpdate::ctor()
{
    YieldInstruction::ctor();
}

void WaitForEndOfFrame::ctor()
{
    YieldInstruction::ctor();
}

void Coroutine::ctor()
{
    YieldInstruction::ctor();
}

void Coroutine::ReleaseCoroutine()
{
    static void (*s_Function)(Coroutine*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.Coroutine::ReleaseCoroutine()")(this);
}

// The base finalizer runs even when the release raises; the raise then goes on.
void Coroutine::Finalize()
{
    lintra::TryFinally([this] { ReleaseCoroutine(); }, [this] { YieldInstruction::Finalize(); });
}

void AsyncOperation::ctor()
{
    YieldInstruction::ctor();
}

void AsyncOperation::InternalDestroy()
{
    static void (*s_Function)(AsyncOperation*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.AsyncOperation::InternalDestroy()")(this);
}

void AsyncOperation::Finalize()
{
    lintra::TryFinally([this] { InternalDestroy(); }, [this] { YieldInstruction::Finalize(); });
}

bool AsyncOperation::get_isDone()
{
    static int32_t (*s_Function)(AsyncOperation*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.AsyncOperation::get_isDone()")(this) != 0;
}
} // namespace KestoEngine
