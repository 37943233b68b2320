// The manager's phases handed to the job scheduler: whichever threads take the runs and whenever
// they finish, the crowd ends each update as it does with every step on the main thread.
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Tests/Animator/AnimatorCrowdFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace animatormanagertests
{
using animatorcrowdfixture::AnimatorCrowd;
using kinetra::builder::NameID;

// Five runs, two of them one longer.
constexpr int kAnimators = 47;
std::atomic<int> s_JobSteps{0};
std::atomic<int> s_WorkerSteps{0};
std::thread::id s_MainThread;

void CountJobStep(Animator&)
{
    s_JobSteps.fetch_add(1);
    if (std::this_thread::get_id() != s_MainThread)
        s_WorkerSteps.fetch_add(1);
}

// Each animator of the crowd somewhere else in its state's cycle.
void Spread(AnimatorCrowd& crowd)
{
    for (size_t i = 0; i < crowd.animators.size(); ++i)
        crowd.animators[i]->Play(NameID("Idle"), 0, static_cast<float>(i) / static_cast<float>(crowd.animators.size()));
}

bool SameBits(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// The children's placements and the evaluated values, bit for bit.
void ExpectSameCrowd(const AnimatorCrowd& inline_, const AnimatorCrowd& jobbed, int update)
{
    for (size_t i = 0; i < inline_.animators.size(); ++i)
    {
        Transform* one = inline_.animators[i]->GetGameObject()->GetTransform();
        Transform* other = jobbed.animators[i]->GetGameObject()->GetTransform();
        for (size_t c = 0; c < one->GetChildCount(); ++c)
        {
            const Transform& a = *one->ChildAt(c);
            const Transform& b = *other->ChildAt(c);
            EXPECT_TRUE(SameBits(&a.GetLocalPosition(), &b.GetLocalPosition(), sizeof(Vector3f)))
                << "animator " << i << " child " << c << " update " << update;
            EXPECT_TRUE(SameBits(&a.GetLocalRotation(), &b.GetLocalRotation(), sizeof(Quaternionf)))
                << "animator " << i << " child " << c << " update " << update;
        }
        const kinetra::ValueArray& a = *inline_.animators[i]->GetRuntime()->output->m_DynamicValuesOutput;
        const kinetra::ValueArray& b = *jobbed.animators[i]->GetRuntime()->output->m_DynamicValuesOutput;
        ASSERT_EQ(a.m_PositionCount, b.m_PositionCount);
        ASSERT_EQ(a.m_QuaternionCount, b.m_QuaternionCount);
        EXPECT_TRUE(SameBits(a.m_PositionValues.Get(), b.m_PositionValues.Get(), a.m_PositionCount * sizeof(kinetra::float4)))
            << "animator " << i << " update " << update;
        EXPECT_TRUE(SameBits(a.m_QuaternionValues.Get(), b.m_QuaternionValues.Get(),
                             a.m_QuaternionCount * sizeof(kinetra::float4)))
            << "animator " << i << " update " << update;
    }
}

TEST(AnimatorManagerJobs, ACrowdUpdatedByTheSchedulersWorkersEndsEachUpdateAsOnTheMainThreadAlone)
{
    AnimatorManager* manager = GetAnimatorManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(GetJobScheduler(), nullptr) << "the inline crowd must run without a scheduler";
    AnimatorCrowd inline_(kAnimators);
    AnimatorCrowd jobbed(kAnimators);
    Spread(inline_);
    Spread(jobbed);
    JobScheduler scheduler(3, kJobSchedulerGroupCount, -1);
    s_MainThread = std::this_thread::get_id();
    s_JobSteps = 0;
    s_WorkerSteps = 0;
    // Updates of different lengths, through the transition and past it.
    const float steps[] = {0.0f, 1.0f / 60.0f, 0.1f, 1.0f / 30.0f, 0.25f, 1.0f / 60.0f, 0.5f};
    int update = 0;
    for (const float step : steps)
    {
        manager->jobScheduler = nullptr;
        inline_.Update(step);
        manager->jobScheduler = &scheduler;
        manager->jobObserver = &CountJobStep;
        jobbed.Update(step);
        manager->jobObserver = nullptr;
        manager->jobScheduler = nullptr;
        ExpectSameCrowd(inline_, jobbed, update++);
        if (HasFailure())
            break;
    }
    // Every pass-one step went through the scheduler's jobs (the hierarchies need no pose job).
    EXPECT_EQ(s_JobSteps.load(), kAnimators * update);
    const Transform& moved = *jobbed.animators[1]->GetGameObject()->GetTransform()->ChildAt(0);
    EXPECT_NE(moved.GetLocalPosition().y, 0.0f) << "the clips moved the children";
    // On a loaded machine the main thread may take every run itself.
    RecordProperty("steps_on_workers", s_WorkerSteps.load());
}
} // namespace animatormanagertests
