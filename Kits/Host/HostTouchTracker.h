#pragma once

#include <cstdint>

// The platform's open touches as a touch screen keeps them: each touch has one identity for
// its whole life, its location and the one before, and every event carries the set of all
// touches open at that moment. Feeds from SDL's fingers, the mouse (touch 0) and injection.

enum class HostTouchPhase : int32_t
{
    Began = 0,
    Moved = 1,
    Stationary = 2,
    Ended = 3,
    Canceled = 4,
};

// One touch change, in window points with the origin at the top left.
struct HostWindowTouch
{
    // 0 for the mouse, 1 + SDL's finger number for a finger; injected touches use their finger.
    int64_t touchId = 0;
    HostTouchPhase phase = HostTouchPhase::Began;
    float x = 0.0f;
    float y = 0.0f;
    float windowWidth = 0.0f;
    float windowHeight = 0.0f;
    int32_t tapCount = 1;
    // HostMonotonicSeconds at the dispatch.
    double time = 0.0;

    // Filled by the tracker: the touch's identity, where it was at its previous event, and
    // the identities of every touch of the event (this one included; valid during the call).
    const void* identity = nullptr;
    int32_t trackIndex = -1;
    float previousX = 0.0f;
    float previousY = 0.0f;
    const void* const* allTouches = nullptr;
    int32_t allTouchCount = 0;
};

class HostTouchTracker
{
public:
    static constexpr int32_t kMaxTouches = 32;
    using Handler = void (*)(const HostWindowTouch& touch, void* context);

    // Applies one change and hands it, completed, to the handler. A move or end of a touch
    // that is not open, or a new touch with every place taken, is dropped (false). A touch
    // that begins again while open is first cancelled.
    bool Apply(HostWindowTouch touch, Handler handler, void* context);
    int32_t GetOpenCount() const { return m_OpenCount; }
    void Clear();

private:
    struct Entry
    {
        int64_t touchId = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool open = false;
    };
    int32_t Find(int64_t touchId) const;
    void Deliver(HostWindowTouch& touch, int32_t index, Handler handler, void* context);

    Entry m_Entries[kMaxTouches];
    const void* m_All[kMaxTouches] = {};
    int32_t m_OpenCount = 0;
};
