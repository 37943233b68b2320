// Sampling of the legacy Animation component: layer weights, blends of positions, rotations and
// floats, the general path beyond 32 active states, additive states, layers changed while
// playing, mixing transforms, blend shapes, awakening of written components, rebinding after a
// target goes, and the pose through the component's own update.
#include "Modules/Animation/LegacyLayerWeights.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Tests/Animation/AwakeningProbe.h"
#include "Tests/Animation/LegacyAnimationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

template <class T>
AnimationCurveTpl<T> Linear(float stop, const T& from, const T& to)
{
    KeyframeTpl<T> keys[2];
    keys[0].time = 0.0f;
    keys[0].value = from;
    keys[1].time = stop;
    keys[1].value = to;
    AnimationCurveTpl<T> curve;
    curve.Assign(keys, keys + 2);
    return curve;
}

TEST(ComputeLayerWeights, LayersShareByTheirRule)
{
    struct Member
    {
        int32_t layer;
        float weight;
        bool participates;
        float expected;
    };
    const std::vector<std::vector<Member>> cases = {
        {{0, 0.3f, true, 1.0f}},
        {{0, 0.5f, true, 0.25f}, {0, 1.5f, true, 0.75f}},
        {{0, 1.0f, true, 0.5f}, {0, 1.0f, true, 0.5f}},
        {{1, 0.25f, true, 0.25f}, {0, 1.0f, true, 0.75f}},
        {{1, 0.5f, true, 0.5f}, {0, 1.0f, true, 0.5f}},
        {{1, 1.0f, true, 1.0f}, {0, 1.0f, true, 0.0f}},
        {{2, 0.5f, false, 0.0f}, {1, 0.5f, true, 0.5f}, {0, 1.0f, true, 0.5f}},
        {{1, 0.2f, true, 0.2f}, {1, 0.2f, true, 0.2f}, {0, 0.5f, true, 0.3f}, {0, 0.5f, true, 0.3f}},
        {{0, 0.00001f, true, 0.0f}},
    };
    for (const std::vector<Member>& members : cases)
    {
        std::vector<AnimationState> states(members.size());
        std::vector<AnimationState*> list;
        for (size_t k = 0; k < members.size(); ++k)
        {
            states[k].SetLayer(members[k].layer);
            states[k].SetWeight(members[k].weight);
            list.push_back(&states[k]);
        }
        const auto count = static_cast<int32_t>(members.size());
        std::vector<float> weights(members.size(), -1.0f), sums(members.size() + 1);
        std::vector<int32_t> groups(members.size());
        ComputeLayerWeights(
            list.data(), count, [&](int32_t k) { return members[static_cast<size_t>(k)].participates; }, weights.data(),
            groups.data(), sums.data());
        for (size_t k = 0; k < members.size(); ++k)
            EXPECT_NEAR(weights[k], members[k].expected, 1e-6f) << "case of " << members.size() << ", state " << k;
    }
}
} // namespace

class LegacySamplingTest : public LegacyAnimationTest
{
protected:
    AnimationClip* MakePoseClip(const char* name, const std::string& path, const Vector3f& from, const Vector3f& to,
                                float stop = 1.0f)
    {
        AnimationClip* clip = m_Made.Make<AnimationClip>();
        clip->SetName(name);
        Vector3Curve position;
        position.path = path;
        position.curve = Linear(stop, from, to);
        clip->GetPositionCurves().push_back(position);
        clip->Awaken(AwakeMode::CreatedFromCode);
        return clip;
    }
    // Every state enabled with its weight and layer, at its time.
    void Pose(Animation& animation, const std::vector<float>& weights, const std::vector<int32_t>& layers = {},
              float time = 0.5f)
    {
        for (size_t k = 0; k < animation.GetStates().size(); ++k)
        {
            AnimationState* state = animation.GetStates()[k];
            state->SetEnabled(k < weights.size());
            state->SetWeight(k < weights.size() ? weights[k] : 0.0f);
            state->SetLayer(k < layers.size() ? layers[k] : 0);
            state->SetTime(time);
        }
    }
    AnimationClip* MakeFloatClip(const char* name, const std::string& path, int32_t classID, const char* attribute,
                                 float from, float to)
    {
        AnimationClip* clip = m_Made.Make<AnimationClip>();
        clip->SetName(name);
        FloatCurve curve;
        curve.path = path;
        curve.classID = classID;
        curve.attribute = attribute;
        curve.curve = Linear(1.0f, from, to);
        clip->GetFloatCurves().push_back(curve);
        clip->Awaken(AwakeMode::CreatedFromCode);
        return clip;
    }
    // The state of the clip, after any sorting.
    static AnimationState* StateOf(Animation& animation, const AnimationClip* clip)
    {
        for (AnimationState* state : animation.GetStates())
            if (state->GetClip() == clip)
                return state;
        return nullptr;
    }
};

