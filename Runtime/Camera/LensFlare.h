#pragma once

#include "Runtime/Camera/Flare.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Places a flare at its game object's position or, when directional, in the direction the game
// object faces; the flare manager fades and draws it for every camera with a flare layer.
class LensFlare : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 123;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "LensFlare";
    static constexpr bool kIsAbstract = false;

    LensFlare(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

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

    // Writes position or direction, flare, colour, strengths and layers into the manager's entry.
    void RefreshEntry();

    PPtr<Flare> GetFlare() const { return m_Flare; }
    void SetFlare(PPtr<Flare> flare) { m_Flare = flare; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness) { m_Brightness = brightness; }
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed) { m_FadeSpeed = speed; }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.m_Bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.m_Bits = layers; }
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional) { m_Directional = directional; }
    // -1 while the flare has no entry.
    int32_t GetHandle() const { return m_Handle; }

private:
    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers{6u};
    int32_t m_Handle = -1;
    bool m_Directional = false;
};

template <class TransferFunction>
void LensFlare::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    constexpr int32_t kShownInInspector = 0x800;
    transfer.Transfer(m_Flare, "m_Flare", kShownInInspector);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_Color, "m_Color", kShownInInspector);
        transfer.Transfer(m_Brightness, "m_Brightness");
        transfer.Transfer(m_FadeSpeed, "m_FadeSpeed");
        transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
        transfer.Transfer(m_Directional, "m_Directional");
    }
}
