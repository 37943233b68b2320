#pragma once

#include "Kits/Lintra/LintraInvoker.h"
#include "Kits/Lintra/LintraMetadata.h"

#include <cstdint>
#include <string>
#include <vector>

// The managed call stack: translated methods open a frame on a per-thread shadow stack
// (LINTRA_FRAME), which stack traces and raised exceptions read. Frames beyond the stack's
// capacity are counted, not kept, so deep recursion loses only the innermost records.
namespace lintra
{
struct ShadowFrame
{
    const MethodInfo* method;
    const char* file; // source file of the translated method, null when unknown
    int32_t line;
};

constexpr int32_t kShadowStackCapacity = 512;

class FrameScope
{
public:
    FrameScope(const MethodInfo* method, const char* file = nullptr, int32_t line = 0);
    ~FrameScope();
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

    // The source line the method has reached (reported in traces when a file is known).
    void SetLine(int32_t line);

private:
    int32_t m_Index;
};

// The frames of the calling thread, innermost first, without the `skip` innermost ones.
std::vector<ShadowFrame> CaptureFrames(int32_t skip);
int32_t ShadowStackDepth();

// One frame as the runtime writes it in a stack trace:
// "  at Ns.Type.Method (Int32, String) [0x00000] in <filename unknown>:0", or with
// "in File.cs:12" when the frame knows its file.
std::string FormatFrame(const ShadowFrame& frame);
// The frames one per line (each ending in "\n" but the last).
std::string FormatFrames(const std::vector<ShadowFrame>& frames);

// The short name of a type as traces write parameters ("Int32", "String", "Vector3[]").
std::string TypeShortName(const TypeRecord* type);

// The registered method of a C++ member or static function (null when it was not registered).
template <auto Function>
const MethodInfo* MethodOf()
{
    static const MethodInfo* const method = MethodFromInvoker(&MethodThunk<Function>::Invoke);
    return method;
}
} // namespace lintra

// Opens the frame of a translated method for its whole body: LINTRA_FRAME(&Mover::Update).
#define LINTRA_FRAME(function) const ::lintra::FrameScope lintraFrame(::lintra::MethodOf<function>())
// The same with the script's source position: LINTRA_FRAME_AT(&Mover::Update, "Mover.cs", 12).
#define LINTRA_FRAME_AT(function, file, line)                                                                      \
    ::lintra::FrameScope lintraFrame(::lintra::MethodOf<function>(), file, line)
