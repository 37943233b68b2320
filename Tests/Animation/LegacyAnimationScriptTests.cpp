// The scripts' Animation and AnimationState over a native component: states found by name,
// playing, blending, queueing and stopping, the state's properties, mixing transforms, and what a
// script sees of a missing name, a state that went and a transform that was never mixed.
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Modules/Animation/AnimationEventBindings.h"
#include "Runtime/Mono/InternalCallRegistration.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/Transform.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationClip.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Support/ManagedRaise.h"
#include "Tests/Animation/LegacyAnimationFixture.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include <functional>
#include <string>

namespace
{
const bool s_BindingsAdded = (AddInternalCallRegistration(&RegisterAnimationBindings), true);

lintra::String* Text(const char* text)
{
    return lintra::NewStringUTF8(text);
}

std::string Utf8(lintra::String* text)
{
    return text != nullptr ? ScriptingStringToUTF8(text) : std::string("(null)");
}

class LegacyAnimationScripts : public LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        m_Body = MakeGameObject("Body");
        m_Walk = MakeClip("Walk", 0.0f, 2.0f);
        m_Wave = MakeClip("Wave", 0.0f, 4.0f);
        m_Native = AddAnimation(*m_Body, nullptr, {m_Walk, m_Wave});
        m_Script = reinterpret_cast<KestoEngine::Animation*>(CreateOrGetScriptingWrapper(m_Native));
        ASSERT_NE(m_Script, nullptr);
    }
    AnimationState* Native(const char* name) { return m_Native->FindStateByName(name); }

    GameObject* m_Body = nullptr;
    AnimationClip* m_Walk = nullptr;
    AnimationClip* m_Wave = nullptr;
    Animation* m_Native = nullptr;
    KestoEngine::Animation* m_Script = nullptr;
};
} // namespace

TEST_F(LegacyAnimationScripts, StatesPlayBlendQueueAndStopByName)
{
    using KestoEngine::PlayMode;
    using KestoEngine::QueueMode;
    EXPECT_EQ(m_Script->GetClipCount(), 2);
    ASSERT_NE(m_Script->get_Item(Text("Walk")), nullptr);
    EXPECT_EQ(Utf8(m_Script->get_Item(Text("Walk"))->get_name()), "Walk");
    EXPECT_EQ(m_Script->get_Item(Text("Run")), nullptr);
    EXPECT_FALSE(m_Script->get_isPlaying());

    EXPECT_TRUE(m_Script->Play(Text("Wave")));
    EXPECT_TRUE(Native("Wave")->IsEnabled());
    EXPECT_FLOAT_EQ(Native("Wave")->GetWeight(), 1.0f);
    EXPECT_TRUE(m_Script->get_isPlaying());
    EXPECT_TRUE(m_Script->IsPlaying(Text("Wave")));
    EXPECT_FALSE(m_Script->IsPlaying(Text("Walk")));

    // A name no state has plays nothing and says which name it was.
    {
        LegacyLogCapture log;
        EXPECT_FALSE(m_Script->Play(Text("Run")));
        m_Script->CrossFade(Text("Run"));
        ASSERT_EQ(log.Containing("The animation state Run could not be played").size(), 2u);
        EXPECT_EQ(log.Reports()[0].instanceID, m_Native->GetInstanceID());
    }
    EXPECT_TRUE(Native("Wave")->IsEnabled());

    // Blending leaves the other state playing.
    m_Script->Blend(Text("Walk"), 0.5f, 0.0f);
    SetTime(0.1);
    m_Native->Update(0.1);
    EXPECT_TRUE(Native("Walk")->IsEnabled());
    EXPECT_FLOAT_EQ(Native("Walk")->GetWeight(), 0.5f);
    EXPECT_TRUE(Native("Wave")->IsEnabled());

    // Cross-fading in the same layer fades the other out.
    m_Script->CrossFade(Text("Wave"), 0.5f, PlayMode::StopSameLayer);
    EXPECT_TRUE(Native("Walk")->IsFading());
    EXPECT_FLOAT_EQ(Native("Walk")->GetTargetWeight(), 0.0f);

    // A queued clone is named after its state and counts as that state playing once it starts.
    KestoEngine::AnimationState* queued = m_Script->PlayQueued(Text("Walk"), QueueMode::CompleteOthers);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(Utf8(queued->get_name()), "Walk - Queued Clone");
    EXPECT_FALSE(queued->get_enabled());
    EXPECT_EQ(m_Native->GetPlayQueue().size(), 1u);
    KestoEngine::AnimationState* now = m_Script->CrossFadeQueued(Text("Walk"), 0.0f, QueueMode::PlayNow);
    ASSERT_NE(now, nullptr);
    EXPECT_TRUE(now->get_enabled());

    m_Script->Stop(Text("Wave"));
    EXPECT_FALSE(Native("Wave")->IsEnabled());
    EXPECT_TRUE(m_Script->IsPlaying(Text("Walk")));
    m_Script->Stop();
    EXPECT_FALSE(m_Script->get_isPlaying());
    EXPECT_TRUE(m_Native->GetPlayQueue().empty());

    // The default clip, once there is one.
    m_Native->SetClip(PPtr<AnimationClip>(m_Walk));
    EXPECT_TRUE(m_Script->Play());
    EXPECT_TRUE(Native("Walk")->IsEnabled());
}

