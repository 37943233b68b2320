#include "Runtime/Mono/ScriptFieldEngineValues.h"

#include <atomic>

namespace
{
constexpr int kEngineValueKindCount = 4;
std::atomic<const ScriptEngineValueHandlers*> s_Handlers[kEngineValueKindCount];

int HandlerIndex(ScriptFieldKind kind)
{
    return static_cast<int>(kind) - static_cast<int>(ScriptFieldKind::Curve);
}
} // namespace

void SetScriptEngineValueHandlers(ScriptFieldKind kind, const ScriptEngineValueHandlers* handlers)
{
    if (ScriptFieldKindIsEngineValue(kind))
        s_Handlers[HandlerIndex(kind)].store(handlers, std::memory_order_release);
}

const ScriptEngineValueHandlers* GetScriptEngineValueHandlers(ScriptFieldKind kind)
{
    return ScriptFieldKindIsEngineValue(kind) ? s_Handlers[HandlerIndex(kind)].load(std::memory_order_acquire)
                                              : nullptr;
}
