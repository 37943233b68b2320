// libFuzzer driver for the binary read of rect transforms, canvases and canvas groups: any bytes
// read as one must end within the input with at most a logged corruption message, never a fault
// or a huge allocation; whatever was read must write and read back to the same bytes, the
// rectangle of the values read (NaN and infinity included) must be computed without faulting,
// and the loaded canvas and group must pass their consistency checks with values in range.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/RectTransform.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<RectTransform>(data, size);
    fuzz_object_read::ReadWriteRead<Canvas>(data, size);
    fuzz_object_read::ReadWriteRead<CanvasGroup>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    // One block as long as the input, rounded up to the reader's 4-byte block granularity.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    RectTransform rect(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(rect, source, size);
    // The links name objects of no file here: the rectangle is computed on its own.
    rect.SetParentLinkInternal(nullptr);
    rect.ClearChildEntries();
    rect.SetGameObjectInternal(nullptr);
    rect.CheckConsistency();
    const TransformRect computed = rect.GetRect();
    if (computed.width != rect.GetRect().width && computed.width == computed.width)
        __builtin_trap();

    // The camera reference may name anything, or nothing; the mode it gives is one of three.
    MemoryCacherReadBlocks canvasSource(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    Canvas canvas(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(canvas, canvasSource, size);
    canvas.SetGameObjectInternal(nullptr);
    canvas.CheckConsistency();
    if (canvas.GetScaleFactor() < Canvas::kMinimumLoadedScaleFactor || canvas.GetRenderMode() < Canvas::kScreenSpaceOverlay ||
        canvas.GetRenderMode() > Canvas::kWorldSpace)
        __builtin_trap();
    MemoryCacherReadBlocks groupSource(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    CanvasGroup group(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(group, groupSource, size);
    group.SetGameObjectInternal(nullptr);
    group.CheckConsistency();
    if (!(group.GetAlpha() >= 0.0f && group.GetAlpha() <= 1.0f) && group.GetAlpha() == group.GetAlpha())
        __builtin_trap();
    return 0;
}
