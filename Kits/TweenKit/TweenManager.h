#pragma once

#include "Kits/TweenKit/TweenEase.h"
#include "Kits/TweenKit/TweenProperty.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// The running tweens and chains of the process, stepped once per frame by the time that
// passed (scaled time, so a time scale of 0 holds them). A single tween is a chain of one step.
// A chain plays its steps in order, the time left over from one flowing into the next, and is
// removed when its last step completes. Stepping allocates nothing.
namespace Kits
{
enum class LoopType : int32_t
{
    // Each iteration starts again from the start value.
    RestartFromBeginning = 0,
    // Odd iterations run back from the end value to the start value.
    PingPong = 1,
};

// One step of a chain: a property tween or, without a property name, a pause.
struct TweenStepSpec
{
    lintra::Object* target = nullptr;
    std::string propertyName;
    TweenValue to;
    float duration = 0.0f; // of one iteration
    EaseType ease = EaseType::Linear;
    LoopType loop = LoopType::RestartFromBeginning;
    int32_t iterations = 1; // -1: endless
};

enum class TweenState : int32_t
{
    Running = 0,
    Paused = 1,
    // Completed, destroyed or ended with its target; no longer held by the manager.
    Removed = 2,
};

class TweenManager
{
public:
    using Id = int32_t;
    using WarningFunction = void (*)(const std::string& message);

    static TweenManager& Shared();

    // Starts a chain at once; its property tweens take their start values when they begin.
    Id Start(std::span<const TweenStepSpec> steps);
    void Step(float deltaTime);

    TweenState GetState(Id id) const;
    void Pause(Id id);
    void Play(Id id);
    void Destroy(Id id);
    size_t GetRunningCount() const;
    // How many chains ran to their end since the manager was made (destroyed ones do not count).
    int64_t GetCompletedCount() const { return m_Completed; }
    // Where the one warning of a tween whose target lacks its property goes.
    void SetWarningFunction(WarningFunction function) { m_Warn = function; }
    // Reserves room for this many running chains, so that starting them later does not grow the list.
    void Reserve(size_t chains) { m_Records.reserve(chains); }

private:
    struct ChainStep
    {
        uint32_t target = 0; // weak GC handle; 0 for a pause
        const TweenProperty* property = nullptr;
        std::string propertyName;
        TweenValue from;
        TweenValue to;
        float duration = 0.0f;
        EaseType ease = EaseType::Linear;
        LoopType loop = LoopType::RestartFromBeginning;
        int32_t iterations = 1;
        bool pause = false;
    };
    struct Record
    {
        Id id = 0;
        std::vector<ChainStep> steps;
        size_t current = 0;
        double elapsed = 0.0; // within the current step
        bool started = false; // the current step read its start value
        bool paused = false;
        bool finished = false;
    };

    // Advances one chain; false once it is to be removed.
    bool Advance(Record& record, float deltaTime);
    // Writes the value of the current step at its elapsed time; false when the step cannot go on.
    bool Apply(Record& record, ChainStep& step, float elapsed);
    void Release(Record& record);
    const Record* Find(Id id) const;

    std::vector<Record> m_Records;
    Id m_NextId = 1;
    int64_t m_Completed = 0;
    WarningFunction m_Warn = nullptr;
};
} // namespace Kits
