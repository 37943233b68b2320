#pragma once

#include "Kits/AudioKit/Reverb.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A spherical reverb region at its game object: full reverb inside the inner radius, fading out
// at the outer one, from one of the reverb presets or, with kReverbPresetUser, its own room.
class AudioReverbZone : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 167;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "AudioReverbZone";
    static constexpr bool kIsAbstract = false;

    AudioReverbZone(MemoryLabel label, ObjectCreationMode mode);
    ~AudioReverbZone() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // The per-frame step: the kit follows the zone's position.
    void Update() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    AudioKit::ReverbProperties GetProperties() const;
    void ApplyPresetToFields();
    void ApplyToKit();
    void CreateReverb();
    void ReleaseReverb();

    AudioKit::Reverb* GetKitReverb() const { return m_KitReverb; }
    int32_t GetReverbPreset() const { return m_ReverbPreset; }
    void SetReverbPreset(int32_t preset) { m_ReverbPreset = preset; }
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    int32_t GetRoom() const { return m_Room; }
    void SetRoom(int32_t room) { m_Room = room; }
    float GetDecayTime() const { return m_DecayTime; }
    float GetRoomRolloffFactor() const { return m_RoomRolloffFactor; }

private:
    void ApplyConsistencyRanges();

    float m_MinDistance = 10.0f;
    float m_MaxDistance = 15.0f;
    int32_t m_ReverbPreset = 1;
    int32_t m_Room = 0;
    int32_t m_RoomHF = 0;
    float m_DecayTime = 0.0f;
    float m_DecayHFRatio = 0.0f;
    int32_t m_Reflections = 0;
    float m_ReflectionsDelay = 0.0f;
    int32_t m_Reverb = 0;
    float m_ReverbDelay = 0.0f;
    float m_HFReference = 0.0f;
    float m_RoomRolloffFactor = 0.0f;
    float m_Diffusion = 0.0f;
    float m_Density = 0.0f;
    float m_LFReference = 0.0f;
    int32_t m_RoomLF = 0;

    AudioKit::Reverb* m_KitReverb = nullptr;
};

template <class TransferFunction>
void AudioReverbZone::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_MinDistance, "m_MinDistance");
        transfer.Transfer(m_MaxDistance, "m_MaxDistance");
        transfer.Transfer(m_ReverbPreset, "m_ReverbPreset");
        transfer.Transfer(m_Room, "m_Room");
        transfer.Transfer(m_RoomHF, "m_RoomHF");
        transfer.Transfer(m_DecayTime, "m_DecayTime");
        transfer.Transfer(m_DecayHFRatio, "m_DecayHFRatio");
        transfer.Transfer(m_Reflections, "m_Reflections");
        transfer.Transfer(m_ReflectionsDelay, "m_ReflectionsDelay");
        transfer.Transfer(m_Reverb, "m_Reverb");
        transfer.Transfer(m_ReverbDelay, "m_ReverbDelay");
        transfer.Transfer(m_HFReference, "m_HFReference");
        transfer.Transfer(m_RoomRolloffFactor, "m_RoomRolloffFactor");
        transfer.Transfer(m_Diffusion, "m_Diffusion");
        transfer.Transfer(m_Density, "m_Density");
        transfer.Transfer(m_LFReference, "m_LFReference");
        transfer.Transfer(m_RoomLF, "m_RoomLF");
        if constexpr (TransferFunction::kIsReading)
            ApplyConsistencyRanges();
    }
}