TEST_F(LegacySamplingTest, ClipsSharingAPathShareOneRecordAndMissingPathsStayUnbound)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    AnimationClip* a = MakePoseClip("A", "Arm", Vector3f(0, 0, 0), Vector3f(2, 0, 0));
    AnimationClip* b = MakePoseClip("B", "Nowhere", Vector3f(0, 0, 0), Vector3f(0, 2, 0));
    Vector3Curve sameArm;
    sameArm.path = "Arm";
    sameArm.curve = Linear(1.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 2));
    b->GetPositionCurves().push_back(sameArm);
    QuaternionCurve turn;
    turn.path = "";
    turn.curve = Linear(1.0f, Quaternionf::identity(), Quaternionf::identity());
    b->GetRotationCurves().push_back(turn);
    Animation* animation = AddAnimation(*body, a, {a, b});
    animation->Sample();

    const std::vector<LegacyBoundCurve>& records = animation->GetBoundCurves();
    ASSERT_EQ(records.size(), 3u);
    // Insertion order: A's arm position, then B's root rotation, B's missing path, B's arm.
    EXPECT_EQ(LegacyKindOf(records[0].kind), kLegacyLocalPosition);
    EXPECT_EQ(records[0].target, arm->GetTransform());
    EXPECT_EQ(LegacyKindOf(records[1].kind), kLegacyLocalRotation);
    EXPECT_EQ(records[1].target, body->GetTransform());
    EXPECT_EQ(records[2].kind, kLegacyUnbound);
    EXPECT_EQ(records[2].target, nullptr);
    EXPECT_EQ(animation->GetTransformChangeBits(), kLegacyChangePosition | kLegacyChangeRotation);
    // The root is animated, so it stands for the whole hierarchy.
    EXPECT_EQ(animation->GetAnimatedTransforms(), std::vector<Transform*>{body->GetTransform()});
}

TEST_F(LegacySamplingTest, StatesBlendByLayerAndWeight)
{
    GameObject* body = MakeGameObject("Body");
    AnimationClip* a = MakePoseClip("A", "", Vector3f(0, 0, 0), Vector3f(4, 0, 0));
    AnimationClip* b = MakePoseClip("B", "", Vector3f(0, 0, 0), Vector3f(0, 4, 0));
    Animation* animation = AddAnimation(*body, a, {a, b});
    animation->Sample();
    struct Case
    {
        float weightA, weightB;
        int32_t layerA, layerB;
        Vector3f expected;
    };
    // At half time A stands at (2, 0, 0) and B at (0, 2, 0).
    for (const Case& c : {Case{0.5f, 1.5f, 0, 0, Vector3f(0.5f, 1.5f, 0)}, Case{0.25f, 1.0f, 1, 0, Vector3f(0.5f, 1.5f, 0)},
                          Case{1.0f, 1.0f, 1, 0, Vector3f(2, 0, 0)}, Case{0.3f, 0.0f, 0, 0, Vector3f(2, 0, 0)}})
    {
        StateOf(*animation, a)->SetLayer(c.layerA);
        StateOf(*animation, b)->SetLayer(c.layerB);
        StateOf(*animation, a)->SetWeight(c.weightA);
        StateOf(*animation, b)->SetWeight(c.weightB);
        for (AnimationState* state : animation->GetStates())
        {
            state->SetEnabled(true);
            state->SetTime(0.5f);
        }
        // Higher layers first.
        animation->SortStates();
        animation->Sample();
        ExpectNear(body->GetTransform()->GetLocalPosition(), c.expected);
    }
}

