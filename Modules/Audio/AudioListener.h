#pragma once

#include "Modules/Audio/AudioBehaviour.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// The ears: gives the audio kit the position, velocity and orientation of listener 0, and puts
// the filter components of its game object on the group of the sources that take the
// listener's effects. Sources measure their curve distances to the first enabled listener.
class AudioListener : public AudioBehaviour
{
public:
    using Base = AudioBehaviour;
    static constexpr int32_t kClassID = 81;
    static constexpr int32_t kBaseClassID = 180;
    static constexpr const char* kClassName = "AudioListener";
    static constexpr bool kIsAbstract = false;

    AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode) {}
    ~AudioListener() override;

    int32_t GetClassID() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
    }

    static void RegisterClassCallbacks();
    static void InitializeClass();

    void UpdateAttributes();
    void ApplyFilters();
    void ReleaseFilterUnits();

    const Vector3f& GetLastPosition() const { return m_LastPosition; }
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

private:
    void DecideVelocityUpdateMode();

    Vector3f m_LastPosition = Vector3f::zero;
    int32_t m_VelocityUpdateMode = 0;
};
