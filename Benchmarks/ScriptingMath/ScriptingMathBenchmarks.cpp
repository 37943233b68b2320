// Vector and quaternion math as translated scripts compute it (the KestoEngine value types)
// set against the engine's own math on the same data in the same run. Every benchmark reports
// "gc_bytes_per_op", the collector's allocation per operation: the value types allocate nothing.
#include "Kits/Lintra/BoehmGC.h"
#include "Runtime/Bindings/MathBindings.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr int kCount = 1024;

void StartScripting()
{
    RegisterMathBindings();
    CreateRootScriptingDomain();
}

template <class Vector>
std::vector<Vector> MakeVectors()
{
    std::vector<Vector> vectors;
    vectors.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        vectors.push_back(Vector(static_cast<float>(i % 17) - 8.0f, static_cast<float>(i % 5) + 0.5f,
                                 static_cast<float>(i % 11) * 0.25f - 1.0f));
    return vectors;
}

template <class Quaternion>
std::vector<Quaternion> MakeRotations()
{
    std::vector<Quaternion> rotations;
    rotations.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        const Quaternionf q = QuaternionFromEuler(Vector3f(i * 0.01f, i * 0.02f, i * 0.03f));
        rotations.push_back(Quaternion(q.x, q.y, q.z, q.w));
    }
    return rotations;
}

// Runs `body(i)` for every element each iteration and reports items and collector bytes.
template <class Body>
void Run(benchmark::State& state, Body&& body)
{
    StartScripting();
    size_t allocated = 0;
    for (auto _ : state)
    {
        const size_t before = GC_get_total_bytes();
        for (int i = 0; i < kCount; ++i)
            body(i);
        allocated += GC_get_total_bytes() - before;
    }
    const double operations = static_cast<double>(state.iterations()) * kCount;
    state.counters["gc_bytes_per_op"] = static_cast<double>(allocated) / operations;
    state.SetItemsProcessed(static_cast<int64_t>(operations));
}

// normalized, Cross, Dot, Lerp and a distance: the usual per-object step of a script.
void BM_Vector3Step_Translated(benchmark::State& state)
{
    using KestoEngine::Vector3;
    const std::vector<Vector3> vectors = MakeVectors<Vector3>();
    Vector3 sum;
    Run(state, [&](int i) {
        const Vector3& a = vectors[i];
        const Vector3& b = vectors[(i + 1) % kCount];
        const Vector3 n = a.get_normalized();
        const Vector3 c = Vector3::Cross(n, b);
        sum = sum + Vector3::Lerp(c, b, 0.25f) * Vector3::Dot(n, b) + Vector3(Vector3::Distance(a, b), 0, 0);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_Vector3Step_Translated);

void BM_Vector3Step_Native(benchmark::State& state)
{
    const std::vector<Vector3f> vectors = MakeVectors<Vector3f>();
    Vector3f sum;
    Run(state, [&](int i) {
        const Vector3f& a = vectors[i];
        const Vector3f& b = vectors[(i + 1) % kCount];
        const Vector3f n = NormalizeSafe(a);
        const Vector3f c = Cross(n, b);
        sum = sum + Lerp(c, b, 0.25f) * Dot(n, b) + Vector3f(Magnitude(a - b), 0, 0);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_Vector3Step_Native);

// A rotation composed with another and applied to a point.
void BM_QuaternionRotate_Translated(benchmark::State& state)
{
    using KestoEngine::Quaternion;
    using KestoEngine::Vector3;
    const std::vector<Quaternion> rotations = MakeRotations<Quaternion>();
    const std::vector<Vector3> points = MakeVectors<Vector3>();
    Vector3 sum;
    Run(state, [&](int i) {
        const Quaternion q = rotations[i] * rotations[(i + 7) % kCount];
        sum = sum + q * points[i];
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_QuaternionRotate_Translated);

void BM_QuaternionRotate_Native(benchmark::State& state)
{
    const std::vector<Quaternionf> rotations = MakeRotations<Quaternionf>();
    const std::vector<Vector3f> points = MakeVectors<Vector3f>();
    Vector3f sum;
    Run(state, [&](int i) {
        const Quaternionf q = rotations[i] * rotations[(i + 7) % kCount];
        sum = sum + RotateVectorByQuat(q, points[i]);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_QuaternionRotate_Native);

// Slerp goes through its internal call (resolved once, then a cached pointer).
void BM_QuaternionSlerp_Translated(benchmark::State& state)
{
    using KestoEngine::Quaternion;
    const std::vector<Quaternion> rotations = MakeRotations<Quaternion>();
    Quaternion last;
    Run(state, [&](int i) {
        last = Quaternion::Slerp(rotations[i], rotations[(kCount - 1) - i], 0.3f);
        benchmark::DoNotOptimize(last);
    });
}
BENCHMARK(BM_QuaternionSlerp_Translated);

void BM_QuaternionSlerp_Native(benchmark::State& state)
{
    const std::vector<Quaternionf> rotations = MakeRotations<Quaternionf>();
    Quaternionf last;
    Run(state, [&](int i) {
        last = SlerpQuaternion(rotations[i], rotations[(kCount - 1) - i], 0.3f);
        benchmark::DoNotOptimize(last);
    });
}
BENCHMARK(BM_QuaternionSlerp_Native);

// Euler angles in degrees to a rotation: a conversion, then the internal call.
void BM_QuaternionEuler_Translated(benchmark::State& state)
{
    using KestoEngine::Quaternion;
    const std::vector<KestoEngine::Vector3> angles = MakeVectors<KestoEngine::Vector3>();
    Quaternion last;
    Run(state, [&](int i) {
        last = Quaternion::Euler(angles[i] * 30.0f);
        benchmark::DoNotOptimize(last);
    });
}
BENCHMARK(BM_QuaternionEuler_Translated);

void BM_QuaternionEuler_Native(benchmark::State& state)
{
    const std::vector<Vector3f> angles = MakeVectors<Vector3f>();
    Quaternionf last;
    Run(state, [&](int i) {
        last = QuaternionFromEuler(angles[i] * (30.0f * 0.0174532924f));
        benchmark::DoNotOptimize(last);
    });
}
BENCHMARK(BM_QuaternionEuler_Native);
} // namespace
