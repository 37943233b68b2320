// Script curves through their internal calls: keys kept in time order, straight lines, smoothed
// insertion, and the raise of a curve whose native part is gone.
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Math/AnimationCurve.h"
#include "Tests/Bindings/AppApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace animationcurvescripttests
{
using KestoEngine::AnimationCurve;
using KestoEngine::Keyframe;

AnimationCurve* NewCurve(std::initializer_list<Keyframe> keys)
{
    auto* array = lintra::NewArrayOf<Keyframe>(lintra::ClassOf<Keyframe>(), static_cast<intptr_t>(keys.size()));
    std::copy(keys.begin(), keys.end(), array->Elements());
    auto* curve = lintra::New<AnimationCurve>(&lintra::ClassStorage<AnimationCurve>());
    curve->ctor(array);
    return curve;
}

std::vector<float> TimesOf(AnimationCurve* curve)
{
    lintra::ArrayOf<Keyframe>* keys = curve->get_keys();
    std::vector<float> times;
    for (intptr_t i = 0; i < keys->Length(); ++i)
        times.push_back(keys->Elements()[i].get_time());
    return times;
}

TEST(AnimationCurveScripts, KeysGivenOutOfOrderComeBackByTime)
{
    AnimationCurve* curve = NewCurve({Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f), Keyframe(1.0f, 10.0f)});
    EXPECT_EQ(TimesOf(curve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(curve->get_keys()->Elements()[2].get_value(), 20.0f);
    curve->Cleanup();
}

TEST(AnimationCurveScripts, ALinearCurveEvaluatesOnItsLine)
{
    AnimationCurve* line = AnimationCurve::Linear(0.0f, 1.0f, 4.0f, 3.0f);
    EXPECT_FLOAT_EQ(line->Evaluate(2.0f), 2.0f);
    lintra::ArrayOf<Keyframe>* keys = line->get_keys();
    ASSERT_EQ(keys->Length(), 2);
    EXPECT_EQ(keys->Elements()[0].get_inTangent(), 0.0f);
    EXPECT_EQ(keys->Elements()[0].get_outTangent(), 0.5f);
    EXPECT_EQ(keys->Elements()[1].get_inTangent(), 0.5f);
    EXPECT_EQ(keys->Elements()[1].get_outTangent(), 0.0f);
    line->Cleanup();
}

TEST(AnimationCurveScripts, AddKeySmoothsAndRefusesATakenTime)
{
    AnimationCurve* curve = NewCurve({});
    EXPECT_EQ(curve->AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve->AddKey(1.0f, 2.0f), 1);
    EXPECT_EQ(curve->AddKey(2.0f, 2.0f), 2);
    EXPECT_EQ(curve->AddKey(1.0f, 9.0f), -1);
    lintra::ArrayOf<Keyframe>* keys = curve->get_keys();
    ASSERT_EQ(keys->Length(), 3);
    EXPECT_FLOAT_EQ(keys->Elements()[0].get_outTangent(), 2.0f);
    EXPECT_FLOAT_EQ(keys->Elements()[1].get_inTangent(), 1.0f);
    EXPECT_FLOAT_EQ(keys->Elements()[2].get_inTangent(), 0.0f);
    curve->Cleanup();
}

TEST(AnimationCurveScripts, ACurveWhoseNativePartIsGoneRaisesGetRef)
{
    AnimationCurve* curve = NewCurve({Keyframe(0.0f, 1.0f)});
    curve->Cleanup();
    for (const auto& call : std::vector<std::function<void()>>{[&] { curve->Evaluate(0.0f); },
                                                              [&] { curve->AddKey(1.0f, 1.0f); },
                                                              [&] { curve->get_keys(); }})
    {
        const RaisedException raised = CatchRaise(call);
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "GetRef");
    }
}
} // namespace animationcurvescripttests
