// Path hashes of a 1,000-transform hierarchy built one name at a time from each parent's running
// value, against zlib's crc32 over the same '/'-joined paths (the target: zlib_vs_incremental at
// least 1 / 1.2); and the avatar root search with a 60-node skeleton against collecting the
// hierarchy and scoring every candidate once (the target: score_each_vs_search at least 1).
#include "Modules/Animation/AnimationPathHash.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/AvatarRootSearch.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Tools/KinetraBuilder/AvatarBuilder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
double Elapsed(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A hierarchy: "Top" holding props of 4 children each and a character whose first 59 bones form
// the skeleton below it; 1,000 transforms in all.
class Hierarchy
{
public:
    static constexpr int kTransformCount = 1000;
    static constexpr int kSkeletonNodes = 60;

    Hierarchy()
    {
        m_Top = Make("Top", nullptr);
        m_Character = Make("Character", m_Top);
        m_Skeleton.names = {"Root"};
        m_Skeleton.parents = {-1};
        std::vector<Transform*> bones{m_Character};
        for (int i = 1; i < kSkeletonNodes; ++i)
        {
            const int parent = (i - 1) / 3;
            bones.push_back(Make(("Bone" + std::to_string(i)).c_str(), bones[parent]));
            m_Skeleton.names.push_back("Bone" + std::to_string(i));
            m_Skeleton.parents.push_back(parent);
        }
        std::vector<Transform*> props{m_Top};
        while (static_cast<int>(m_Made.size()) / 2 < kTransformCount)
        {
            const size_t parent = (props.size() - 1) / 4;
            props.push_back(Make(("Prop" + std::to_string(props.size())).c_str(), props[parent]));
        }
    }
    ~Hierarchy()
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            DeleteObject(*it);
    }

    Transform& Top() { return *m_Top; }
    Transform& Character() { return *m_Character; }
    const kinetra::builder::SkeletonDescription& Skeleton() const { return m_Skeleton; }

private:
    Transform* Make(const char* name, Transform* parent)
    {
        auto* gameObject = ConstructEngineObject<GameObject>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(gameObject);
        gameObject->Reset();
        gameObject->SetName(name);
        auto* transform = ConstructEngineObject<Transform>(kMemBaseObject, ObjectCreationMode::Default);
        AssignNewInstanceID(transform);
        transform->Reset();
        gameObject->AddComponentEntry(transform);
        if (parent != nullptr)
            transform->SetParent(parent, kDisableTransformMessages);
        m_Made.push_back(gameObject);
        m_Made.push_back(transform);
        return transform;
    }

    std::vector<Object*> m_Made;
    Transform* m_Top = nullptr;
    Transform* m_Character = nullptr;
    kinetra::builder::SkeletonDescription m_Skeleton;
};

uint32_t HashBelow(const Transform& transform, uint32_t running)
{
    uint32_t sum = FinishPathHash(running);
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
    {
        const Transform& child = *transform.ChildAt(i);
        sum += HashBelow(child, AppendPathHash(running, child.GetGameObject()->GetNameText()));
    }
    return sum;
}

void CollectPaths(const Transform& transform, const std::string& path, std::vector<std::string>& paths)
{
    paths.push_back(path);
    for (size_t i = 0; i < transform.GetChildCount(); ++i)
    {
        const Transform& child = *transform.ChildAt(i);
        const std::string name = child.GetGameObject()->GetNameText();
        CollectPaths(child, path.empty() ? name : path + "/" + name, paths);
    }
}

void BM_PathHashesAgainstZlib(benchmark::State& state)
{
    Hierarchy hierarchy;
    std::vector<std::string> paths;
    CollectPaths(hierarchy.Top(), "", paths);
    double incrementalSeconds = 0.0;
    double zlibSeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(HashBelow(hierarchy.Top(), kPathHashRootState));
        incrementalSeconds += Elapsed(start);

        start = std::chrono::steady_clock::now();
        uint32_t sum = 0;
        for (const std::string& path : paths)
            sum += static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(path.data()), static_cast<uInt>(path.size())));
        benchmark::DoNotOptimize(sum);
        zlibSeconds += Elapsed(start);
    }
    state.counters["paths"] = static_cast<double>(paths.size());
    state.counters["zlib_vs_incremental"] = zlibSeconds / incrementalSeconds;
}
BENCHMARK(BM_PathHashesAgainstZlib);

void BM_AvatarRootSearchAgainstScoringEachCandidate(benchmark::State& state)
{
    Hierarchy hierarchy;
    kinetra::memory::ChainedAllocator allocator;
    kinetra::builder::AvatarDescription description;
    description.skeleton = hierarchy.Skeleton();
    const kinetra::AvatarConstant* avatar = kinetra::builder::BuildAvatarConstant(description, allocator);
    const kinetra::Skeleton& skeleton = *avatar->m_AvatarSkeleton.Get();
    size_t candidateCount = 0;
    double searchSeconds = 0.0;
    double scoreSeconds = 0.0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        Transform* found = FindAvatarRoot(skeleton, avatar->m_SkeletonNameIDArray.Get(), avatar->m_SkeletonNameIDCount,
                                          hierarchy.Top(), true);
        benchmark::DoNotOptimize(found);
        searchSeconds += Elapsed(start);
        if (found != &hierarchy.Character())
            state.SkipWithError("the character was not found");

        start = std::chrono::steady_clock::now();
        TransformList candidates;
        CollectHierarchy(hierarchy.Top(), candidates);
        candidateCount = candidates.size();
        uint32_t total = 0;
        for (Transform* candidate : candidates)
            total += CountSkeletonPathMatches(*candidate, skeleton, 0, kPathHashRootState);
        benchmark::DoNotOptimize(total);
        scoreSeconds += Elapsed(start);
    }
    state.counters["candidates"] = static_cast<double>(candidateCount);
    state.counters["score_each_vs_search"] = scoreSeconds / searchSeconds;
}
BENCHMARK(BM_AvatarRootSearchAgainstScoringEachCandidate);
} // namespace
