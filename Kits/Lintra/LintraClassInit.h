#pragma once

// Class initialisation: the static constructor of a class runs once, before the first access
// to its statics. Translated code calls EnsureClassInitialized before touching a static of a
// class that has one. A thread that re-enters while its own class constructor runs proceeds
// (the type-initialiser rule); other threads wait until it has finished.
namespace lintra
{
struct ClassInfo;

void RunClassConstructor(ClassInfo* klass);

inline void EnsureClassInitialized(ClassInfo* klass);
} // namespace lintra

#include "Kits/Lintra/LintraMetadata.h"

inline void lintra::EnsureClassInitialized(ClassInfo* klass)
{
    if (klass->initState.load(std::memory_order_acquire) != static_cast<int>(ClassInitState::Done))
        RunClassConstructor(klass);
}
