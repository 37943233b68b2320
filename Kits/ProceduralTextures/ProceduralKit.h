#pragma once

// Our procedural-texture kit: a linker that turns packages of texture prototypes into linked
// binaries, and a runtime that computes output images from a linked binary and input values on
// the calling thread. Every operation answers kOK (0) on success and another Result on failure;
// every count, offset and index read from outside bytes is checked. It uses no engine code.

#include <cstddef>
#include <cstdint>

namespace proceduralkit
{
enum Result : int32_t
{
    kOK = 0,
    kErrorInvalidArgument = 1,
    kErrorBadData = 2,
    kErrorOutOfRange = 3,
    kErrorUnsupported = 4,
    kErrorNoMemory = 5,
    kErrorState = 6,
    kErrorInjected = 7,
};

// Input types as the kit numbers them: float vectors of 1 to 4 components, integers, images and
// integer vectors of 2 to 4 components. 6 and 7 exist in packages but nothing can set them.
enum InputType : int32_t
{
    kInputFloat = 0,
    kInputFloat2 = 1,
    kInputFloat3 = 2,
    kInputFloat4 = 3,
    kInputInteger = 4,
    kInputImage = 5,
    kInputString = 6,
    kInputFont = 7,
    kInputInteger2 = 8,
    kInputInteger3 = 9,
    kInputInteger4 = 10,
};
bool IsKnownInputType(int32_t type);

// Output format codes: RGBA8 with mips, DXT1, PVRTC 4 bits per pixel, DXT5. Any other is refused.
enum OutputFormat : int32_t
{
    kOutputRGBA8 = 0,
    kOutputDXT1 = 1,
    kOutputPVRTC4 = 7,
    kOutputDXT5 = 17,
};
bool IsSupportedOutputFormat(int32_t code);

// Callback types registered on a runtime context.
enum CallbackType : uint32_t
{
    kCallbackOutputCompleted = 2,
    kCallbackRaiseBudget = 3,
    kCallbackMalloc = 5,
    kCallbackFree = 6,
    kCallbackInputImage = 9,
    kCallbackIgnored = 10,
};

struct Context;
struct Handle;
struct LinkerContext;
struct LinkerHandle;

// The 32-byte description of an image input exchanged through callback 9: the buffer and shape
// the engine answers, then the shape the kit asked for.
struct InputImageDescription
{
    const void* buffer = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t pixelFormat = 0;
    uint8_t channelOrder = 0;
    uint8_t mipCount = 0;
    uint8_t spare0 = 0;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    uint8_t requestedFormat = 0;
    uint8_t requestedMipCount = 0;
    uint8_t spare1[6] = {};
};
static_assert(sizeof(InputImageDescription) == 32);

using OutputCompletedCallback = void (*)(Handle* handle, uint32_t outputIndex);
using RaiseBudgetCallback = void (*)(Handle* handle);
using MallocCallback = void* (*)(size_t size, size_t alignment);
using FreeCallback = void (*)(void* block);
using InputImageCallback = void (*)(Handle* handle, uint32_t inputIndex, InputImageDescription* description);
using IgnoredCallback = void (*)(Handle* handle);
// Linker callback kind 4: a pushed UID collided with one already in the link (kind 0 output,
// 1 input) and was given a new one.
using UIDCollisionCallback = void (*)(uint32_t kind, uint32_t previousUID, uint32_t newUID);
constexpr uint32_t kLinkerCallbackUIDCollision = 4;

// The first word is the input's UID.
struct InputDescription
{
    uint32_t uid = 0;
    int32_t type = 0;
    const char* identifier = "";
    float defaultValue[4] = {};
};

struct OutputDescription
{
    uint32_t uid = 0;
    const void* pixels = nullptr; // the computed image not yet handed over, else null
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0; // 0: every level down to 1 × 1
    int32_t format = 0;
};

// A computed image handed over to the caller, who frees its pixels through the free callback.
struct OutputTexture
{
    void* pixels = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t mipCount = 0;
    int32_t format = 0;
    size_t byteSize = 0;
};

// The resource record: bytes 4 to 35 one per processor (9 usable, 1 not), bytes 72 to 79 the
// memory budget.
constexpr size_t kResourceRecordSize = 112;

constexpr uint32_t kSetInputHint = 0x800;
constexpr uint32_t kPushOutputsUIDs = 2;
constexpr uint32_t kPushOutputsHint = 0x802;
constexpr uint32_t kSelectUnselectAll = 2;
constexpr uint32_t kSelectOutput = 1;
constexpr uint32_t kRetrieveHandOver = 2;

// Runtime.
Result CreateContext(Context** context, void* userData, uint32_t version, uint32_t flags);
void ReleaseContext(Context* context);
Result RegisterCallback(Context* context, uint32_t type, void* function);
void* GetContextUserData(const Context* context);
Result CreateHandle(Handle** handle, Context* context, const void* linkedBinary, size_t size, uint32_t flags);
void ReleaseHandle(Handle* handle);
Context* GetHandleContext(const Handle* handle);
Result GetInputDescription(Handle* handle, uint32_t index, InputDescription* description);
Result SetInput(Handle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value);
Result PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count);
Result StartComputation(Handle* handle, uint32_t flags);
Result CloseBatch(Handle* handle);
Result GetOutputDescription(Handle* handle, uint32_t outputIndex, OutputDescription* description);
Result RetrieveOutput(Handle* handle, uint32_t outputIndex, uint32_t mode, uint32_t imageCount, OutputTexture* texture);
Result SetResources(Handle* handle, const uint8_t* record);
Result ApplyResources(Handle* handle);
uint32_t GetOutputCount(const Handle* handle);

