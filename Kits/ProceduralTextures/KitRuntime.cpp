#include "Kits/ProceduralTextures/KitImages.h"
#include "Kits/ProceduralTextures/KitPackage.h"
#include "Kits/ProceduralTextures/KitTestHook.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <set>

namespace proceduralkit
{
struct Context
{
    void* userData = nullptr;
    uint32_t version = 0;
    std::map<uint32_t, void*> callbacks;

    template <class Function>
    Function Callback(uint32_t type) const
    {
        const auto found = callbacks.find(type);
        return found != callbacks.end() ? reinterpret_cast<Function>(found->second) : nullptr;
    }
};

struct Handle
{
    Context* context = nullptr;
    LinkedBinary binary;
    std::vector<std::array<float, 4>> values;
    std::set<uint32_t> pending; // output indices to compute at the next start
    std::map<uint32_t, OutputTexture> completed;
    uint8_t resources[kResourceRecordSize] = {};
};

namespace
{
// Sides are powers of two from 1 to 1024.
constexpr int32_t kMaxSideLog2 = 10;
constexpr size_t kOutputAlignment = 16;

bool IsKnownCallbackType(uint32_t type)
{
    return type == kCallbackOutputCompleted || type == kCallbackRaiseBudget || type == kCallbackMalloc ||
           type == kCallbackFree || type == kCallbackInputImage || type == kCallbackIgnored;
}

void FreeCompleted(Handle& handle, OutputTexture& texture)
{
    if (texture.pixels == nullptr)
        return;
    if (auto freeBlock = handle.context->Callback<FreeCallback>(kCallbackFree))
        freeBlock(texture.pixels);
    texture.pixels = nullptr;
}

int32_t ClampSideLog2(float value)
{
    return std::clamp(TruncateToInt32(value), 0, kMaxSideLog2);
}

struct SourceShape
{
    int width = 1;
    int height = 1;
};

SourceShape ShapeOf(const Handle& handle, const LinkedSource& source)
{
    int32_t log2Width = std::clamp(source.constantSize[0], 0, kMaxSideLog2);
    int32_t log2Height = std::clamp(source.constantSize[1], 0, kMaxSideLog2);
    if (source.sizeInput != kNoInput)
    {
        log2Width = ClampSideLog2(handle.values[source.sizeInput][0]);
        log2Height = ClampSideLog2(handle.values[source.sizeInput][1]);
    }
    return SourceShape{1 << log2Width, 1 << log2Height};
}

GeneratorValues ValuesOf(const Handle& handle, const LinkedSource& source)
{
    GeneratorValues values;
    values.seed = source.constantSeed;
    values.time = source.constantTime;
    if (source.seedInput != kNoInput)
    {
        values.seed = TruncateToInt32(handle.values[source.seedInput][0]);
    }
    if (source.timeInput != kNoInput)
        values.time = handle.values[source.timeInput][0];
    return values;
}

uint8_t RouteValue(float value, const LinkedRoute& route, bool applyFloats)
{
    if (!applyFloats)
        return static_cast<uint8_t>(value);
    const float scaled = (route.low + (route.high - route.low) * (value / 255.0f)) * 255.0f + 0.5f;
    return static_cast<uint8_t>(std::isfinite(scaled) ? std::clamp(scaled, 0.0f, 255.0f) : 0.0f);
}

Result ComputeOutput(Handle& handle, uint32_t outputIndex)
{
    const LinkedOutput& output = handle.binary.outputs[outputIndex];
    SourceShape shape = ShapeOf(handle, handle.binary.sources[output.routes[0].source]);
    if (output.format == kOutputPVRTC4)
    {
        // The smallest PVRTC image is two blocks each way.
        shape.width = std::max(shape.width, 8);
        shape.height = std::max(shape.height, 8);
    }
    const size_t pixelBytes = static_cast<size_t>(shape.width) * shape.height * 4;
    std::map<uint32_t, std::vector<uint8_t>> sources;
    for (const LinkedRoute& route : output.routes)
    {
        if (sources.count(route.source) != 0)
            continue;
        const LinkedSource& source = handle.binary.sources[route.source];
        GeneratorValues values = ValuesOf(handle, source);
        InputImageDescription request;
        if (source.imageInput != kNoInput)
        {
            request.requestedWidth = shape.width;
            request.requestedHeight = shape.height;
            request.requestedFormat = 0;
            request.requestedMipCount = 1;
            if (auto askImage = handle.context->Callback<InputImageCallback>(kCallbackInputImage))
                askImage(&handle, source.imageInput, &request);
            // Only RGBA8 answers are read, and only within the shape they state.
            if (request.buffer != nullptr && request.pixelFormat == 0 && request.width != 0 && request.height != 0)
            {
                values.image = static_cast<const uint8_t*>(request.buffer);
                values.imageWidth = request.width;
                values.imageHeight = request.height;
            }
        }
        std::vector<uint8_t> pixels(pixelBytes);
        GenerateImage(source, values, shape.width, shape.height, pixels.data());
        sources.emplace(route.source, std::move(pixels));
    }
    std::vector<uint8_t> shuffled(pixelBytes);
    for (size_t pixel = 0; pixel < pixelBytes; pixel += 4)
        for (int channel = 0; channel < 4; ++channel)
        {
            const LinkedRoute& route = output.routes[channel];
            const float value = sources[route.source][pixel + route.channel];
            shuffled[pixel + channel] = RouteValue(value, route, output.applyFloats != 0);
        }

    const int fullChain = FullMipCount(shape.width, shape.height);
    const int levels = output.mipCount == 0 ? fullChain : std::min(output.mipCount, fullChain);
    size_t bytes = 0;
    for (int level = 0; level < levels; ++level)
        bytes += OutputLevelSize(output.format, std::max(1, shape.width >> level), std::max(1, shape.height >> level));
    auto allocate = handle.context->Callback<MallocCallback>(kCallbackMalloc);
    void* block = allocate != nullptr ? allocate(bytes, kOutputAlignment) : nullptr;
    if (block == nullptr)
        return kErrorNoMemory;
    EncodeOutput(output.format, shuffled.data(), shape.width, shape.height, levels, static_cast<uint8_t*>(block));

    OutputTexture& slot = handle.completed[outputIndex];
    FreeCompleted(handle, slot);
    slot.pixels = block;
    slot.width = static_cast<uint16_t>(shape.width);
    slot.height = static_cast<uint16_t>(shape.height);
    slot.mipCount = static_cast<uint8_t>(output.mipCount == 0 ? 0 : levels);
    slot.format = output.format;
    slot.byteSize = bytes;
    CountComputation();
    if (auto completed = handle.context->Callback<OutputCompletedCallback>(kCallbackOutputCompleted))
        completed(&handle, outputIndex);
    return kOK;
}
} // namespace

Result CreateContext(Context** context, void* userData, uint32_t version, uint32_t /*flags*/)
{
    if (context == nullptr)
        return kErrorInvalidArgument;
    *context = nullptr;
    if (ShouldFail(KitCall::CreateContext))
        return kErrorInjected;
    *context = new (std::nothrow) Context;
    if (*context == nullptr)
        return kErrorNoMemory;
    (*context)->userData = userData;
    (*context)->version = version;
    return kOK;
}

void ReleaseContext(Context* context)
{
    delete context;
}

Result RegisterCallback(Context* context, uint32_t type, void* function)
{
    if (ShouldFail(KitCall::RegisterCallback))
        return kErrorInjected;
    if (context == nullptr || !IsKnownCallbackType(type))
        return kErrorInvalidArgument;
    context->callbacks[type] = function;
    return kOK;
}

void* GetContextUserData(const Context* context)
{
    return context != nullptr ? context->userData : nullptr;
}

Result CreateHandle(Handle** handle, Context* context, const void* linkedBinary, size_t size, uint32_t /*flags*/)
{
    if (handle == nullptr)
        return kErrorInvalidArgument;
    *handle = nullptr;
    if (ShouldFail(KitCall::CreateHandle))
        return kErrorInjected;
    if (context == nullptr)
        return kErrorInvalidArgument;
    LinkedBinary binary;
    if (!ReadLinkedBinary(linkedBinary, size, binary))
        return kErrorBadData;
    Handle* created = new (std::nothrow) Handle;
    if (created == nullptr)
        return kErrorNoMemory;
    created->context = context;
    created->binary = std::move(binary);
    for (const LinkedInput& input : created->binary.inputs)
        created->values.push_back({input.value[0], input.value[1], input.value[2], input.value[3]});
    *handle = created;
    return kOK;
}

void ReleaseHandle(Handle* handle)
{
    if (handle == nullptr)
        return;
    for (auto& [index, texture] : handle->completed)
        FreeCompleted(*handle, texture);
    delete handle;
}

Context* GetHandleContext(const Handle* handle)
{
    return handle != nullptr ? handle->context : nullptr;
}

uint32_t GetOutputCount(const Handle* handle)
{
    return handle != nullptr ? static_cast<uint32_t>(handle->binary.outputs.size()) : 0;
}

Result GetInputDescription(Handle* handle, uint32_t index, InputDescription* description)
{
    if (ShouldFail(KitCall::GetInputDescription))
        return kErrorInjected;
    if (handle == nullptr || description == nullptr)
        return kErrorInvalidArgument;
    if (index >= handle->binary.inputs.size())
        return kErrorOutOfRange;
    const LinkedInput& input = handle->binary.inputs[index];
    description->uid = input.uid;
    description->type = input.type;
    description->identifier = input.identifier.c_str();
    std::copy(input.value, input.value + 4, description->defaultValue);
    return kOK;
}

Result SetInput(Handle* handle, uint32_t flags, uint32_t index, int32_t type, const void* value)
{
    if (ShouldFail(KitCall::SetInput))
        return kErrorInjected;
    if (handle == nullptr || index >= handle->binary.inputs.size() || handle->binary.inputs[index].type != type)
        return kErrorInvalidArgument;
    if ((flags & kSetInputHint) != 0)
        return kOK;
    if (value == nullptr)
        return kErrorInvalidArgument;
    const int components = InputComponentCount(type);
    if (type == kInputImage)
        return kOK; // the image itself is asked for through callback 9 while computing
    if (components == 0)
        return kErrorUnsupported;
    std::array<float, 4>& stored = handle->values[index];
    for (int i = 0; i < components; ++i)
    {
        if (IsIntegerInputType(type))
        {
            int32_t integer;
            std::memcpy(&integer, static_cast<const uint8_t*>(value) + 4 * i, 4);
            stored[i] = static_cast<float>(integer);
        }
        else
            std::memcpy(&stored[i], static_cast<const uint8_t*>(value) + 4 * i, 4);
    }
    return kOK;
}

Result PushOutputs(Handle* handle, uint32_t flags, const uint32_t* uids, uint32_t count)
{
    if (ShouldFail(KitCall::PushOutputs))
        return kErrorInjected;
    if (handle == nullptr || (uids == nullptr && count != 0) || (flags != kPushOutputsUIDs && flags != kPushOutputsHint))
        return kErrorInvalidArgument;
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < count; ++i)
    {
        const auto& outputs = handle->binary.outputs;
        const auto found = std::find_if(outputs.begin(), outputs.end(),
                                        [&](const LinkedOutput& output) { return output.uid == uids[i]; });
        if (found == outputs.end())
            return kErrorInvalidArgument;
        indices.push_back(static_cast<uint32_t>(found - outputs.begin()));
    }
    // Announced outputs are only a hint of what comes; listed ones are computed at the next start.
    if (flags == kPushOutputsUIDs)
        handle->pending.insert(indices.begin(), indices.end());
    return kOK;
}

