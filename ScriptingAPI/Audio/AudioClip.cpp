#include "ScriptingAPI/Audio/AudioClip.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(AudioClip, "KestoEngine.dll", "KestoEngine", "AudioClip", Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_PCMReaderCallback, lintra::kFieldPrivate)
    LINTRA_FIELD(m_PCMSetPositionCallback, lintra::kFieldPrivate)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(InvokePCMReaderCallback_Internal, lintra::kMethodPrivate)
    LINTRA_METHOD(InvokePCMSetPositionCallback_Internal, lintra::kMethodPrivate)
LINTRA_END()
LINTRA_CLASS(AudioClip::PCMReaderCallback, "KestoEngine.dll", "KestoEngine", "AudioClip/PCMReaderCallback", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(AudioClip::PCMSetPositionCallback, "KestoEngine.dll", "KestoEngine", "AudioClip/PCMSetPositionCallback", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
// clang-format on

void LinkAudioClips()
{
}

void AudioClip::ctor()
{
    Object::ctor();
}

void AudioClip::InvokePCMReaderCallback_Internal(lintra::ArrayOf<float>* data)
{
    if (m_PCMReaderCallback != nullptr)
        m_PCMReaderCallback->Invoke(data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    if (m_PCMSetPositionCallback != nullptr)
        m_PCMSetPositionCallback->Invoke(position);
}
} // namespace KestoEngine
