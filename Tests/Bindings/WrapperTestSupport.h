#pragma once
// Native objects and managed wrappers for the binding tests: the class registry made once,
// wrappers whose two fields a test sets by hand, and native objects deleted with the fixture.
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace wrappertest
{
using scriptmath::RaisedBy;

inline void EnsureClassRegistry()
{
    if (!ClassRegistry::IsRegistered(GameObject::kClassID))
    {
        RegisterAllClasses();
        ClassRegistry::Initialize();
    }
}

// A wrapper with the given fields, as the engine would have set them.
inline KestoEngine::Object* MakeWrapper(int32_t instanceID, const void* cachedPtr)
{
    auto* wrapper = lintra::New<KestoEngine::Object>(&lintra::ClassStorage<KestoEngine::Object>());
    wrapper->m_KestoRuntimeReferenceData.instanceID = instanceID;
    wrapper->m_KestoRuntimeReferenceData.cachedPtr = reinterpret_cast<intptr_t>(cachedPtr);
    return wrapper;
}

class WrapperTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureClassRegistry(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DeleteObject(object);
    }

    // A run-time object of the class (negative ID, in the instance-ID map until deleted).
    Object* Make(int32_t classID)
    {
        Object* object = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
        m_Objects.push_back(object);
        return object;
    }
    // Deletes it now; its ID leaves the map.
    void Delete(Object* object)
    {
        std::erase(m_Objects, object);
        DeleteObject(object);
    }

    std::vector<Object*> m_Objects;
};
} // namespace wrappertest