TEST_F(LegacySamplingTest, RotationsOfOppositeSignBlendToTheirRotation)
{
    GameObject* body = MakeGameObject("Body");
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    AnimationClip* clips[2];
    for (int k = 0; k < 2; ++k)
    {
        clips[k] = m_Made.Make<AnimationClip>();
        clips[k]->SetName(k == 0 ? "Plus" : "Minus");
        QuaternionCurve rotation;
        const Quaternionf value = k == 0 ? q : -q;
        rotation.curve = Linear(1.0f, value, value);
        clips[k]->GetRotationCurves().push_back(rotation);
        clips[k]->Awaken(AwakeMode::CreatedFromCode);
    }
    Animation* animation = AddAnimation(*body, clips[0], {clips[0], clips[1]});
    Pose(*animation, {1.0f, 1.0f});
    animation->Sample();
    const Quaternionf result = body->GetTransform()->GetLocalRotation();
    EXPECT_NEAR(std::fabs(Dot(result, q)), 1.0f, 1e-5f);
}

TEST_F(LegacySamplingTest, CurvesWithOneKeyNeverMoveTheirProperty)
{
    GameObject* body = MakeGameObject("Body");
    body->GetTransform()->SetLocalPosition(Vector3f(7, 7, 7));
    AnimationClip* clip = m_Made.Make<AnimationClip>();
    clip->SetName("Still");
    Vector3Curve position;
    KeyframeTpl<Vector3f> key;
    key.time = 0.0f;
    key.value = Vector3f(1, 2, 3);
    position.curve.Assign(&key, &key + 1);
    clip->GetPositionCurves().push_back(position);
    Vector3Curve scale;
    scale.curve = Linear(1.0f, Vector3f(1, 1, 1), Vector3f(3, 3, 3));
    clip->GetScaleCurves().push_back(scale);
    clip->Awaken(AwakeMode::CreatedFromCode);
    Animation* animation = AddAnimation(*body, clip, {clip});
    Pose(*animation, {1.0f});
    animation->Sample();
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(7, 7, 7));
    ExpectNear(body->GetTransform()->GetLocalScale(), Vector3f(2, 2, 2));
}

TEST_F(LegacySamplingTest, MoreStatesThanTheFastPathHoldsBlendAlike)
{
    for (const int32_t count : {32, 33})
    {
        SCOPED_TRACE(count);
        GameObject* body = MakeGameObject("Body");
        std::vector<AnimationClip*> clips;
        std::vector<std::string> names;
        for (int32_t k = 0; k < count; ++k)
            names.push_back("Clip " + std::to_string(100 + k));
        for (int32_t k = 0; k < count; ++k)
        {
            const auto x = static_cast<float>(k);
            clips.push_back(MakePoseClip(names[static_cast<size_t>(k)].c_str(), "", Vector3f(x, 0, 0), Vector3f(x, 0, 0)));
        }
        Animation* animation = AddAnimation(*body, clips[0], clips);
        Pose(*animation, std::vector<float>(static_cast<size_t>(count), 1.0f));
        animation->Sample();
        // The mean of 0 ... count-1.
        ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(static_cast<float>(count - 1) * 0.5f, 0, 0), 1e-4f);
        EXPECT_EQ(animation->GetActiveStateCount(), count == 32 ? 32 : 0);
    }
}

