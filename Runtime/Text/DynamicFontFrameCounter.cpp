#include "Runtime/Text/DynamicFontFrameCounter.h"

namespace
{
uint32_t s_Frame = 0;
}

void AdvanceDynamicFontFrameCounter()
{
    ++s_Frame;
}

uint32_t GetDynamicFontFrameCounter()
{
    return s_Frame;
}
