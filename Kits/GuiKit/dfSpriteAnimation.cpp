#include "Kits/GuiKit/dfSpriteAnimation.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"

#include <cmath>

// clang-format off
LINTRA_CLASS(dfSpriteAnimation, "Assembly-CSharp.dll", "", "dfSpriteAnimation", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void dfSpriteAnimation::ctor()
{
    MonoBehaviour::ctor();
    length = 1.0f;
}

void dfSpriteAnimation::AddFrame(lintra::String* spriteName)
{
    if (frames == nullptr)
        frames = lintra::List<lintra::String*>::New();
    frames->Add(spriteName);
}

void dfSpriteAnimation::PlayForward()
{
    reverse = false;
    isPlaying = true;
    elapsed = 0.0f;
    ShowFrameAt(0.0f);
}

void dfSpriteAnimation::PlayReverse()
{
    reverse = true;
    isPlaying = true;
    elapsed = 0.0f;
    ShowFrameAt(0.0f);
}

void dfSpriteAnimation::Stop()
{
    isPlaying = false;
}

bool dfSpriteAnimation::get_IsPlaying()
{
    return isPlaying;
}

void dfSpriteAnimation::Advance(float delta)
{
    if (!isPlaying || !(delta > 0.0f))
        return;
    elapsed += delta;
    const float duration = length > 0.0f ? length : 0.0f;
    if (duration <= 0.0f || elapsed >= duration)
    {
        if (loop && duration > 0.0f)
            elapsed = std::fmod(elapsed, duration);
        else
        {
            isPlaying = false;
            ShowFrameAt(1.0f);
            return;
        }
    }
    ShowFrameAt(elapsed / duration);
}

void dfSpriteAnimation::Update()
{
    Advance(KestoEngine::Time::get_unscaledDeltaTime());
}

void dfSpriteAnimation::ShowFrameAt(float progress)
{
    const int32_t count = frames != nullptr ? frames->get_Count() : 0;
    if (count == 0 || !KestoEngine::Object::op_Implicit(target))
        return;
    int32_t index = static_cast<int32_t>(progress * static_cast<float>(count));
    index = index < 0 ? 0 : index >= count ? count - 1 : index;
    if (reverse)
        index = count - 1 - index;
    lintra::String* name = frames->get_Item(index);
    if (name != target->spriteName)
        target->set_SpriteName(name);
}

void LinkSpriteAnimationClasses()
{
}
