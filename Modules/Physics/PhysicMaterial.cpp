#include "Modules/Physics/PhysicMaterial.h"

#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"

#include "Kits/PhysicsKit/NxScene.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

namespace
{
// The materials that hold a kit material, for the scene rebuild and the world's release. Never
// destroyed: materials may outlive the program's static data at exit.
IntrusiveList& LiveMaterials()
{
    alignas(IntrusiveList) static unsigned char storage[sizeof(IntrusiveList)];
    static IntrusiveList* list = new (storage) IntrusiveList();
    return *list;
}

template <class Function>
void ForEachLiveMaterial(Function&& function)
{
    LiveMaterials().ForEach([&function](PhysicsListNode& node) { function(*static_cast<PhysicMaterialLink&>(node).owner); });
}

NxMaterialDesc EmptyKitDescription()
{
    NxMaterialDesc desc;
    desc.dirOfAnisotropy = NxVec3{1.0f, 0.0f, 0.0f};
    return desc;
}

void ReportInvalidMaterial(const PhysicMaterial& material)
{
    const std::string message = "Invalid physics material " + material.GetName();
    ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, material.GetInstanceID());
}
} // namespace

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_LiveNode.owner = this;
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseKitMaterial();
}

void PhysicMaterial::RegisterClassCallbacks()
{
    ClassRegistration<PhysicMaterial>::RegisterClassCallbacks(&PhysicMaterial::InitializeClass);
}

void PhysicMaterial::InitializeClass()
{
    RegisterRenamedFieldsOfClass(kClassName);
}

bool PhysicMaterial::MainThreadCleanup()
{
    ReleaseKitMaterial();
    return true;
}

void PhysicMaterial::ReleaseKitMaterial()
{
    if (m_KitMaterial != nullptr)
    {
        if (NxScene* scene = GetDynamicsScene())
            scene->releaseMaterial(*m_KitMaterial);
    }
    m_KitMaterial = nullptr;
    m_LiveNode.Unlink();
}

void PhysicMaterial::Reset()
{
    Base::Reset();
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
}

NxMaterialDesc PhysicMaterial::MakeKitDescription() const
{
    NxMaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // Simulated within the kit's range, kept as given.
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.dirOfAnisotropy = NxVec3{1.0f, 0.0f, 0.0f};
    desc.flags = 0;
    desc.frictionCombineMode = static_cast<NxCombineMode>(m_FrictionCombine);
    desc.restitutionCombineMode = static_cast<NxCombineMode>(m_BounceCombine);
    return desc;
}

void PhysicMaterial::Awaken(AwakeMode mode)
{
    Base::Awaken(mode);
    NxScene* scene = GetDynamicsScene();
    if (GetDynamicsSDK() == nullptr || scene == nullptr)
        return;
    const NxMaterialDesc desc = MakeKitDescription();
    if (m_KitMaterial != nullptr)
        m_KitMaterial->loadFromDesc(desc);
    else
    {
        m_KitMaterial = scene->createMaterial(desc);
        // A material the kit refuses (a negative or non-finite friction) leaves its colliders on
        // the default material rather than on an index no kit material holds.
        m_MaterialIndex = m_KitMaterial != nullptr ? m_KitMaterial->getMaterialIndex() : 0;
        if (m_KitMaterial == nullptr)
            ReportInvalidMaterial(*this);
        else
            LiveMaterials().PushBack(m_LiveNode);
    }
    ApplyAnisotropy();
    const PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (manager != nullptr && manager->GetDefaultMaterial() == this)
        CopyToDefaultMaterial();
}

void PhysicMaterial::ApplyAnisotropy()
{
    if (m_KitMaterial == nullptr)
        return;
    NxMaterialDesc desc;
    m_KitMaterial->saveToDesc(desc);
    const Vector3f& d = m_FrictionDirection2;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (length < kMinAnisotropyLength)
    {
        desc.dirOfAnisotropy = NxVec3{0.0f, 0.0f, 0.0f};
        desc.flags &= ~kAnisotropicFlag;
    }
    else
    {
        desc.dirOfAnisotropy = NxVec3{d.x / length, d.y / length, d.z / length};
        desc.flags |= kAnisotropicFlag;
    }
    m_KitMaterial->loadFromDesc(desc);
}

void PhysicMaterial::CopyToDefaultMaterial()
{
    NxScene* scene = GetDynamicsScene();
    if (m_KitMaterial == nullptr || scene == nullptr)
        return;
    NxMaterialDesc desc;
    m_KitMaterial->saveToDesc(desc);
    scene->getMaterialFromIndex(0)->loadFromDesc(desc);
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetBounciness(float value)
{
    m_Bounciness = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    m_DynamicFriction2 = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    m_StaticFriction2 = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& value)
{
    m_FrictionDirection2 = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetFrictionCombine(int32_t value)
{
    m_FrictionCombine = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SetBounceCombine(int32_t value)
{
    m_BounceCombine = value;
    Awaken(AwakeMode::ManagerFromCode);
}

void PhysicMaterial::SaveAndReleaseAllKitMaterials()
{
    NxScene* scene = GetDynamicsScene();
    ForEachLiveMaterial([scene](PhysicMaterial& material) {
        material.m_SavedDesc = EmptyKitDescription();
        if (material.m_KitMaterial != nullptr)
        {
            material.m_KitMaterial->saveToDesc(material.m_SavedDesc);
            if (scene != nullptr)
                scene->releaseMaterial(*material.m_KitMaterial);
        }
        material.m_KitMaterial = nullptr;
    });
}

void PhysicMaterial::RecreateAllKitMaterials()
{
    NxScene* scene = GetDynamicsScene();
    ForEachLiveMaterial([scene](PhysicMaterial& material) {
        material.m_KitMaterial = scene != nullptr ? scene->createMaterial(material.m_SavedDesc) : nullptr;
        if (material.m_KitMaterial == nullptr)
        {
            ReportInvalidMaterial(material);
            material.m_MaterialIndex = 0;
            material.m_LiveNode.Unlink();
            return;
        }
        material.m_MaterialIndex = material.m_KitMaterial->getMaterialIndex();
        material.Awaken(AwakeMode::ManagerFromCode);
    });
}

void PhysicMaterial::ReleaseAllKitMaterials()
{
    ForEachLiveMaterial([](PhysicMaterial& material) {
        material.ReleaseKitMaterial();
    });
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(PhysicMaterial)
