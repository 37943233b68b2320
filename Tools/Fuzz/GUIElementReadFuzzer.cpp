// libFuzzer driver for the binary read of GUI texture and text elements and of text meshes: any
// bytes read as any of them must end within the input with at most a logged corruption message, never a fault or a
// huge allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<GUITexture>(data, size);
    fuzz_object_read::ReadWriteRead<GUIText>(data, size);
    fuzz_object_read::ReadWriteRead<TextMesh>(data, size);
    return 0;
}