// States that all animate the same bindings blend them four at a time; the result must be, to the
// bit, what blending one binding at a time by the rule gives. Seven bones (runs longer than four,
// ending in a partial group), a missing path among them, scales on some, rotations of opposite sign
// and two layers.
TEST_F(LegacySamplingTest, StatesSharingEveryBindingBlendExactlyAsOneBindingAtATime)
{
    constexpr int32_t kBones = 7;
    constexpr int32_t kScaledBones = 5;
    constexpr int32_t kMissingBone = 5;
    GameObject* body = MakeGameObject("Body");
    std::vector<Transform*> bones;
    for (int32_t bone = 0; bone < kBones; ++bone)
        bones.push_back(MakeGameObject(("Bone " + std::to_string(bone)).c_str(), body)->GetTransform());
    const auto turn = [](float angle, float ax, float ay, float az) {
        const float s = std::sin(angle * 0.5f);
        return Quaternionf(ax * s, ay * s, az * s, std::cos(angle * 0.5f));
    };
    std::vector<AnimationClip*> clips;
    for (int32_t variant = 0; variant < 3; ++variant)
    {
        AnimationClip* clip = m_Made.Make<AnimationClip>();
        clip->SetName(("Clip " + std::to_string(variant)).c_str());
        const auto v = static_cast<float>(variant);
        for (int32_t bone = 0; bone < kBones; ++bone)
        {
            const auto b = static_cast<float>(bone);
            const std::string path = bone == kMissingBone ? "Nowhere" : "Bone " + std::to_string(bone);
            QuaternionCurve rotation;
            rotation.path = path;
            Quaternionf from = turn(0.1f * v, 0.0f, 0.0f, 1.0f);
            Quaternionf to = turn(0.4f * b + v, 0.6f, 0.8f, 0.0f);
            // The same turns written with the opposite sign.
            if (variant == 2 && bone % 2 == 0)
            {
                from = -from;
                to = -to;
            }
            rotation.curve = Linear(1.0f, from, to);
            clip->GetRotationCurves().push_back(rotation);
            Vector3Curve position;
            position.path = path;
            position.curve = Linear(1.0f, Vector3f(b, v, 0.0f), Vector3f(v * b, -b, 1.0f + v));
            clip->GetPositionCurves().push_back(position);
            if (bone < kScaledBones)
            {
                Vector3Curve scale;
                scale.path = path;
                scale.curve = Linear(1.0f, Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f + v, 2.0f, 0.5f * b));
                clip->GetScaleCurves().push_back(scale);
            }
        }
        clip->Awaken(AwakeMode::CreatedFromCode);
        clips.push_back(clip);
    }
    Animation* animation = AddAnimation(*body, clips[0], clips);
    animation->Sample();
    Pose(*animation, {0.6f, 0.9f, 0.7f}, {0, 0, 1}, 0.35f);
    animation->SortStates();
    animation->Sample();
    ASSERT_EQ(animation->GetActiveStateCount(), 3);

    const std::vector<AnimationState*>& states = animation->GetStates();
    const auto count = static_cast<int32_t>(states.size());
    std::vector<float> weights(states.size()), sums(states.size() + 1);
    std::vector<int32_t> groups(states.size());
    ComputeLayerWeights(
        states.data(), count, [](int32_t) { return true; }, weights.data(), groups.data(), sums.data());
    for (int32_t bone = 0; bone < kBones; ++bone)
    {
        if (bone == kMissingBone)
            continue;
        SCOPED_TRACE(bone);
        const auto index = static_cast<size_t>(bone);
        float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
        Vector3f position(0.0f, 0.0f, 0.0f);
        Vector3f scale(0.0f, 0.0f, 0.0f);
        for (int32_t k = 0; k < count; ++k)
        {
            AnimationClip& clip = *states[static_cast<size_t>(k)]->GetClip();
            const float time = states[static_cast<size_t>(k)]->GetWrappedTime();
            const Quaternionf q = clip.GetRotationCurves()[index].curve.EvaluateClamp(time);
            const float weight = q.x * x + q.y * y + q.z * z + q.w * w < 0.0f ? -weights[static_cast<size_t>(k)]
                                                                                : weights[static_cast<size_t>(k)];
            x += q.x * weight;
            y += q.y * weight;
            z += q.z * weight;
            w += q.w * weight;
            const Vector3f p = clip.GetPositionCurves()[index].curve.EvaluateClamp(time);
            position = Vector3f(position.x + p.x * weights[static_cast<size_t>(k)],
                                position.y + p.y * weights[static_cast<size_t>(k)],
                                position.z + p.z * weights[static_cast<size_t>(k)]);
            if (bone < kScaledBones)
            {
                const Vector3f s = clip.GetScaleCurves()[index].curve.EvaluateClamp(time);
                scale = Vector3f(scale.x + s.x * weights[static_cast<size_t>(k)],
                                 scale.y + s.y * weights[static_cast<size_t>(k)],
                                 scale.z + s.z * weights[static_cast<size_t>(k)]);
            }
        }
        const float unit = 1.0f / std::sqrt(x * x + y * y + z * z + w * w);
        const Quaternionf& rotation = bones[index]->GetLocalRotation();
        EXPECT_EQ(rotation.x, x * unit);
        EXPECT_EQ(rotation.y, y * unit);
        EXPECT_EQ(rotation.z, z * unit);
        EXPECT_EQ(rotation.w, w * unit);
        EXPECT_EQ(bones[index]->GetLocalPosition().x, position.x);
        EXPECT_EQ(bones[index]->GetLocalPosition().y, position.y);
        EXPECT_EQ(bones[index]->GetLocalPosition().z, position.z);
        if (bone < kScaledBones)
        {
            EXPECT_EQ(bones[index]->GetLocalScale().x, scale.x);
            EXPECT_EQ(bones[index]->GetLocalScale().y, scale.y);
            EXPECT_EQ(bones[index]->GetLocalScale().z, scale.z);
        }
    }
    // The bone no curve reaches keeps its pose.
    ExpectNear(bones[kMissingBone]->GetLocalPosition(), Vector3f(0, 0, 0));
}

