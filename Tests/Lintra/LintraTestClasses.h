#pragma once

// A small hand-declared hierarchy in the translated-code style, shared by the runtime tests.
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <atomic>

namespace lintratest
{
struct Vector3
{
    float x, y, z;
};

enum class SmallEnum : uint8_t
{
    A,
    B,
};

struct BaseScript : lintra::Object
{
    LINTRA_OBJECT(BaseScript, lintra::Object)
    int32_t baseValue;
    lintra::String* name;

    void ctor() { baseValue = 7; }
    int32_t Add(int32_t a, int32_t b) { return a + b; }
    void Fail() { lintra::Raise(lintra::ExceptionKind::Argument, "bad argument"); }
    virtual float Speed() { return 1.0f; }
};

struct DerivedScript : BaseScript
{
    LINTRA_OBJECT(DerivedScript, BaseScript)
    float speed;
    lintra::Object* target;
    Vector3 offset;
    int16_t privateShort;
    static int32_t s_Count;
    static lintra::Object* s_Root;
    static constexpr int32_t kMax = 3;

    static void StaticConstructor();
    static Vector3 MakeVector(float x) { return Vector3{x, 2.0f, 3.0f}; }
    float Speed() override { return speed; }
};

// Counts its finalizer runs and the thread they ran on.
struct Finalizable : lintra::Object
{
    LINTRA_OBJECT(Finalizable, lintra::Object)
    void Finalize() override;
    static std::atomic<int> s_Finalized;
    static std::atomic<int> s_FinalizedOffMainThread;
};

// The class the heap walk reports, and a holder of references.
struct Reported : lintra::Object
{
    LINTRA_OBJECT(Reported, lintra::Object)
    int32_t id;
};

struct Holder : lintra::Object
{
    LINTRA_OBJECT(Holder, lintra::Object)
    lintra::Object* first;
    lintra::Object* second;
    lintra::ArrayOf<lintra::Object*>* many;
    static lintra::Object* s_Static;
};
} // namespace lintratest
