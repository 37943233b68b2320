#include "Kits/TweenKit/Tween.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/TweenKit/TweenDriver.h"

#include <vector>

namespace Kits
{
// clang-format off
LINTRA_CLASS(Tween, "KestoKits.dll", "Kits", "Tween", lintra::Object, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(TweenChainStep, "KestoKits.dll", "Kits", "TweenChainStep", lintra::Object, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(TweenChain, "KestoKits.dll", "Kits", "TweenChain", lintra::Object, lintra::kClassPublic)
LINTRA_END()
// clang-format on

Tween* Tween::Started(TweenManager::Id id)
{
    auto* tween = lintra::New<Tween>(&lintra::ClassStorage<Tween>());
    tween->id = id;
    EnsureTweenDriver();
    return tween;
}

Tween* Tween::To(lintra::Object* target, float duration, TweenConfig* config)
{
    const TweenStepSpec step = lintra::NotNull(config)->MakeStep(target, duration);
    return Started(TweenManager::Shared().Start(std::span<const TweenStepSpec>(&step, 1)));
}

TweenState Tween::get_state()
{
    return TweenManager::Shared().GetState(id);
}

void Tween::pause()
{
    TweenManager::Shared().Pause(id);
}

void Tween::play()
{
    TweenManager::Shared().Play(id);
}

void Tween::destroy()
{
    TweenManager::Shared().Destroy(id);
}

TweenChain* TweenChain::New()
{
    auto* chain = lintra::New<TweenChain>(&lintra::ClassStorage<TweenChain>());
    chain->steps = lintra::List<TweenChainStep*>::New();
    return chain;
}

TweenChain* TweenChain::append(lintra::Object* target, float duration, TweenConfig* config)
{
    auto* step = lintra::New<TweenChainStep>(&lintra::ClassStorage<TweenChainStep>());
    step->target = target;
    step->duration = duration;
    step->config = lintra::NotNull(config);
    steps->Add(step);
    return this;
}

TweenChain* TweenChain::appendDelay(float seconds)
{
    auto* step = lintra::New<TweenChainStep>(&lintra::ClassStorage<TweenChainStep>());
    step->duration = seconds;
    steps->Add(step);
    return this;
}

Tween* TweenChain::play()
{
    std::vector<TweenStepSpec> specs;
    specs.reserve(static_cast<size_t>(steps->get_Count()));
    for (int32_t i = 0; i < steps->get_Count(); ++i)
    {
        TweenChainStep* step = steps->get_Item(i);
        if (step->config != nullptr)
            specs.push_back(step->config->MakeStep(step->target, step->duration));
        else
        {
            TweenStepSpec pause;
            pause.duration = step->duration;
            specs.push_back(pause);
        }
    }
    return Tween::Started(TweenManager::Shared().Start(specs));
}
} // namespace Kits
