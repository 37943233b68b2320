#pragma once

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// One alpha and two interaction switches for a whole subtree of UI elements. The alpha is
// multiplied into the elements below; the switches are read by the scripts' UI. Whenever what
// the group contributes may have changed, every game object below hears
// "OnCanvasGroupChanged".
class CanvasGroup : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 225;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "CanvasGroup";
    static constexpr bool kIsAbstract = false;

    CanvasGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    bool GetInteractable() const { return m_Interactable; }
    void SetInteractable(bool value) { m_Interactable = value; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_BlocksRaycasts = value; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    void SetIgnoreParentGroups(bool value) { m_IgnoreParentGroups = value; }

    // Tells the subtree, when the game object is active in the hierarchy.
    void NotifyGroupChanged();

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// The product of the enabled groups' alphas from `start` up to, not including, `stop` (null:
// the top), times `inherited`; a group that ignores its parents ends the walk without
// `inherited`. Groups on inactive game objects count.
float GetGroupAlpha(Transform* start, Transform* stop, float inherited);

class Canvas;
// The alpha the groups give a canvas: those between it and its parent canvas, times the
// parent's own, or those up to the top for a root.
float GetCanvasGroupAlpha(Canvas& canvas);

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", 2048);
    transfer.Transfer(m_Interactable, "m_Interactable", 2048);
    transfer.Transfer(m_BlocksRaycasts, "m_BlocksRaycasts", 2048);
    transfer.Transfer(m_IgnoreParentGroups, "m_IgnoreParentGroups", 2048);
    transfer.Align();
}