TEST_F(LegacyAnimationScripts, StatePropertiesReachTheNativeState)
{
    using KestoEngine::AnimationBlendMode;
    using KestoEngine::WrapMode;
    KestoEngine::AnimationState* walk = m_Script->get_Item(Text("Walk"));
    AnimationState& native = *Native("Walk");
    // One wrapper per state.
    EXPECT_EQ(walk, m_Script->get_Item(Text("Walk")));

    EXPECT_FLOAT_EQ(walk->get_length(), 2.0f);
    // The clip as scripts hold it: one wrapper, the native clip's ID.
    KestoEngine::AnimationClip* clip = walk->get_clip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetInstanceID(), native.GetClip()->GetInstanceID());
    EXPECT_EQ(clip, walk->get_clip());
    walk->set_speed(0.5f);
    EXPECT_FLOAT_EQ(native.GetEffectiveSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(walk->get_normalizedSpeed(), 0.25f);
    walk->set_normalizedSpeed(1.0f);
    EXPECT_FLOAT_EQ(walk->get_speed(), 2.0f);
    walk->set_wrapMode(WrapMode::Loop);
    EXPECT_EQ(native.GetWrapMode(), AnimationState::kWrapLoop);
    walk->set_time(3.0f);
    EXPECT_FLOAT_EQ(native.GetWrappedTime(), 1.0f);
    EXPECT_FLOAT_EQ(walk->get_normalizedTime(), 1.5f);
    walk->set_normalizedTime(0.25f);
    EXPECT_FLOAT_EQ(walk->get_time(), 0.5f);

    walk->set_enabled(true);
    EXPECT_TRUE(native.IsEnabled());
    native.FadeTo(1.0f, 1.0f, false);
    walk->set_weight(0.75f);
    EXPECT_FALSE(native.IsFading());
    EXPECT_FLOAT_EQ(walk->get_weight(), 0.75f);

    walk->set_blendMode(AnimationBlendMode::Additive);
    EXPECT_EQ(native.GetBlendMode(), 1);
    walk->set_layer(2);
    EXPECT_EQ(walk->get_layer(), 2);
    m_Native->Sample();
    EXPECT_EQ(m_Native->GetStates().front(), &native);

    auto* transform = reinterpret_cast<KestoEngine::Transform*>(CreateOrGetScriptingWrapper(m_Body->GetTransform()));
    walk->AddMixingTransform(transform);
    EXPECT_EQ(native.GetMixingTransforms().count(m_Body->GetTransform()->GetInstanceID()), 1u);
    EXPECT_TRUE(native.GetMixingTransforms().begin()->second);
    walk->RemoveMixingTransform(transform);
    EXPECT_TRUE(native.GetMixingTransforms().empty());
    const RaisedException unknown = CatchRaise([&] { walk->RemoveMixingTransform(transform); });
    EXPECT_EQ(unknown.className, "System.ArgumentException");
    EXPECT_NE(unknown.message.find("Walk"), std::string::npos);
    EXPECT_EQ(CatchRaise([&] { walk->AddMixingTransform(nullptr); }).className, "System.NullReferenceException");
}

TEST_F(LegacyAnimationScripts, AStateThatWentRaisesForItsScripts)
{
    KestoEngine::AnimationState* clone =
        m_Script->CrossFadeQueued(Text("Walk"), 0.0f, KestoEngine::QueueMode::PlayNow);
    ASSERT_NE(clone, nullptr);
    m_Script->Stop(Text("Walk"));
    SetTime(0.1);
    m_Native->Update(0.1);
    EXPECT_EQ(m_Native->GetStates().size(), 2u);
    const RaisedException raised = CatchRaise([&] { clone->get_weight(); });
    EXPECT_EQ(raised.className, "System.NullReferenceException");
    EXPECT_EQ(raised.message, "The animation state has been destroyed.");
}
