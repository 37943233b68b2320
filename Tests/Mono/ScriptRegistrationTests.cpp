// Script classes whose members are declared and registered by one line, and the check that
// names a message method a class declares but leaves unregistered.
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptRegistrationCheck.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "Tests/Mono/ScriptObjectsFixture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace registration
{
struct Declared : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Declared, KestoEngine::MonoBehaviour)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, count)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, speed)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, Add, int32_t amount)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, Add, int32_t amount, int32_t times)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int32_t, Twice, int32_t value)
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, float, Speed)

private:
    // Private messages are seen by the check as well.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, LateUpdate)
};

void Declared::Update()
{
    ++count;
}
int32_t Declared::Add(int32_t amount)
{
    return count += amount;
}
int32_t Declared::Add(int32_t amount, int32_t times)
{
    return count += amount * times;
}
int32_t Declared::Twice(int32_t value)
{
    return 2 * value;
}
float Declared::Speed()
{
    return speed;
}
void Declared::LateUpdate()
{
}

// clang-format off
LINTRA_CLASS(Declared, "Assembly-CSharp.dll", "Registration", "Declared", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

// The mistake the check exists for: message methods declared the old way and never registered.
struct Forgetful : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Forgetful, KestoEngine::MonoBehaviour)
    void Update() {}
    void OnCollisionEnter(lintra::Object*) {}
    void Start() {}
    void Helper() {}

private:
    void OnDestroy() {}
};

// Derives its Update: nothing of its own to register.
struct Inheriting : Declared
{
    LINTRA_OBJECT(Inheriting, Declared)
};

// Registered at the first call, after the runtime started, so the check runs inside the test.
// The registration's static is named by line and read by nobody.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-variable"
const lintra::ClassInfo& DefineForgetful()
{
    // clang-format off
    LINTRA_CLASS(Forgetful, "Assembly-CSharp.dll", "Registration", "Forgetful", KestoEngine::MonoBehaviour, lintra::kClassPublic)
        LINTRA_METHOD(Start, lintra::kMethodPrivate)
    LINTRA_END()
    // clang-format on
    return lintra::ClassStorage<Forgetful>();
}

const lintra::ClassInfo& DefineInheriting()
{
    // clang-format off
    LINTRA_CLASS(Inheriting, "Assembly-CSharp.dll", "Registration", "Inheriting", Declared, lintra::kClassPublic)
    LINTRA_END()
    // clang-format on
    return lintra::ClassStorage<Inheriting>();
}
#pragma GCC diagnostic pop
} // namespace registration

namespace
{
const lintra::MethodInfo* FindOwnMethod(const lintra::ClassInfo& klass, const char* name, int32_t parameterCount)
{
    for (const lintra::MethodInfo& method : klass.methods)
        if (std::strcmp(method.name, name) == 0 && method.ParameterCount() == parameterCount)
            return &method;
    return nullptr;
}

const lintra::FieldInfo* FindOwnField(const lintra::ClassInfo& klass, const char* name)
{
    for (const lintra::FieldInfo& field : klass.fields)
        if (std::strcmp(field.name, name) == 0)
            return &field;
    return nullptr;
}
} // namespace

using ScriptRegistrationTest = ScriptObjectsTest;

TEST_F(ScriptRegistrationTest, MembersDeclaredInTheClassBodyAreRegisteredWithTheirSignatures)
{
    using registration::Declared;
    const lintra::ClassInfo& klass = lintra::ClassStorage<Declared>();
    ASSERT_NE(klass.name, nullptr);

    const lintra::FieldInfo* count = FindOwnField(klass, "count");
    const lintra::FieldInfo* speed = FindOwnField(klass, "speed");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(speed, nullptr);
    const Declared* measured = lintra::New<Declared>(&lintra::ClassStorage<Declared>());
    const auto offsetInObject = [measured](const void* member) {
        return static_cast<int32_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(measured));
    };
    EXPECT_EQ(count->offset, offsetInObject(&measured->count));
    EXPECT_EQ(speed->offset, offsetInObject(&measured->speed));
    EXPECT_EQ(count->flags & lintra::kFieldAccessMask, lintra::kFieldPublic);

    struct Expected
    {
        const char* name;
        int32_t parameters;
        bool isStatic;
        bool isVirtual;
    };
    for (const Expected& row : {Expected{"Update", 0, false, false}, Expected{"Add", 1, false, false},
                                Expected{"Add", 2, false, false}, Expected{"Twice", 1, true, false},
                                Expected{"Speed", 0, false, true}, Expected{"LateUpdate", 0, false, false}})
    {
        const lintra::MethodInfo* method = FindOwnMethod(klass, row.name, row.parameters);
        ASSERT_NE(method, nullptr) << row.name << "/" << row.parameters;
        EXPECT_EQ((method->flags & lintra::kMethodStatic) != 0, row.isStatic) << row.name;
        EXPECT_EQ((method->flags & lintra::kMethodVirtual) != 0, row.isVirtual) << row.name;
        EXPECT_NE(method->invoker, nullptr) << row.name;
    }

    // The overloads call their own bodies through the metadata.
    Declared* object = lintra::New<Declared>(&lintra::ClassStorage<Declared>());
    int32_t amount = 3;
    int32_t times = 4;
    void* one[] = {&amount};
    void* two[] = {&amount, &times};
    lintra::Object* exception = nullptr;
    const lintra::MethodInfo* addOne = FindOwnMethod(klass, "Add", 1);
    const lintra::MethodInfo* addTwo = FindOwnMethod(klass, "Add", 2);
    addOne->invoker(addOne, object, one, &exception, nullptr);
    addTwo->invoker(addTwo, object, two, &exception, nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(object->count, 15);
    EXPECT_TRUE(FindUnregisteredMessageMethods(klass, klass.conventionMethods).empty());
}

TEST_F(ScriptRegistrationTest, AMessageMethodDeclaredButNotRegisteredIsNamedWithItsClass)
{
    ScriptReportCapture capture;
    const lintra::ClassInfo& klass = registration::DefineForgetful();

    // Start is registered and Helper is no message; inherited methods are the base's business.
    EXPECT_EQ(FindUnregisteredMessageMethods(klass, klass.conventionMethods),
              (std::vector<std::string>{"Update", "OnDestroy", "OnCollisionEnter"}));
    const std::vector<CapturedReport> reports = capture.Containing("Registration.Forgetful");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].message,
              "Script class 'Registration.Forgetful' declares the message method 'Update' but does not register it, so "
              "the engine never calls it; declare it with LINTRA_DECLARE_METHOD or add it to the class's registration");
    EXPECT_EQ(reports[0].mode, kLogModeError);

    ScriptReportCapture inheritedCapture;
    const lintra::ClassInfo& inheriting = registration::DefineInheriting();
    EXPECT_TRUE(FindUnregisteredMessageMethods(inheriting, inheriting.conventionMethods).empty());
    EXPECT_TRUE(inheritedCapture.Containing("Registration.Inheriting").empty());
}