Result StartComputation(Handle* handle, uint32_t /*flags*/)
{
    if (ShouldFail(KitCall::StartComputation))
        return kErrorInjected;
    if (handle == nullptr)
        return kErrorInvalidArgument;
    const std::set<uint32_t> pending = std::move(handle->pending);
    handle->pending.clear();
    for (uint32_t index : pending)
        if (const Result result = ComputeOutput(*handle, index); result != kOK)
            return result;
    return kOK;
}

Result CloseBatch(Handle* handle)
{
    if (handle == nullptr)
        return kErrorInvalidArgument;
    handle->pending.clear();
    return kOK;
}

Result GetOutputDescription(Handle* handle, uint32_t outputIndex, OutputDescription* description)
{
    if (ShouldFail(KitCall::GetOutputDescription))
        return kErrorInjected;
    if (handle == nullptr || description == nullptr)
        return kErrorInvalidArgument;
    if (outputIndex >= handle->binary.outputs.size())
        return kErrorOutOfRange;
    const LinkedOutput& output = handle->binary.outputs[outputIndex];
    *description = OutputDescription();
    description->uid = output.uid;
    description->format = output.format;
    description->mipCount = static_cast<uint8_t>(output.mipCount);
    const auto completed = handle->completed.find(outputIndex);
    if (completed != handle->completed.end() && completed->second.pixels != nullptr)
    {
        description->pixels = completed->second.pixels;
        description->width = completed->second.width;
        description->height = completed->second.height;
        description->mipCount = completed->second.mipCount;
    }
    return kOK;
}

