#pragma once

#include "Kits/ClassLibrary/System/Delegate.h"
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

namespace KestoEngine
{
// A sound asset as scripts hold it: something to hand to an audio source. A clip whose samples a
// script makes holds the script's two callbacks, which the audio module calls on the mixer's
// thread through the two hooks.
struct AudioClip : Object
{
    LINTRA_OBJECT(AudioClip, Object)

    // Fills `data` with the next sample values, one float each.
    struct PCMReaderCallback : System::MulticastDelegate
    {
        LINTRA_OBJECT(PCMReaderCallback, System::MulticastDelegate)
        void Invoke(lintra::ArrayOf<float>* data) { System::InvokeDelegate<void>(this, data); }
    };
    // The clip's read position was set to sample `position`.
    struct PCMSetPositionCallback : System::MulticastDelegate
    {
        LINTRA_OBJECT(PCMSetPositionCallback, System::MulticastDelegate)
        void Invoke(int32_t position) { System::InvokeDelegate<void>(this, position); }
    };

    PCMReaderCallback* m_PCMReaderCallback;
    PCMSetPositionCallback* m_PCMSetPositionCallback;

    void ctor();
    void InvokePCMReaderCallback_Internal(lintra::ArrayOf<float>* data);
    void InvokePCMSetPositionCallback_Internal(int32_t position);
};
} // namespace KestoEngine
