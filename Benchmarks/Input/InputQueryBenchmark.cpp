// What scripts ask the input manager every frame: axes by name, keys by code, and the
// per-frame axis update. Each benchmark reports what it allocated while it ran, which must be
// 0: "heap_allocations", the calls into the C library's allocator made by the benchmark's
// thread (every engine allocator ends there; counted by this program's own malloc family, left
// out of the sanitizer build, whose runtime owns malloc), and "bytes_allocated", the bytes any
// engine allocator handed out (each is first padded up to its high-water mark, so a single
// allocation during the run raises some allocator's peak).
#include "Platform/iOS/InputManager.h"
#include "Platform/iOS/TouchInput.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
thread_local bool t_Counting = false;
thread_local uint64_t t_HeapAllocations = 0;

void CountHeapAllocation()
{
    if (t_Counting)
        ++t_HeapAllocations;
}
} // namespace

#if !defined(KESTO_SANITIZE)
extern "C"
{
    void* __libc_malloc(size_t size);
    void* __libc_calloc(size_t count, size_t size);
    void* __libc_realloc(void* pointer, size_t size);
    void* __libc_memalign(size_t alignment, size_t size);

    void* malloc(size_t size)
    {
        CountHeapAllocation();
        return __libc_malloc(size);
    }
    void* calloc(size_t count, size_t size)
    {
        CountHeapAllocation();
        return __libc_calloc(count, size);
    }
    void* realloc(void* pointer, size_t size)
    {
        CountHeapAllocation();
        return __libc_realloc(pointer, size);
    }
    void* memalign(size_t alignment, size_t size)
    {
        CountHeapAllocation();
        return __libc_memalign(alignment, size);
    }
    void* aligned_alloc(size_t alignment, size_t size)
    {
        CountHeapAllocation();
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void** pointer, size_t alignment, size_t size)
    {
        CountHeapAllocation();
        void* block = __libc_memalign(alignment, size);
        if (block == nullptr)
            return ENOMEM;
        *pointer = block;
        return 0;
    }
}
#endif

namespace
{
class AllocationWatch
{
public:
    AllocationWatch()
    {
        MemoryHub& hub = GetMemoryHub();
        for (int i = 0; i < hub.GetAllocatorCount(); ++i)
        {
            BaseAllocator* allocator = hub.GetAllocator(i);
            if (allocator == nullptr)
                continue;
            const size_t gap = allocator->GetPeakAllocatedMemorySize() - allocator->GetAllocatedMemorySize();
            void* pad = allocator->Allocate(gap + 16, 16);
            m_Entries.push_back(Entry{allocator, pad, allocator->GetPeakAllocatedMemorySize()});
        }
        t_HeapAllocations = 0;
        t_Counting = true;
    }
    ~AllocationWatch()
    {
        t_Counting = false;
        for (const Entry& entry : m_Entries)
        {
            if (entry.pad != nullptr)
                entry.allocator->Deallocate(entry.pad);
        }
    }

    // Both counters into the benchmark's report.
    void Report(benchmark::State& state) const
    {
        state.counters["heap_allocations"] = static_cast<double>(t_HeapAllocations);
        state.counters["bytes_allocated"] = static_cast<double>(BytesAllocated());
    }

