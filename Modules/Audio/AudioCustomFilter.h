#pragma once

#include "Kits/AudioKit/DSP.h"
#include "Runtime/Mono/ScriptingBackend.h"

class AudioSource;
class MonoBehaviour;

// The effect unit of a script with OnAudioFilterRead: each block of the unit's input goes to
// the script as a float array on the mixer's thread, and the array comes back as its output.
// It sits where built-in filters sit, or plays as the channel of a source without a clip.
class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(MonoBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the unit (bypassed) when the sound system runs.
    void Init();
    AudioKit::DSP* GetOrCreateDSP();
    AudioKit::DSP* GetDSP() const { return m_Unit; }
    // Stops the source playing the unit and releases it, once no read of it is running.
    void Cleanup();

    MonoBehaviour* GetBehaviour() const { return m_Behaviour; }
    AudioSource* GetOwnerSource() const { return m_OwnerSource; }
    void SetOwnerSource(AudioSource* source) { m_OwnerSource = source; }
    bool IsInCallback() const { return m_InCallback; }

    // The unit's read: the script's samples, or the input untouched when the script is off, is
    // being cleaned up, throws, or the thread cannot attach to the runtime.
    static AudioKit::Result ReadCallback(AudioKit::DSPState* state, float* inBuffer, float* outBuffer, unsigned length,
                                         int inChannels, int outChannels);

private:
    ScriptingDomain m_Domain = nullptr;
    AudioKit::DSP* m_Unit = nullptr;
    MonoBehaviour* m_Behaviour;
    bool m_InCallback = false;
    bool m_CleaningUp = false;
    AudioSource* m_OwnerSource = nullptr;
};

// The script filter whose unit this is, or null for any other unit.
AudioCustomFilter* FindCustomFilterOfUnit(AudioKit::DSP* unit);
// Every script filter: released when the sound system closes, made again when it reopens (with
// the bypass its behaviour's enabled state gives).
void CleanupAllCustomFilters();
void RecreateAllCustomFilters();
// Hands the script runtime bridge its way to the filters.
void InstallCustomFilterSeams();
