#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstdint>

// GC handles: 32-bit numbers that lead back to a managed object; 0 is no handle. A strong
// handle keeps its object alive until freed; a weak handle does not and answers null once
// its object has been collected. A freed or unknown number answers null (numbers are reused
// only after their slot has been freed 255 more times).
namespace lintra
{
enum class GCHandleKind : uint32_t
{
    Weak = 0,
    Strong = 1,
};

uint32_t GCHandleNew(Object* object, GCHandleKind kind = GCHandleKind::Strong);
Object* GCHandleGetTarget(uint32_t handle);
void GCHandleFree(uint32_t handle);
// Live handles of either kind (for tests and statistics).
int32_t GCHandleCount();
} // namespace lintra
