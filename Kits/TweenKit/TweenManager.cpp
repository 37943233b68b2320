#include "Kits/TweenKit/TweenManager.h"

#include "Kits/Lintra/LintraGCHandle.h"

#include <algorithm>
#include <cmath>

namespace Kits
{
TweenManager& TweenManager::Shared()
{
    static TweenManager s_Manager;
    return s_Manager;
}

TweenManager::Id TweenManager::Start(std::span<const TweenStepSpec> specs)
{
    Record record;
    record.id = m_NextId++;
    record.steps.reserve(specs.size());
    for (const TweenStepSpec& spec : specs)
    {
        ChainStep step;
        step.pause = spec.propertyName.empty();
        step.target = step.pause || spec.target == nullptr ? 0 : lintra::GCHandleNew(spec.target, lintra::GCHandleKind::Weak);
        step.property = step.pause ? nullptr : FindTweenProperty(spec.propertyName);
        step.propertyName = spec.propertyName;
        step.to = spec.to;
        step.duration = spec.duration > 0.0f ? spec.duration : 0.0f;
        step.ease = spec.ease;
        step.loop = spec.loop;
        step.iterations = spec.iterations == 0 ? 1 : spec.iterations;
        record.steps.push_back(std::move(step));
    }
    const Id id = record.id;
    m_Records.push_back(std::move(record));
    return id;
}

void TweenManager::Release(Record& record)
{
    for (ChainStep& step : record.steps)
    {
        if (step.target != 0)
            lintra::GCHandleFree(step.target);
        step.target = 0;
    }
    record.finished = true;
}

void TweenManager::Step(float deltaTime)
{
    // Index loop: a property write may run script code that starts another tween.
    for (size_t i = 0; i < m_Records.size(); ++i)
    {
        Record& record = m_Records[i];
        if (record.finished || record.paused)
            continue;
        if (!Advance(record, deltaTime))
            Release(record);
    }
    std::erase_if(m_Records, [](const Record& record) { return record.finished; });
}

bool TweenManager::Advance(Record& record, float deltaTime)
{
    record.elapsed += deltaTime;
    while (record.current < record.steps.size())
    {
        ChainStep& step = record.steps[record.current];
        if (!step.pause && !record.started)
        {
            lintra::Object* target = lintra::GCHandleGetTarget(step.target);
            if (target == nullptr)
                return false;
            const TweenAccess read =
                step.property != nullptr ? step.property->read(target, step.from) : TweenAccess::NoProperty;
            if (read == TweenAccess::TargetGone)
                return false;
            if (read == TweenAccess::NoProperty)
            {
                if (m_Warn != nullptr)
                    m_Warn("Tween: the target has no property \"" + step.propertyName + "\"; the tween does nothing");
                return false;
            }
        }
        record.started = true;
        const double total =
            step.iterations < 0 ? HUGE_VAL : static_cast<double>(step.duration) * static_cast<double>(step.iterations);
        if (record.elapsed < total)
            return step.pause || Apply(record, step, static_cast<float>(record.elapsed));
        if (!step.pause && !Apply(record, step, static_cast<float>(total)))
            return false;
        record.elapsed -= total;
        record.started = false;
        ++record.current;
    }
    ++m_Completed;
    return false;
}

bool TweenManager::Apply(Record&, ChainStep& step, float elapsed)
{
    int32_t iteration = 0;
    float t = 1.0f;
    const float total = step.duration * static_cast<float>(step.iterations);
    if (step.duration <= 0.0f || (step.iterations > 0 && elapsed >= total))
        iteration = step.iterations > 0 ? step.iterations - 1 : 0;
    else
    {
        iteration = static_cast<int32_t>(elapsed / step.duration);
        t = (elapsed - static_cast<float>(iteration) * step.duration) / step.duration;
    }
    const bool backwards = step.loop == LoopType::PingPong && (iteration % 2) == 1;
    const float share = backwards ? Ease(step.ease, 1.0f - t) : Ease(step.ease, t);
    TweenValue value;
    for (int32_t i = 0; i < step.property->components && i < 4; ++i)
        value.values[i] = step.from.values[i] + (step.to.values[i] - step.from.values[i]) * share;
    lintra::Object* target = lintra::GCHandleGetTarget(step.target);
    return target != nullptr && step.property->write(target, value) == TweenAccess::Done;
}

const TweenManager::Record* TweenManager::Find(Id id) const
{
    for (const Record& record : m_Records)
    {
        if (record.id == id && !record.finished)
            return &record;
    }
    return nullptr;
}

size_t TweenManager::GetRunningCount() const
{
    size_t running = 0;
    for (const Record& record : m_Records)
        running += record.finished ? 0 : 1;
    return running;
}

TweenState TweenManager::GetState(Id id) const
{
    const Record* record = Find(id);
    if (record == nullptr)
        return TweenState::Removed;
    return record->paused ? TweenState::Paused : TweenState::Running;
}

void TweenManager::Pause(Id id)
{
    if (Record* record = const_cast<Record*>(Find(id)))
        record->paused = true;
}

void TweenManager::Play(Id id)
{
    if (Record* record = const_cast<Record*>(Find(id)))
        record->paused = false;
}

void TweenManager::Destroy(Id id)
{
    if (Record* record = const_cast<Record*>(Find(id)))
        Release(*record);
}
} // namespace Kits
