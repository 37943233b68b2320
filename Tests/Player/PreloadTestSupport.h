#pragma once
// What the loading tests share: waits that yield instead of sleeping, an operation whose
// loading-thread part the test drives, and a recorder of completion callbacks.
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/PreloadManagerOperation.h"
#include "Runtime/Serialize/PersistentManager.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

inline void YieldInsteadOfSleeping(double)
{
    std::this_thread::yield();
}

inline double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Pumps the main-thread step until the condition holds.
template <class Condition>
void PumpUntil(PreloadManager& manager, Condition condition)
{
    while (!condition())
    {
        manager.Update(false);
        std::this_thread::yield();
    }
}

// An operation whose loading-thread part records its name and, while the gate is closed, waits.
class ScriptedOperation : public PreloadManagerOperation
{
public:
    ScriptedOperation(std::string name, std::vector<std::string>* performed, int32_t priority = 0)
        : m_Name(std::move(name)), m_Performed(performed)
    {
        SetPriority(priority);
    }
    ~ScriptedOperation() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    void Perform() override
    {
        started = true;
        if (onPerform)
            onPerform();
        while (!gateOpen.load())
            std::this_thread::yield();
        if (m_Performed != nullptr)
            m_Performed->push_back(m_Name);
        if (!hasMainThreadPart)
            MarkDone();
    }
    void IntegrateMainThread() override
    {
        ++integrations;
        MarkDone();
    }
    bool HasIntegrateMainThread() const override { return hasMainThreadPart; }
    bool MustCompleteNextFrame() const override { return mustComplete; }
    bool GetAllowSceneActivation() const override { return allowActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { allowActivation = allow; }

    std::atomic<bool> gateOpen{true};
    std::atomic<bool> started{false};
    std::atomic<bool> allowActivation{true};
    bool hasMainThreadPart = false;
    bool mustComplete = false;
    int integrations = 0;
    bool* destroyed = nullptr;
    // Runs on the loading thread at the start of Perform.
    std::function<void()> onPerform;

private:
    std::string m_Name;
    std::vector<std::string>* m_Performed;
};

// The completion callbacks and cleanups an operation ran, by user data.
struct CompletionRecord
{
    std::vector<std::string> callbacks;
    std::vector<std::string> cleanups;

    static void Callback(Object*, void* userData) { Record(userData).callbacks.push_back(Name(userData)); }
    static void Cleanup(void* userData) { Record(userData).cleanups.push_back(Name(userData)); }

    struct Waiter
    {
        CompletionRecord* record;
        std::string name;
    };
    static CompletionRecord& Record(void* userData) { return *static_cast<Waiter*>(userData)->record; }
    static const std::string& Name(void* userData) { return static_cast<Waiter*>(userData)->name; }
};
