#pragma once

#include "Modules/Physics/PhysicsList.h"

#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include "Kits/PhysicsKit/NxMaterial.h"

#include <cstdint>

class NxMaterial;
class PhysicMaterial;

// A material's place in the list of those holding a kit material.
struct PhysicMaterialLink : PhysicsListNode
{
    PhysicMaterial* owner = nullptr;
};

// Friction and bounciness of the colliders that name it. Each material owns one kit material
// of the main scene, by whose index shapes know it; the physics settings' default material is
// copied into kit material 0, which shapes without a material use.
class PhysicMaterial : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 134;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "PhysicMaterial";
    static constexpr bool kIsAbstract = false;

    // Friction direction 2 shorter than this turns anisotropic friction off.
    static constexpr float kMinAnisotropyLength = 0.1f;
    // The kit material flag of anisotropic friction.
    static constexpr uint32_t kAnisotropicFlag = 1;

    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    int32_t GetClassID() const override { return kClassID; }
    // Releases the kit material early; answers true.
    bool MainThreadCleanup() override;
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static void InitializeClass();

    // The anisotropy of the kit material from friction direction 2.
    void ApplyAnisotropy();
    // Loads this material's kit settings into the main scene's material 0.
    void CopyToDefaultMaterial();
    // The kit material's index; 0 (the default material) while there is none.
    int32_t GetMaterialIndex() const { return m_MaterialIndex > 0 ? m_MaterialIndex : 0; }
    NxMaterial* GetKitMaterial() const { return m_KitMaterial; }

    float GetDynamicFriction() const { return m_DynamicFriction; }
    float GetStaticFriction() const { return m_StaticFriction; }
    float GetBounciness() const { return m_Bounciness; }
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    float GetStaticFriction2() const { return m_StaticFriction2; }
    Vector3f GetFrictionDirection2() const { return m_FrictionDirection2; }
    int32_t GetFrictionCombine() const { return m_FrictionCombine; }
    int32_t GetBounceCombine() const { return m_BounceCombine; }
    // Each setter hands the kit the new settings at once.
    void SetDynamicFriction(float value);
    void SetStaticFriction(float value);
    void SetBounciness(float value);
    void SetDynamicFriction2(float value);
    void SetStaticFriction2(float value);
    void SetFrictionDirection2(const Vector3f& value);
    void SetFrictionCombine(int32_t value);
    void SetBounceCombine(int32_t value);

    // A main scene made anew: before the old one goes every live material keeps its kit
    // settings and lets its kit material go; in the new one each is made again and awakened.
    static void SaveAndReleaseAllKitMaterials();
    static void RecreateAllKitMaterials();
    // Every live material's kit material released (the physics world going away).
    static void ReleaseAllKitMaterials();

private:
    void ReleaseKitMaterial();
    NxMaterialDesc MakeKitDescription() const;

    Vector3f m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_FrictionCombine = 0;
    int32_t m_BounceCombine = 0;
    float m_DynamicFriction = 0.4f;
    float m_StaticFriction = 0.4f;
    float m_Bounciness = 0.0f;
    float m_DynamicFriction2 = 0.0f;
    float m_StaticFriction2 = 0.0f;
    int32_t m_MaterialIndex = -1;
    NxMaterial* m_KitMaterial = nullptr;

    // Membership of the list of live materials that a scene rebuild walks.
    PhysicMaterialLink m_LiveNode;
    NxMaterialDesc m_SavedDesc;
};

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}
