#pragma once

#include <cstdint>

// KestoEngine.RenderBuffer: a colour or depth buffer handle. A display's buffers fill only
// the native pointer; the render texture's instance ID stays 0.
namespace KestoEngine
{
struct RenderBuffer
{
    int32_t m_RenderTextureInstanceID = 0;
    intptr_t m_BufferPtr = 0;
};
} // namespace KestoEngine
