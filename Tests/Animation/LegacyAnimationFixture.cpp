#include "Tests/Animation/LegacyAnimationFixture.h"

#include "Modules/Animation/LegacyAnimationManager.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"

namespace
{
std::vector<LoggedReport> s_Reports;

void CaptureReport(std::string& message, std::string&, std::string&, int, std::string&, int&, int mode, int instanceID)
{
    s_Reports.push_back({message, mode, instanceID});
}

double StoppedClock(void* realtime)
{
    return *static_cast<double*>(realtime);
}
} // namespace

LegacyLogCapture::LegacyLogCapture()
{
    s_Reports.clear();
    SetLogPreprocessor(&CaptureReport);
}

LegacyLogCapture::~LegacyLogCapture()
{
    SetLogPreprocessor(&LogMessageStackTraceProvider);
}

const std::vector<LoggedReport>& LegacyLogCapture::Reports() const
{
    return s_Reports;
}

std::vector<LoggedReport> LegacyLogCapture::Containing(const std::string& text) const
{
    std::vector<LoggedReport> found;
    for (const LoggedReport& report : s_Reports)
        if (report.message.find(text) != std::string::npos)
            found.push_back(report);
    return found;
}

void LegacyAnimationTest::SetUp()
{
    ASSERT_NE(GetLegacyAnimationManager(), nullptr);
    m_Time = static_cast<TimeManager*>(
        ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
    m_Time->SetRealtimeClock(RealtimeClock{&StoppedClock, &m_Realtime});
    m_Time->ResetTime();
    SetGlobalManager(kTimeManagerSlot, m_Time);
    SetTime(0.0);
}

void LegacyAnimationTest::TearDown()
{
    m_Made.DeleteAll();
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DeleteObject(m_Time);
    Animation::SetSampleObserver(nullptr);
}

AnimationClip* LegacyAnimationTest::MakeClip(const char* name, float start, float stop, std::vector<float> eventTimes,
                                             const char* eventFunction)
{
    AnimationClip* clip = m_Made.Make<AnimationClip>();
    clip->SetName(name);
    FloatCurve record;
    const Keyframe keys[] = {Keyframe(start, 0.0f), Keyframe(stop, 1.0f)};
    record.curve.Assign(keys, keys + (stop > start ? 2 : 1));
    record.attribute = "m_Value";
    clip->GetFloatCurves().push_back(record);
    for (float time : eventTimes)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = eventFunction;
        clip->GetEvents().push_back(event);
    }
    clip->Awaken(AwakeMode::CreatedFromCode);
    return clip;
}

GameObject* LegacyAnimationTest::MakeGameObject(const char* name, GameObject* parent, bool active)
{
    GameObject* gameObject = m_Made.Make<GameObject>();
    gameObject->SetName(name);
    Transform* transform = m_Made.Make<Transform>();
    gameObject->AddComponentEntry(transform);
    if (parent != nullptr)
        transform->SetParent(parent->GetTransform(), kDisableTransformMessages);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    if (active)
        gameObject->SetActive(true);
    return gameObject;
}

Animation* LegacyAnimationTest::AddAnimation(GameObject& gameObject, AnimationClip* defaultClip,
                                             std::vector<AnimationClip*> clips, bool animatePhysics,
                                             int32_t cullingType)
{
    Animation* animation = m_Made.Make<Animation>();
    animation->SetClip(PPtr<AnimationClip>(defaultClip));
    std::vector<PPtr<AnimationClip>> references;
    for (AnimationClip* clip : clips)
        references.emplace_back(clip);
    animation->SetClips(references);
    animation->SetAnimatePhysics(animatePhysics);
    animation->SetCullingType(cullingType);
    gameObject.AddComponentEntry(animation);
    animation->Awaken(AwakeMode::CreatedFromCode);
    return animation;
}