TEST_F(LegacySamplingTest, AdditiveStatesAddTheirChangeFromTheFirstKey)
{
    GameObject* body = MakeGameObject("Body");
    AnimationClip* base = MakePoseClip("Base", "", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AnimationClip* lift = MakePoseClip("Lift", "", Vector3f(0, 0, 0), Vector3f(0, 2, 0));
    const Quaternionf quarter(0.0f, 0.70710678f, 0.0f, 0.70710678f);
    QuaternionCurve turn;
    turn.curve = Linear(1.0f, Quaternionf::identity(), quarter);
    lift->GetRotationCurves().push_back(turn);
    Animation* animation = AddAnimation(*body, base, {base, lift});
    Pose(*animation, {1.0f, 0.5f}, {}, 1.0f);
    StateOf(*animation, lift)->SetBlendMode(1);
    StateOf(*animation, base)->SetWeight(1.0f);
    StateOf(*animation, lift)->SetWeight(0.5f);
    animation->Sample();
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(1, 1, 0));
    // Half of a quarter turn about y.
    const Quaternionf eighth(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    EXPECT_NEAR(std::fabs(Dot(body->GetTransform()->GetLocalRotation(), eighth)), 1.0f, 1e-5f);
}

TEST_F(LegacySamplingTest, DestroyedTargetsRebindAndAnimateNothing)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    AnimationClip* clip = MakePoseClip("Reach", "Arm", Vector3f(0, 0, 0), Vector3f(2, 0, 0));
    Vector3Curve rootCurve;
    rootCurve.curve = Linear(1.0f, Vector3f(0, 0, 0), Vector3f(0, 0, 4));
    clip->GetPositionCurves().push_back(rootCurve);
    Animation* animation = AddAnimation(*body, clip, {clip});
    Pose(*animation, {1.0f});
    animation->Sample();
    ExpectNear(arm->GetTransform()->GetLocalPosition(), Vector3f(1, 0, 0));
    ASSERT_EQ(animation->GetBoundCurves().size(), 2u);

    Transform* armTransform = arm->GetTransform();
    m_Made.Forget(arm);
    m_Made.Forget(armTransform);
    DestroyGameObjectHierarchy(*arm);
    Pose(*animation, {1.0f}, {}, 1.0f);
    animation->Sample();
    const std::vector<LegacyBoundCurve>& records = animation->GetBoundCurves();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].kind, kLegacyUnbound);
    EXPECT_EQ(LegacyKindOf(records[1].kind), kLegacyLocalPosition);
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(0, 0, 4));
}

TEST_F(LegacySamplingTest, ThePoseFollowsTheClipThroughTheComponentsUpdate)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    AnimationClip* clip = MakePoseClip("Wave", "Arm", Vector3f(0, 0, 0), Vector3f(0, 3, 0), 2.0f);
    QuaternionCurve turn;
    turn.path = "Arm";
    turn.curve = Linear(2.0f, Quaternionf::identity(), Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    clip->GetRotationCurves().push_back(turn);
    FloatCurve unbound;
    unbound.attribute = "m_Nothing";
    unbound.classID = 4;
    unbound.curve = Linear(2.0f, 0.0f, 1.0f);
    clip->GetFloatCurves().push_back(unbound);
    clip->SetWrapMode(AnimationState::kWrapClampForever);
    clip->Awaken(AwakeMode::CreatedFromCode);
    Animation* animation = AddAnimation(*body, clip, {clip});
    for (const double time : {0.0, 0.5, 1.25, 2.0, 3.0})
    {
        SetTime(time);
        animation->Update(time);
        const auto clamped = static_cast<float>(std::min(time, 2.0));
        ExpectNear(arm->GetTransform()->GetLocalPosition(), clip->GetPositionCurves()[0].curve.EvaluateClamp(clamped));
        const Quaternionf expected = Normalize(clip->GetRotationCurves()[0].curve.EvaluateClamp(clamped));
        EXPECT_NEAR(std::fabs(Dot(arm->GetTransform()->GetLocalRotation(), expected)), 1.0f, 1e-5f) << time;
        // The change reached the world matrix.
        ExpectNear(arm->GetTransform()->GetPosition(), arm->GetTransform()->GetLocalPosition());
    }
}

