// KestoEngine.Object as scripts see it: equality with null through the engine, the instance
// ID that survives destruction, and the argument checks made before any engine call.
#include "Tests/ScriptingAPI/Core/EngineObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"

#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/TrackedReference.h"

#include <functional>

namespace
{
namespace ObjectWrapperTests
{
using engineobjecttest::EngineObjectTest;
using KestoEngine::Object;
using wrappertest::RaisedBy;

class ObjectWrapper : public EngineObjectTest
{
};

TEST_F(ObjectWrapper, AWrapperWithoutEngineObjectIsNull)
{
    auto* wrapper = lintra::New<Object>(&lintra::ClassStorage<Object>());
    wrapper->ctor();
    EXPECT_EQ(wrapper->GetInstanceID(), 0);
    EXPECT_TRUE(Object::op_Equality(wrapper, nullptr));
    EXPECT_FALSE(Object::op_Implicit(wrapper));
    EXPECT_TRUE(wrapper->Equals(nullptr));
    EXPECT_TRUE(Object::op_Equality(nullptr, nullptr));
}

TEST_F(ObjectWrapper, ADestroyedObjectComparesEqualToNullButKeepsItsInstanceID)
{
    ::Object* native = Make(Transform::kClassID);
    const int32_t id = native->GetInstanceID();
    Object* wrapper = Connected(native);
    Object* again = wrappertest::MakeWrapper(id, nullptr);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetInstanceID(), id);
    EXPECT_FALSE(Object::op_Equality(wrapper, nullptr));
    EXPECT_TRUE(Object::op_Inequality(wrapper, nullptr));
    EXPECT_TRUE(Object::op_Implicit(wrapper));
    EXPECT_TRUE(Object::op_Equality(wrapper, again));
    EXPECT_TRUE(wrapper->Equals(again));
    EXPECT_TRUE(Object::CompareBaseObjects(wrapper, again));

    Delete(native);
    EXPECT_EQ(wrapper->m_KestoRuntimeReferenceData.cachedPtr, 0);
    EXPECT_TRUE(Object::op_Equality(wrapper, nullptr));
    EXPECT_TRUE(wrapper->Equals(nullptr));
    EXPECT_FALSE(Object::op_Implicit(wrapper));
    EXPECT_EQ(wrapper->GetInstanceID(), id);
    EXPECT_EQ(wrapper->GetHashCode(), id);
}

TEST_F(ObjectWrapper, EqualsWithSomethingElseIsTrueOnlyForADeadWrapper)
{
    ::Object* native = Make(Transform::kClassID);
    Object* live = Connected(native);
    Object* dead = wrappertest::MakeWrapper(0, nullptr);
    lintra::Object* text = System::StringMembers::FromUTF8("Transform");
    EXPECT_FALSE(live->Equals(text));
    EXPECT_TRUE(dead->Equals(text));
}

TEST_F(ObjectWrapper, InstantiateRefusesANullReferenceWithItsOwnMessage)
{
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[] { Object::Instantiate(nullptr); }, "The thing you want to instantiate is null."},
        {[] { Object::Instantiate(nullptr, KestoEngine::Vector3{}, KestoEngine::Quaternion{}); },
         "The prefab you want to instantiate is null."},
    };
    for (const Case& c : cases)
    {
        const scriptmath::Raised raised = RaisedBy(c.call);
        EXPECT_EQ(raised.className, "System.ArgumentException");
        EXPECT_EQ(raised.message, c.message);
    }
}
} // namespace

namespace
{
TEST(TrackedReferenceTest, EqualityComparesTheEnginePointers)
{
    using KestoEngine::TrackedReference;
    auto make = [](intptr_t pointer) {
        auto* reference = lintra::New<TrackedReference>(&lintra::ClassStorage<TrackedReference>());
        reference->m_Ptr = pointer;
        return reference;
    };
    TrackedReference* empty = make(0);
    TrackedReference* otherEmpty = make(0);
    TrackedReference* set = make(0x1234);
    EXPECT_TRUE(TrackedReference::op_Equality(empty, otherEmpty));
    EXPECT_TRUE(TrackedReference::op_Equality(empty, nullptr));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, empty));
    EXPECT_TRUE(TrackedReference::op_Equality(nullptr, nullptr));
    EXPECT_FALSE(TrackedReference::op_Equality(set, nullptr));
    EXPECT_TRUE(set->Equals(make(0x1234)));
    EXPECT_FALSE(set->Equals(empty));
    EXPECT_EQ(set->GetHashCode(), 0x1234);
}
} // namespace
} // namespace ObjectWrapperTests
