// Script fields holding a curve or a gradient go through the transfers the engine installs
// with their bindings: written, read into a fresh script and written again unchanged, with the
// engine values' own layouts.
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "Runtime/Bindings/AnimationCurveBindings.h"
#include "Runtime/Bindings/GradientBindings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ClassTable.h"
#include "Runtime/Objects/MessageTables.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "ScriptingAPI/Math/Gradient.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace valuefields
{
struct Holder : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(Holder, KestoEngine::MonoBehaviour)
    KestoEngine::AnimationCurve* curve;
    KestoEngine::Gradient* gradient;
    int32_t after;
};

// clang-format off
LINTRA_CLASS(Holder, "Assembly-CSharp.dll", "ValueFields", "Holder", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_FIELD(curve, lintra::kFieldPublic)
    LINTRA_FIELD(gradient, lintra::kFieldPublic)
    LINTRA_FIELD(after, lintra::kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace valuefields

namespace
{
using KestoEngine::Color;
using KestoEngine::GradientAlphaKey;
using KestoEngine::GradientColorKey;
using valuefields::Holder;

ScriptingClass HolderClass()
{
    static ScriptingClass klass = [] {
        if (!ClassRegistry::IsRegistered(116))
        {
            RegisterAllClasses();
            ClassRegistry::Initialize();
        }
        // Late entries reach the running domain's internal-call map; the handlers go in with them.
        RegisterAnimationCurveBindings();
        RegisterGradientBindings();
        if (!lintra::IsInitialized())
            CreateRootScriptingDomain();
        if (GetMessageHandlerTable() == nullptr)
        {
            CreateMessageTables();
            BuildMessageTables();
        }
        auto* manager = static_cast<MonoManager*>(
            ClassRegistry::CreateObject(MonoManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        manager->GetAssemblyNames() = {"KestoEngine.dll", "Assembly-CSharp.dll"};
        manager->Awaken(AwakeMode::ManagerFromCode);
        return FindScriptingClassInAssemblies("Assembly-CSharp.dll", "ValueFields", "Holder");
    }();
    return klass;
}

// What the holder's curve and gradient finalizers do, done now so no native record outlives the test.
void Release(Holder* holder)
{
    if (holder->curve != nullptr)
        holder->curve->Cleanup();
    if (holder->gradient != nullptr)
        holder->gradient->Cleanup();
}

template <class T>
T* Make()
{
    return lintra::New<T>(&lintra::ClassStorage<T>());
}

template <class E>
lintra::ArrayOf<E>* ArrayOf(std::initializer_list<E> values)
{
    auto* array = lintra::NewArrayOf<E>(lintra::ClassOf<E>(), static_cast<intptr_t>(values.size()));
    std::copy(values.begin(), values.end(), array->Elements());
    return array;
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}
} // namespace

TEST(ScriptEngineValueFields, CurvesAndGradientsRoundTripThroughTheirEngineLayouts)
{
    ScriptingClass klass = HolderClass();
    ASSERT_NE(klass, nullptr);
    auto* source = static_cast<Holder*>(ScriptingObjectNew(klass));
    source->curve = Make<KestoEngine::AnimationCurve>();
    // Given out of order; the curve keeps them by time.
    source->curve->ctor(ArrayOf<KestoEngine::Keyframe>({KestoEngine::Keyframe(1.0f, 2.0f, 0.5f, 0.5f), KestoEngine::Keyframe(0.0f, 0.0f)}));
    source->gradient = Make<KestoEngine::Gradient>();
    source->gradient->ctor();
    source->gradient->SetKeys(
        ArrayOf<GradientColorKey>({GradientColorKey(Color(1, 0, 0), 0.0f), GradientColorKey(Color(0, 0, 1), 1.0f)}),
        ArrayOf<GradientAlphaKey>({GradientAlphaKey(1.0f, 0.0f), GradientAlphaKey(0.0f, 1.0f)}));
    source->after = 77;

    const std::vector<uint8_t> bytes = WriteScriptFields(source, klass);
    // The curve: two keys of four floats and the two wrap modes; the gradient's 68 bytes; the int.
    ASSERT_EQ(bytes.size(), 4u + 2 * 16 + 8 + 68 + 4);
    EXPECT_EQ(Int32At(bytes, 0), 2);
    EXPECT_EQ(Int32At(bytes, 36), 2) << "clamped before the first key";
    EXPECT_EQ(Int32At(bytes, bytes.size() - 4), 77);

    auto* copy = static_cast<Holder*>(ScriptingObjectNew(klass));
    EXPECT_FALSE(ReadScriptFields(bytes, copy, klass).failed);
    ASSERT_NE(copy->curve, nullptr);
    ASSERT_NE(copy->gradient, nullptr);
    lintra::ArrayOf<KestoEngine::Keyframe>* keys = copy->curve->get_keys();
    ASSERT_EQ(keys->Length(), 2);
    EXPECT_EQ(keys->Elements()[0].get_time(), 0.0f);
    EXPECT_EQ(keys->Elements()[1].get_value(), 2.0f);
    EXPECT_EQ(keys->Elements()[1].get_inTangent(), 0.5f);
    EXPECT_FLOAT_EQ(copy->curve->Evaluate(0.5f), source->curve->Evaluate(0.5f));
    const Color middle = copy->gradient->Evaluate(0.5f);
    const Color expected = source->gradient->Evaluate(0.5f);
    EXPECT_FLOAT_EQ(middle.r, expected.r);
    EXPECT_FLOAT_EQ(middle.a, expected.a);
    EXPECT_EQ(copy->gradient->get_colorKeys()->Length(), 2);
    EXPECT_FLOAT_EQ(copy->gradient->get_alphaKeys()->Elements()[1].time, 1.0f);
    EXPECT_EQ(copy->after, 77);
    EXPECT_EQ(WriteScriptFields(copy, klass), bytes);
    Release(source);
    Release(copy);
}

TEST(ScriptEngineValueFields, AGradientRefusesMoreThanEightKeysAndACurveWithoutItsRecordRaises)
{
    HolderClass();
    KestoEngine::Gradient* gradient = Make<KestoEngine::Gradient>();
    gradient->ctor();
    std::vector<GradientAlphaKey> nine(9, GradientAlphaKey(1.0f, 0.5f));
    auto* tooMany = lintra::NewArrayOf<GradientAlphaKey>(lintra::ClassOf<GradientAlphaKey>(), 9);
    std::copy(nine.begin(), nine.end(), tooMany->Elements());
    EXPECT_THROW(gradient->set_alphaKeys(tooMany), lintra::ManagedException);
    EXPECT_EQ(gradient->get_alphaKeys()->Length(), 2) << "nothing changed";
    gradient->Cleanup();
    // The pointer goes with the record, so the finaliser's clean-up after an early one frees nothing.
    EXPECT_EQ(gradient->m_Ptr, 0);
    gradient->Cleanup();

    KestoEngine::AnimationCurve* unmade = Make<KestoEngine::AnimationCurve>();
    EXPECT_THROW(unmade->Evaluate(0.0f), lintra::ManagedException);
}