TEST_F(LegacySamplingTest, ComponentFieldsWrittenByAPassAreTakenOverByTheirComponent)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    // Another behaviour below: its enabled byte is written in place, then it is awakened and
    // leaves its manager's list.
    Animation* other = AddAnimation(*arm, nullptr, {});
    ASSERT_TRUE(other->IsAddedToManager());
    AnimationClip* clip = MakePoseClip("Off", "", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    FloatCurve enabled;
    enabled.path = "Arm";
    enabled.classID = Animation::kClassID;
    enabled.attribute = "m_Enabled";
    enabled.curve = Linear(1.0f, 0.0f, 0.0f);
    clip->GetFloatCurves().push_back(enabled);
    FloatCurve speed = enabled;
    speed.attribute = "m_Enabled.missing";
    clip->GetFloatCurves().push_back(speed);
    Animation* animation = AddAnimation(*body, clip, {clip});
    Pose(*animation, {1.0f});
    animation->Sample();
    EXPECT_FALSE(other->GetEnabled());
    EXPECT_FALSE(other->IsAddedToManager());
}

TEST_F(LegacySamplingTest, ALayerChangedWhilePlayingSortsTheStatesAgain)
{
    GameObject* body = MakeGameObject("Body");
    AnimationClip* a = MakePoseClip("A", "", Vector3f(0, 0, 0), Vector3f(4, 0, 0));
    AnimationClip* b = MakePoseClip("B", "", Vector3f(0, 0, 0), Vector3f(0, 4, 0));
    Animation* animation = AddAnimation(*body, a, {a, b});
    Pose(*animation, {1.0f, 1.0f});
    animation->Sample();
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(1, 1, 0));
    // Raised above B through the state alone, A takes the whole pose from the next pass on.
    StateOf(*animation, a)->SetLayer(1);
    animation->Sample();
    EXPECT_EQ(animation->GetStates().front()->GetClip(), a);
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(2, 0, 0));
    // Through the component's update too.
    StateOf(*animation, a)->SetLayer(-1);
    StateOf(*animation, b)->SetWeight(1.0f);
    SetTime(0.0);
    animation->Update(0.0);
    EXPECT_EQ(animation->GetStates().front()->GetClip(), b);
    ExpectNear(body->GetTransform()->GetLocalPosition(), Vector3f(0, 2, 0));
}

TEST_F(LegacySamplingTest, MixingTransformsLimitAStateToTheirBranch)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    GameObject* hand = MakeGameObject("Hand", arm);
    auto makeClip = [&](const char* name, const Vector3f& to) {
        AnimationClip* clip = MakePoseClip(name, "Arm", Vector3f(0, 0, 0), to);
        Vector3Curve handCurve = clip->GetPositionCurves()[0];
        handCurve.path = "Arm/Hand";
        clip->GetPositionCurves().push_back(handCurve);
        return clip;
    };
    AnimationClip* wave = makeClip("Wave", Vector3f(2, 0, 0));
    AnimationClip* rest = makeClip("Rest", Vector3f(0, 2, 0));
    Animation* animation = AddAnimation(*body, wave, {wave, rest});
    AnimationState* waving = StateOf(*animation, wave);
    const Vector3f waved(1, 0, 0), rested(0, 1, 0);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        Vector3f arm, hand;
    };
    const Step steps[] = {
        {"no mixing transforms", [] {}, waved, waved},
        {"the arm alone", [&] { waving->AddMixingTransform(*arm->GetTransform(), false); }, waved, rested},
        {"the arm and below", [&] { waving->AddMixingTransform(*arm->GetTransform(), true); }, waved, waved},
        {"the hand alone", [&] {
             EXPECT_TRUE(waving->RemoveMixingTransform(*arm->GetTransform()));
             waving->AddMixingTransform(*hand->GetTransform(), false);
         }, rested, waved},
        {"removed again", [&] {
             EXPECT_TRUE(waving->RemoveMixingTransform(*hand->GetTransform()));
             EXPECT_FALSE(waving->RemoveMixingTransform(*hand->GetTransform()));
         }, waved, waved},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        // Wave above Rest: whatever Wave animates is Wave's alone.
        Pose(*animation, {1.0f, 1.0f}, {1, 0});
        animation->Sample();
        ExpectNear(arm->GetTransform()->GetLocalPosition(), step.arm);
        ExpectNear(hand->GetTransform()->GetLocalPosition(), step.hand);
    }
}

