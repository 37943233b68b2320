#pragma once

#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// A soft glowing disc at its game object's position, drawn by the scene's halo manager while the
// component is enabled on an active game object.
class Halo : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 122;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "Halo";
    static constexpr bool kIsAbstract = false;

    Halo(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override;
    void RemoveFromManager() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // Writes position, colour, size and layer into the manager's entry; nothing without one.
    void RefreshEntry();

    const ColorRGBA& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBA& color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    // 0 while the halo has no entry.
    int32_t GetHandle() const { return m_Handle; }

private:
    ColorRGBA m_Color{128, 128, 128, 255};
    float m_Size = 5.0f;
    int32_t m_Handle = 0;
};

template <class TransferFunction>
void Halo::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    constexpr int32_t kShownInInspector = 0x800;
    transfer.Transfer(m_Color, "m_Color", kShownInInspector);
    transfer.Transfer(m_Size, "m_Size", kShownInInspector);
}
