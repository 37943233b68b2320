#pragma once

#include "Kits/ClassLibrary/System/Exceptions.h"

#include <cstdint>

// System.IntPtr: a pointer-sized native handle as managed code holds it (in arrays the engine
// hands to scripts, such as the list of connected screens).
namespace System
{
struct IntPtr
{
    intptr_t m_value = 0;
};

// Links this file's registration into the program (see RegisterClassLibrary).
void LinkIntPtr();
} // namespace System