TEST_F(LegacySamplingTest, BlendShapeWeightsFollowTheirCurves)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* face = MakeGameObject("Face", body);
    auto* mesh = m_Made.Make<Mesh>();
    for (const char* name : {"Frown", "Smile"})
    {
        MeshBlendShapeChannel channel;
        channel.name = name;
        mesh->GetBlendShapeData().channels.push_back(channel);
    }
    auto* skinned = m_Made.Make<SkinnedMeshRenderer>();
    face->AddComponentEntry(skinned);
    skinned->SetMesh(PPtr<Mesh>(mesh));
    AnimationClip* smile = MakeFloatClip("Smile", "Face", SkinnedMeshRenderer::kClassID, "blendShape.Smile", 0.0f, 100.0f);
    AnimationClip* still = MakeFloatClip("Still", "Face", SkinnedMeshRenderer::kClassID, "blendShape.Smile", 0.0f, 0.0f);
    FloatCurve missing = smile->GetFloatCurves()[0];
    missing.attribute = "blendShape.Grin";
    smile->GetFloatCurves().push_back(missing);
    Animation* animation = AddAnimation(*body, smile, {smile, still});
    struct Case
    {
        float smileWeight, stillWeight;
        float expected;
    };
    for (const Case& c : {Case{1.0f, 0.0f, 50.0f}, Case{1.0f, 1.0f, 25.0f}})
    {
        Pose(*animation, {c.smileWeight, c.stillWeight});
        StateOf(*animation, smile)->SetWeight(c.smileWeight);
        StateOf(*animation, still)->SetWeight(c.stillWeight);
        animation->Sample();
        EXPECT_NEAR(skinned->GetBlendShapeWeight(1), c.expected, 1e-4f) << c.stillWeight;
        EXPECT_EQ(skinned->GetBlendShapeWeight(0), 0.0f);
    }
    EXPECT_EQ(animation->GetBoundCurves().size(), 2u);
    EXPECT_EQ(LegacyKindOf(animation->GetBoundCurves()[0].kind), kLegacyBlendShapeWeight);
    EXPECT_EQ(animation->GetBoundCurves()[1].kind, kLegacyUnbound);
}

TEST_F(LegacySamplingTest, AComponentsFieldsWrittenByAPassAwakenItOnce)
{
    GameObject* body = MakeGameObject("Body");
    GameObject* arm = MakeGameObject("Arm", body);
    auto* probe = m_Made.Make<AwakeningProbe>();
    arm->AddComponentEntry(probe);
    auto* other = m_Made.Make<AwakeningProbe>();
    body->AddComponentEntry(other);
    AnimationClip* clip = MakeFloatClip("Levels", "Arm", AwakeningProbe::kClassID, "m_Level", 0.0f, 2.0f);
    for (const char* attribute : {"m_Speed", "m_Enabled"})
    {
        FloatCurve curve = clip->GetFloatCurves()[0];
        curve.attribute = attribute;
        curve.curve = Linear(1.0f, 1.0f, 1.0f);
        clip->GetFloatCurves().push_back(curve);
    }
    FloatCurve onOther = clip->GetFloatCurves()[0];
    onOther.path = "";
    clip->GetFloatCurves().push_back(onOther);
    Animation* animation = AddAnimation(*body, clip, {clip});
    const int before = probe->m_Awakenings;
    for (int pass = 1; pass <= 2; ++pass)
    {
        Pose(*animation, {1.0f});
        animation->Sample();
        EXPECT_EQ(probe->m_Awakenings - before, pass);
        EXPECT_EQ(other->m_Awakenings, pass);
    }
    EXPECT_FLOAT_EQ(probe->m_Level, 1.0f);
    EXPECT_FLOAT_EQ(probe->m_Speed, 1.0f);
    EXPECT_FLOAT_EQ(other->m_Level, 1.0f);
    EXPECT_TRUE(probe->GetEnabled());
}
