#pragma once
// Game objects with legacy particle components, stepped by the emitters' frame with a given
// time, for the legacy particle tests.
#include "Modules/Particles/EllipsoidParticleEmitter.h"
#include "Modules/Particles/MeshParticleEmitter.h"
#include "Modules/Particles/ParticleAnimator.h"
#include "Modules/Particles/ParticleRenderer.h"
#include "Modules/Particles/WorldParticleCollider.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <gtest/gtest.h>

#include <vector>

class LegacyParticleTest : public ::testing::Test
{
protected:
    void SetUp() override { ParticleEmitter::ReseedAllGenerators(); }
    void TearDown() override
    {
        for (int32_t id : m_Objects)
            if (auto* gameObject = dynamic_cast<GameObject*>(FindObjectByInstanceID(id)))
                DestroyObjectChecked(gameObject, true);
    }

    // A game object with a transform and the named components (null-terminated list).
    template <class... Names>
    GameObject& NewObject(const char* name, Names... components)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", components..., nullptr);
        EXPECT_NE(gameObject, nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    template <class T>
    static T& Get(GameObject& gameObject)
    {
        auto* component = static_cast<T*>(gameObject.FindComponentDerivedFrom(T::kClassID));
        EXPECT_NE(component, nullptr) << T::kClassName;
        return *component;
    }

    // An ellipsoid emitter of no extent with an animator: particles born at the emitter.
    GameObject& NewPointEmitter(const char* name)
    {
        GameObject& gameObject = NewObject(name, "EllipsoidParticleEmitter", "ParticleAnimator");
        Get<EllipsoidParticleEmitter>(gameObject).m_Ellipsoid = Vector3f();
        return gameObject;
    }

private:
    std::vector<int32_t> m_Objects;
};
