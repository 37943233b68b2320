#include "Tests/Lintra/LintraTestClasses.h"

#include "Runtime/Foundation/Threads/ThreadID.h"

namespace lintratest
{
int32_t DerivedScript::s_Count = 0;
lintra::Object* DerivedScript::s_Root = nullptr;
std::atomic<int> Finalizable::s_Finalized{0};
std::atomic<int> Finalizable::s_FinalizedOffMainThread{0};
lintra::Object* Holder::s_Static = nullptr;

void DerivedScript::StaticConstructor()
{
    s_Count = s_Count + 100;
}

void Finalizable::Finalize()
{
    if (!IsMainThread())
        ++s_FinalizedOffMainThread;
    ++s_Finalized;
}

using namespace lintra;
// clang-format off
LINTRA_STRUCT(Vector3, "KestoEngine.dll", "KestoEngine", "Vector3", kClassPublic | kClassSerializable)
    LINTRA_FIELD(x, kFieldPublic)
    LINTRA_FIELD(y, kFieldPublic)
    LINTRA_FIELD(z, kFieldPublic)
LINTRA_STRUCT_END()

static const ClassDefinition& s_SmallEnum = DefineValueType<SmallEnum>("KestoEngine.dll", "KestoEngine", "SmallEnum", kClassPublic, nullptr, EnumBaseClass());

LINTRA_CLASS(BaseScript, "Assembly-CSharp.dll", "", "BaseScript", Object, kClassPublic | kClassSerializable)
    LINTRA_FIELD(baseValue, kFieldPublic)
    LINTRA_FIELD(name, kFieldPublic)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(Add, kMethodPublic)
    LINTRA_METHOD(Fail, kMethodPublic)
    LINTRA_VIRTUAL(Speed, kMethodPublic)
LINTRA_END()

LINTRA_CLASS(DerivedScript, "Assembly-CSharp.dll", "", "DerivedScript", BaseScript, kClassPublic)
    LINTRA_FIELD(speed, kFieldPublic)
    LINTRA_FIELD(target, kFieldPublic)
    LINTRA_FIELD(offset, kFieldPublic)
    LINTRA_FIELD(privateShort, kFieldPrivate)
    LINTRA_STATIC_FIELD(s_Count, kFieldPublic)
    LINTRA_STATIC_FIELD(s_Root, kFieldPrivate)
    LINTRA_LITERAL(kMax, int32_t, kFieldPublic)
    LINTRA_CCTOR(StaticConstructor)
    LINTRA_METHOD(MakeVector, kMethodPublic)
    LINTRA_VIRTUAL(Speed, kMethodPublic)
LINTRA_END()

LINTRA_CLASS(Finalizable, "Assembly-CSharp.dll", "", "Finalizable", Object, kClassPublic)
LINTRA_END()

LINTRA_CLASS(Reported, "Assembly-CSharp.dll", "", "Reported", Object, kClassPublic)
    LINTRA_FIELD(id, kFieldPublic)
LINTRA_END()

LINTRA_CLASS(Holder, "Assembly-CSharp.dll", "", "Holder", Object, kClassPublic)
    LINTRA_FIELD(first, kFieldPublic)
    LINTRA_FIELD(second, kFieldPublic)
    LINTRA_FIELD(many, kFieldPublic)
    LINTRA_STATIC_FIELD(s_Static, kFieldPublic)
LINTRA_END()
// clang-format on
} // namespace lintratest
