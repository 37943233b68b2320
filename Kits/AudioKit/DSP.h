#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"
#include "Kits/AudioKit/EffectUnit.h"

#include <memory>
#include <vector>

// A unit of a group's chain: the description's read callback (or, for a unit made by type, its
// built-in effect) turns the group's mix into its output, block by block, on the mixer's thread.
namespace AudioKit
{
struct DSPState
{
    DSP* instance = nullptr;
    void* plugindata = nullptr;
};

using DSPReadCallback = Result (*)(DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                                   int outChannels);

struct DSPDescription
{
    char name[32] = {};
    int channels = 0;
    DSPReadCallback read = nullptr;
    int numparameters = 0;
    void* userdata = nullptr;
};

enum DSPType : int
{
    kDSPTypeUnknown = 0,
    kDSPTypeMixer = 1,
    kDSPTypeLowPass = kEffectLowPass,
    kDSPTypeHighPass = kEffectHighPass,
    kDSPTypeEcho = kEffectEcho,
    kDSPTypeDistortion = kEffectDistortion,
    kDSPTypeChorus = kEffectChorus,
    kDSPTypeSFXReverb = kEffectReverb,
};

class DSP
{
public:
    // Leaves its chain, then is freed.
    Result release();
    // Leaves the chain it is in.
    Result remove();
    Result setActive(bool active);
    Result getActive(bool* active);
    Result setBypass(bool bypass);
    Result getBypass(bool* bypass);
    // A built-in unit keeps the value inside its parameter's range.
    Result setParameter(int index, float value);
    Result getParameter(int index, float* value);
    Result setUserData(void* userData);
    Result getUserData(void** userData);

private:
    friend class System;
    friend class ChannelGroup;
    DSP(System* system, const DSPDescription& description);
    static Result ReadEffect(DSPState* state, float* inBuffer, float* outBuffer, unsigned length, int inChannels,
                             int outChannels);

    System* m_System;
    DSPDescription m_Description;
    DSPState m_State;
    ChannelGroup* m_Group = nullptr;
    std::vector<float> m_Parameters;
    std::unique_ptr<EffectUnit> m_Effect;
    EffectParameterTable m_EffectParameters{nullptr, 0};
    bool m_Active = false;
    bool m_Bypass = false;
    void* m_UserData = nullptr;
};
} // namespace AudioKit