Result RetrieveOutput(Handle* handle, uint32_t outputIndex, uint32_t mode, uint32_t imageCount, OutputTexture* texture)
{
    if (ShouldFail(KitCall::RetrieveOutput))
        return kErrorInjected;
    if (handle == nullptr || texture == nullptr || mode != kRetrieveHandOver || imageCount != 1)
        return kErrorInvalidArgument;
    const auto completed = handle->completed.find(outputIndex);
    if (completed == handle->completed.end() || completed->second.pixels == nullptr)
        return kErrorState;
    *texture = completed->second;
    handle->completed.erase(completed);
    return kOK;
}

Result SetResources(Handle* handle, const uint8_t* record)
{
    if (ShouldFail(KitCall::SetResources))
        return kErrorInjected;
    if (handle == nullptr || record == nullptr)
        return kErrorInvalidArgument;
    for (size_t processor = 4; processor < 36; ++processor)
        if (record[processor] != 1 && record[processor] != 9)
            return kErrorInvalidArgument;
    std::memcpy(handle->resources, record, kResourceRecordSize);
    return kOK;
}

Result ApplyResources(Handle* handle)
{
    if (ShouldFail(KitCall::ApplyResources))
        return kErrorInjected;
    return handle != nullptr ? kOK : kErrorInvalidArgument;
}
} // namespace proceduralkit