// Linker.
struct ChannelRoute
{
    uint32_t sourceUID = 0;
    uint32_t sourceChannel = 0; // 0 R, 1 G, 2 B, 3 A
    float low = 0.0f;
    float high = 1.0f;
};

Result CreateLinkerContext(LinkerContext** context, uint32_t apiVersion, uint32_t target);
Result SetLinkerCallback(LinkerContext* context, uint32_t kind, void* function);
void ReleaseLinkerContext(LinkerContext* context);
Result CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context);
void ReleaseLinkerHandle(LinkerHandle* handle);
Result PushAssemblyMemory(LinkerHandle* handle, const void* package, size_t size);
// routes[i] fills destination channel i (R, G, B, A); the float pairs scale the source value
// from [0, 1] to [low, high] when applyFloats is 1.
Result CreateShuffledOutput(LinkerHandle* handle, uint32_t* newUID, int32_t format, int32_t mipCount, int32_t layout,
                            const ChannelRoute routes[4], int32_t applyFloats);
Result SetConstantInput(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4]);
Result SelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t uid);
// The binary stays the handle's until the handle is released.
Result Link(LinkerHandle* handle, const void** binary, size_t* size);

// What tests see of the kit: a call that fails on demand, and counts of work done.
enum class KitCall : int32_t
{
    None,
    CreateContext,
    RegisterCallback,
    CreateHandle,
    GetInputDescription,
    SetInput,
    PushOutputs,
    StartComputation,
    GetOutputDescription,
    RetrieveOutput,
    SetResources,
    ApplyResources,
    CreateLinkerContext,
    SetLinkerCallback,
    CreateLinkerHandle,
    PushAssemblyMemory,
    CreateShuffledOutput,
    SetConstantInput,
    SelectOutputs,
    Link,
};

struct KitCounters
{
    int32_t pushes = 0;
    int32_t links = 0;
    int32_t computations = 0;
};

// The call fails once with kErrorInjected, after failAfter calls of it have succeeded;
// KitCall::None clears the hook.
void SetFailingCall(KitCall call, int32_t failAfter = 0);
KitCounters GetKitCounters();
void ResetKitCounters();
} // namespace proceduralkit
