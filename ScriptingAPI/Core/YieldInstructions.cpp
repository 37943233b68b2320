#include "ScriptingAPI/Core/YieldInstructions.h"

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
LINTRA_END()
LINTRA_CLASS(AsyncOperation, "KestoEngine.dll", "KestoEngine", "AsyncOperation", YieldInstruction, lintra::kClassPublic)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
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
    m_Seconds = seconds;
}

void WaitForFixedUpdate::ctor()
{
}

void WaitForEndOfFrame::ctor()
{
}
} // namespace KestoEngine
