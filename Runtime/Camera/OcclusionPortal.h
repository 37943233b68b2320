#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A portal of the baked occlusion data: while it is closed, the scene behind its gate is hidden
// from cameras on the other side. The registry's rebuild gives it its gate; afterwards it
// follows its own activation: deactivating it opens the gate, awakening sets it from its state.
class OcclusionPortal : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 41;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "OcclusionPortal";
    static constexpr bool kIsAbstract = false;

    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(1);
        transfer.Transfer(m_Open, "m_Open");
        transfer.Align();
        transfer.Transfer(m_Center, "m_Center", 0x200000);
        transfer.Transfer(m_Size, "m_Size", 0x200000);
    }

    // A portal switched off never blocks: open without a game object, on an inactive one, or
    // when set open.
    bool IsGateOpen() const;
    bool GetOpen() const { return m_Open; }
    // Opens or closes the portal and its gate.
    void SetOpen(bool open);
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    int32_t GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int32_t gate) { m_GateIndex = gate; }

private:
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};
    int32_t m_GateIndex = -1;
    bool m_Open = true;
};
