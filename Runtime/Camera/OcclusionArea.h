#pragma once

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A box of the scene that the occlusion bake treated as a region (or as where the camera may
// be); the player only loads and saves it.
class OcclusionArea : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 192;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "OcclusionArea";
    static constexpr bool kIsAbstract = false;

    OcclusionArea(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_Size, "m_Size", 0x200000);
        transfer.Transfer(m_Center, "m_Center", 0x200000);
        transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
        transfer.Align();
    }

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool GetIsViewVolume() const { return m_IsViewVolume; }
    void SetIsViewVolume(bool isViewVolume) { m_IsViewVolume = isViewVolume; }

private:
    Vector3f m_Size{0.0f, 0.0f, 0.0f};
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    bool m_IsViewVolume = false;
};
