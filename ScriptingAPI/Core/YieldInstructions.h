#pragma once

#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// What a coroutine may yield besides null and another coroutine. The engine reads the class of
// the yielded object (and the seconds of WaitForSeconds) to decide when to resume it.
namespace KestoEngine
{
struct YieldInstruction : lintra::Object
{
    LINTRA_OBJECT(YieldInstruction, lintra::Object)
    void ctor();
};

struct WaitForSeconds : YieldInstruction
{
    LINTRA_OBJECT(WaitForSeconds, YieldInstruction)
    float m_Seconds;
    void ctor(float seconds);
    // `new WaitForSeconds(seconds)`, as a coroutine yields it.
    static WaitForSeconds* New(float seconds);
};

struct WaitForFixedUpdate : YieldInstruction
{
    LINTRA_OBJECT(WaitForFixedUpdate, YieldInstruction)
    void ctor();
};

struct WaitForEndOfFrame : YieldInstruction
{
    LINTRA_OBJECT(WaitForEndOfFrame, YieldInstruction)
    void ctor();
};

// The handle of a running coroutine; m_Ptr is the engine's coroutine record. The engine makes
// handles; the record goes when the collector finalizes the handle, never at a script's word.
struct Coroutine : YieldInstruction
{
    LINTRA_OBJECT(Coroutine, YieldInstruction)
    intptr_t m_Ptr;
    void ctor();
    void ReleaseCoroutine();
    void Finalize() override;
};

// The handle of an asynchronous engine operation; m_Ptr is the engine's record, whose
// reference the handle keeps until it is finalized.
struct AsyncOperation : YieldInstruction
{
    LINTRA_OBJECT(AsyncOperation, YieldInstruction)
    intptr_t m_Ptr;
    void ctor();
    void InternalDestroy();
    void Finalize() override;
    bool get_isDone();
};

void LinkYieldInstructionClasses();
} // namespace KestoEngine
