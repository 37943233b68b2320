// libFuzzer driver for the binary read of audio clips, the audio manager, sources and listeners:
// any bytes read as any of them must end within the input with at most a logged corruption message, never a fault or a
// huge allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<AudioClip>(data, size);
    fuzz_object_read::ReadWriteRead<AudioManager>(data, size);
    fuzz_object_read::ReadWriteRead<AudioSource>(data, size);
    fuzz_object_read::ReadWriteRead<AudioListener>(data, size);
    return 0;
}