    size_t BytesAllocated() const
    {
        size_t bytes = 0;
        for (const Entry& entry : m_Entries)
            bytes += entry.allocator->GetPeakAllocatedMemorySize() - entry.peak;
        return bytes;
    }

private:
    struct Entry
    {
        BaseAllocator* allocator;
        void* pad;
        size_t peak;
    };
    std::vector<Entry> m_Entries;
};

InputManager& Input()
{
    static InputManager* s_Input = [] {
        BuildKeyNameTables();
        InputManager* input = new InputManager(kMemManager, ObjectCreationMode::Default);
        input->SetKeyState(275, true);
        input->SetJoystickAxisValue(1, 0, 0.6f);
        input->UpdateAxes(0.016f);
        return input;
    }();
    return *s_Input;
}

void BM_GetAxis(benchmark::State& state)
{
    const InputManager& input = Input();
    const std::string_view names[] = {"Horizontal", "Mouse ScrollWheel", "Cancel", "No Such Axis"};
    const AllocationWatch watch;
    for (auto _ : state)
    {
        for (const std::string_view name : names)
        {
            benchmark::DoNotOptimize(input.GetAxis(name));
            benchmark::DoNotOptimize(input.GetAxisRaw(name));
            benchmark::DoNotOptimize(input.GetButtonDown(name));
        }
    }
    watch.Report(state);
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(BM_GetAxis);

void BM_KeyQueries(benchmark::State& state)
{
    const InputManager& input = Input();
    const int32_t codes[] = {275, 32, 323, 569, 0, -1, 570, 100000};
    const AllocationWatch watch;
    for (auto _ : state)
    {
        for (const int32_t code : codes)
        {
            benchmark::DoNotOptimize(input.GetKey(code));
            benchmark::DoNotOptimize(input.GetKeyDown(code));
            benchmark::DoNotOptimize(input.GetKeyUp(code));
        }
        benchmark::DoNotOptimize(input.GetJoystickAxisValue(1, 0));
        benchmark::DoNotOptimize(input.GetJoystickAxisValue(12, 0));
    }
    watch.Report(state);
    state.SetItemsProcessed(state.iterations() * 26);
}
BENCHMARK(BM_KeyQueries);

// One frame of the manager's own work: the axes' update and the end-of-frame clearing.
void BM_UpdateAxesFrame(benchmark::State& state)
{
    InputManager& input = Input();
    const AllocationWatch watch;
    for (auto _ : state)
    {
        input.SetKeyState(275, true);
        input.UpdateAxes(0.016f);
        input.ClearFrameState();
    }
    watch.Report(state);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateAxesFrame);

constexpr int kMovingTouches = 10;
constexpr int kTouchFrames = 1000;

// 10 fingers moving over 1,000 frames: one event per finger and frame, then the commit. The
// commit copies only the slots below the high-water mark, and nothing is allocated.
void BM_TouchFrames(benchmark::State& state)
{
    InitTouchInput();
    KestoTouch touches[kMovingTouches];
    const void* all[kMovingTouches];
    for (int i = 0; i < kMovingTouches; ++i)
    {
        touches[i].touch = &touches[i];
        touches[i].viewWidth = 320.0f;
        touches[i].viewHeight = 480.0f;
        all[i] = &touches[i];
    }
    ProcessTouchEvents(nullptr, touches, kMovingTouches, all, kMovingTouches);
    CommitTouchFrame();
    const AllocationWatch watch;
    for (auto _ : state)
    {
        for (int frame = 0; frame < kTouchFrames; ++frame)
        {
            for (int i = 0; i < kMovingTouches; ++i)
            {
                KestoTouch& touch = touches[i];
                touch.phase = KestoTouchPhase::Moved;
                touch.previousX = touch.x;
                touch.previousY = touch.y;
                touch.x = static_cast<float>((frame + i) % 320);
                touch.y = static_cast<float>((frame * 3 + i) % 480);
                touch.timestamp += 1.0 / 60.0;
                ProcessTouchEvents(nullptr, &touch, 1, all, kMovingTouches);
            }
            CommitTouchFrame();
        }
        benchmark::DoNotOptimize(GetTouchCount());
    }
    watch.Report(state);
    state.SetItemsProcessed(state.iterations() * kTouchFrames);
    ResetTouchInput();
}
BENCHMARK(BM_TouchFrames)->Unit(benchmark::kMicrosecond);

// The cost the high-water mark saves: copying the whole 128-slot table every frame.
void BM_CopyWholeTouchTable(benchmark::State& state)
{
    struct Slot
    {
        Touch touch;
        const void* touchObject;
        uint32_t frame;
        float timestamp;
        int32_t deferredEndPhase;
    };
    static Slot s_Live[kKestoMaxTouches];
    static Slot s_Snapshot[kKestoMaxTouches];
    for (auto _ : state)
    {
        for (int frame = 0; frame < kTouchFrames; ++frame)
        {
            s_Live[frame % kKestoMaxTouches].frame = static_cast<uint32_t>(frame);
            std::memcpy(s_Snapshot, s_Live, sizeof(s_Live));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTouchFrames);
}
BENCHMARK(BM_CopyWholeTouchTable)->Unit(benchmark::kMicrosecond);
} // namespace
