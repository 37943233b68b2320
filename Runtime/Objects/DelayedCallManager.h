#pragma once

#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <set>

class Object;

using DelayedCallFunction = void (*)(Object* object, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallMatch = bool (*)(void* userData, void* matchData);

// The points of the frame at which a call may run; a call's mode is a sum of them.
enum DelayedCallMode : int32_t
{
    kRunFixedFrameRate = 1,
    kRunDynamicFrameRate = 2,
    kRunStartupFrame = 4,
    // Not a point: never before the frame after the one it was scheduled or last ran in.
    kWaitForNextFrame = 8,
    kAfterLoadingCompleted = 16,
    kEndOfFrame = 32,
};

// The game clock delayed calls are timed by: the player's time manager, which installs it. Until
// it does, and while it has no time manager, time and frame are 0.
using DelayedCallTimeFunction = double (*)();
using DelayedCallFrameFunction = int32_t (*)();
void SetDelayedCallClockFunctions(DelayedCallTimeFunction currentTime, DelayedCallFrameFunction currentFrame);
bool IsDelayedCallClockInstalled();

struct DelayedCallRecord
{
    float time = 0.0f;
    int32_t frame = -1;
    float repeatRate = 0.0f;
    bool repeat = false;
    void* userData = nullptr;
    DelayedCallFunction call = nullptr;
    DelayedCallCleanup cleanup = nullptr;
    int32_t objectInstanceID = 0;
    int32_t mode = 0;
    int32_t timeStamp = 0;

    // A multiset inserts equal keys after those present, which keeps scheduling order.
    bool operator<(const DelayedCallRecord& other) const { return time < other.time; }
};

// Runs functions tied to an object later: after a delay, on a later frame, at a rate, and
// only at the points of the frame its mode names. A call whose object is gone is dropped.
class DelayedCallManager : public GlobalGameManager
{
public:
    using Base = GlobalGameManager;
    static constexpr int32_t kClassID = 98;
    static constexpr int32_t kBaseClassID = 6;
    static constexpr const char* kClassName = "DelayedCallManager";
    static constexpr bool kIsAbstract = false;

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~DelayedCallManager() override;

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GlobalGameManager::Transfer(transfer);
    }

    void CallDelayed(DelayedCallFunction function, Object* object, float delay, void* userData, float repeatRate,
                     DelayedCallCleanup cleanup, int32_t mode);
    void CancelCallDelayed(int32_t instanceID, DelayedCallFunction function, DelayedCallMatch match, void* matchData);
    void CancelCallsOfEither(int32_t instanceID, DelayedCallFunction a, DelayedCallFunction b);
    // Whether a call of that object and function waits (and, with a match function, fits it).
    bool HasCallDelayed(int32_t instanceID, DelayedCallFunction function, DelayedCallMatch match,
                        void* matchData) const;
    virtual void Update(int32_t mask);
    void RemoveAllCalls();

    size_t GetCallCount() const { return m_CallObjects.size(); }

    static void RegisterClassCallbacks();

private:
    using Container =
        std::multiset<DelayedCallRecord, std::less<DelayedCallRecord>, LabelledStlAllocator<DelayedCallRecord, kMemBaseObject>>;

    // Moves the cursor on first when it points at the record.
    Container::iterator Remove(Container::iterator it);

    Container m_CallObjects;
    Container::iterator m_NextIterator = m_CallObjects.end();
    int32_t m_TimeStamp = 0;
};

DelayedCallManager& GetDelayedCallManager();
// Null before the manager is made and after it is gone.
DelayedCallManager* GetDelayedCallManagerIfExists();
