// libFuzzer driver for the binary read of the six audio filters and the reverb zone: any bytes
// read as any of them must end within the input with at most a logged corruption message, never
// a fault or a huge allocation; whatever was read (brought into range) must write and read back
// to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Audio/AudioChorusFilter.h"
#include "Modules/Audio/AudioDistortionFilter.h"
#include "Modules/Audio/AudioEchoFilter.h"
#include "Modules/Audio/AudioHighPassFilter.h"
#include "Modules/Audio/AudioLowPassFilter.h"
#include "Modules/Audio/AudioReverbFilter.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<AudioChorusFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioDistortionFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioEchoFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioHighPassFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioLowPassFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioReverbFilter>(data, size);
    fuzz_object_read::ReadWriteRead<AudioReverbZone>(data, size);
    return 0;
}
