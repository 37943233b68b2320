#include "Kits/ProceduralTextures/KitPackage.h"
#include "Kits/ProceduralTextures/KitTestHook.h"
#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <array>
#include <map>
#include <new>
#include <set>
#include <string_view>

namespace proceduralkit
{
struct LinkerContext
{
    uint32_t apiVersion = 0;
    uint32_t target = 0;
    UIDCollisionCallback onCollision = nullptr;
};

struct ShuffledOutput
{
    uint32_t uid = 0;
    int32_t format = 0;
    int32_t mipCount = 0;
    int32_t applyFloats = 0;
    ChannelRoute routes[4];
};

struct LinkerHandle
{
    LinkerContext* context = nullptr;
    // Every pushed prototype, with the UIDs the link gave it.
    std::vector<PackagePrototype> prototypes;
    std::set<uint32_t> usedUIDs;
    std::vector<ShuffledOutput> shuffled;
    std::map<uint32_t, std::array<int32_t, 4>> constants;
    std::set<uint32_t> selected;
    std::vector<uint8_t> linked;
};

namespace
{
constexpr std::string_view kOutputSizeIdentifier = "$outputsize";
constexpr std::string_view kRandomSeedIdentifier = "$randomseed";
constexpr std::string_view kTimeIdentifier = "$time";

// A UID no pushed input, output or shuffled output has; the first above the largest in use.
uint32_t FreshUID(const LinkerHandle& handle)
{
    uint32_t candidate = handle.usedUIDs.empty() ? 1u : *handle.usedUIDs.rbegin() + 1u;
    while (candidate == 0 || handle.usedUIDs.count(candidate) != 0)
        ++candidate;
    return candidate;
}

// The UID the link gives something pushed: its own, or a fresh one the callback is told of.
uint32_t ClaimUID(LinkerHandle& handle, uint32_t uid, uint32_t kind)
{
    uint32_t claimed = uid;
    if (uid == 0 || handle.usedUIDs.count(uid) != 0)
    {
        claimed = FreshUID(handle);
        if (handle.context->onCollision != nullptr)
            handle.context->onCollision(kind, uid, claimed);
    }
    handle.usedUIDs.insert(claimed);
    return claimed;
}

struct SourceLocation
{
    const PackagePrototype* prototype = nullptr;
    const PackageOutput* output = nullptr;
};

SourceLocation FindSource(const LinkerHandle& handle, uint32_t uid)
{
    for (const PackagePrototype& prototype : handle.prototypes)
        for (const PackageOutput& output : prototype.outputs)
            if (output.uid == uid)
                return SourceLocation{&prototype, &output};
    return {};
}

bool IsPushedInput(const LinkerHandle& handle, uint32_t uid)
{
    for (const PackagePrototype& prototype : handle.prototypes)
        for (const PackageInput& input : prototype.inputs)
            if (input.uid == uid)
                return true;
    return false;
}

class BinaryBuilder
{
public:
    explicit BinaryBuilder(const LinkerHandle& handle) : m_Handle(handle) {}

    uint32_t AddSource(const SourceLocation& location)
    {
        const auto found = m_SourceIndex.find(location.output->uid);
        if (found != m_SourceIndex.end())
            return found->second;
        AddInputsOf(*location.prototype);
        LinkedSource source;
        source.uid = location.output->uid;
        source.generator = location.output->generator;
        std::copy(location.output->colorA, location.output->colorA + 4, source.colorA);
        std::copy(location.output->colorB, location.output->colorB + 4, source.colorB);
        source.cells = location.output->cells;
        for (const PackageInput& input : location.prototype->inputs)
        {
            const auto constant = m_Handle.constants.find(input.uid);
            const bool isConstant = constant != m_Handle.constants.end();
            const uint32_t index = isConstant ? kNoInput : m_InputIndex.at(input.uid);
            if (input.identifier == kOutputSizeIdentifier)
            {
                source.sizeInput = index;
                source.constantSize[0] = isConstant ? constant->second[0] : TruncateToInt32(input.defaultValue[0]);
                source.constantSize[1] = isConstant ? constant->second[1] : TruncateToInt32(input.defaultValue[1]);
            }
            else if (input.identifier == kRandomSeedIdentifier)
            {
                source.seedInput = index;
                source.constantSeed = isConstant ? constant->second[0] : TruncateToInt32(input.defaultValue[0]);
            }
            else if (input.identifier == kTimeIdentifier)
            {
                source.timeInput = index;
                source.constantTime = isConstant ? static_cast<float>(constant->second[0]) : input.defaultValue[0];
            }
            if (input.uid == location.output->imageInput && input.type == kInputImage && !isConstant)
                source.imageInput = index;
        }
        const uint32_t index = static_cast<uint32_t>(m_Binary.sources.size());
        m_Binary.sources.push_back(source);
        m_SourceIndex.emplace(source.uid, index);
        return index;
    }

    LinkedBinary& Binary() { return m_Binary; }

    void AddInputsOf(const PackagePrototype& prototype)
    {
        for (const PackageInput& input : prototype.inputs)
        {
            if (m_InputIndex.count(input.uid) != 0 || m_Handle.constants.count(input.uid) != 0)
                continue;
            LinkedInput linked;
            linked.uid = input.uid;
            linked.type = input.type;
            linked.identifier = input.identifier;
            std::copy(input.defaultValue, input.defaultValue + 4, linked.value);
            m_InputIndex.emplace(input.uid, static_cast<uint32_t>(m_Binary.inputs.size()));
            m_Binary.inputs.push_back(std::move(linked));
        }
    }

private:
    const LinkerHandle& m_Handle;
    LinkedBinary m_Binary;
    std::map<uint32_t, uint32_t> m_SourceIndex;
    std::map<uint32_t, uint32_t> m_InputIndex;
};
} // namespace

Result CreateLinkerContext(LinkerContext** context, uint32_t apiVersion, uint32_t target)
{
    if (context == nullptr)
        return kErrorInvalidArgument;
    *context = nullptr;
    if (ShouldFail(KitCall::CreateLinkerContext))
        return kErrorInjected;
    *context = new (std::nothrow) LinkerContext{apiVersion, target, nullptr};
    return *context != nullptr ? kOK : kErrorNoMemory;
}

Result SetLinkerCallback(LinkerContext* context, uint32_t kind, void* function)
{
    if (ShouldFail(KitCall::SetLinkerCallback))
        return kErrorInjected;
    if (context == nullptr || kind != kLinkerCallbackUIDCollision)
        return kErrorInvalidArgument;
    context->onCollision = reinterpret_cast<UIDCollisionCallback>(function);
    return kOK;
}

void ReleaseLinkerContext(LinkerContext* context)
{
    delete context;
}

Result CreateLinkerHandle(LinkerHandle** handle, LinkerContext* context)
{
    if (handle == nullptr)
        return kErrorInvalidArgument;
    *handle = nullptr;
    if (ShouldFail(KitCall::CreateLinkerHandle))
        return kErrorInjected;
    if (context == nullptr)
        return kErrorInvalidArgument;
    *handle = new (std::nothrow) LinkerHandle;
    if (*handle == nullptr)
        return kErrorNoMemory;
    (*handle)->context = context;
    return kOK;
}

void ReleaseLinkerHandle(LinkerHandle* handle)
{
    delete handle;
}

Result PushAssemblyMemory(LinkerHandle* handle, const void* package, size_t size)
{
    if (ShouldFail(KitCall::PushAssemblyMemory))
        return kErrorInjected;
    if (handle == nullptr)
        return kErrorInvalidArgument;
    Package read;
    if (!ReadPackage(package, size, read))
        return kErrorBadData;
    CountPush();
    for (PackagePrototype& prototype : read.prototypes)
    {
        std::map<uint32_t, uint32_t> inputUIDs;
        for (PackageInput& input : prototype.inputs)
        {
            const uint32_t claimed = ClaimUID(*handle, input.uid, 1);
            inputUIDs.emplace(input.uid, claimed);
            input.uid = claimed;
        }
        for (PackageOutput& output : prototype.outputs)
        {
            output.uid = ClaimUID(*handle, output.uid, 0);
            const auto image = inputUIDs.find(output.imageInput);
            output.imageInput = image != inputUIDs.end() ? image->second : 0;
        }
        handle->prototypes.push_back(std::move(prototype));
    }
    return kOK;
}

Result CreateShuffledOutput(LinkerHandle* handle, uint32_t* newUID, int32_t format, int32_t mipCount, int32_t layout,
                            const ChannelRoute routes[4], int32_t applyFloats)
{
    if (ShouldFail(KitCall::CreateShuffledOutput))
        return kErrorInjected;
    if (handle == nullptr || newUID == nullptr || routes == nullptr || layout != 2)
        return kErrorInvalidArgument;
    if (!IsSupportedOutputFormat(format))
        return kErrorUnsupported;
    if (mipCount < 0 || mipCount > 16 || (applyFloats != 0 && applyFloats != 1))
        return kErrorOutOfRange;
    ShuffledOutput output;
    for (int i = 0; i < 4; ++i)
    {
        if (FindSource(*handle, routes[i].sourceUID).output == nullptr || routes[i].sourceChannel > 3)
            return kErrorInvalidArgument;
        output.routes[i] = routes[i];
    }
    output.uid = FreshUID(*handle);
    handle->usedUIDs.insert(output.uid);
    output.format = format;
    output.mipCount = mipCount;
    output.applyFloats = applyFloats;
    handle->shuffled.push_back(output);
    *newUID = output.uid;
    return kOK;
}

Result SetConstantInput(LinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    if (ShouldFail(KitCall::SetConstantInput))
        return kErrorInjected;
    if (handle == nullptr || values == nullptr || !IsPushedInput(*handle, inputUID))
        return kErrorInvalidArgument;
    handle->constants[inputUID] = {values[0], values[1], values[2], values[3]};
    return kOK;
}

Result SelectOutputs(LinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (ShouldFail(KitCall::SelectOutputs))
        return kErrorInjected;
    if (handle == nullptr)
        return kErrorInvalidArgument;
    if (mode == kSelectUnselectAll)
    {
        handle->selected.clear();
        return kOK;
    }
    if (mode != kSelectOutput || FindSource(*handle, uid).output == nullptr)
        return kErrorInvalidArgument;
    handle->selected.insert(uid);
    return kOK;
}

Result Link(LinkerHandle* handle, const void** binary, size_t* size)
{
    if (ShouldFail(KitCall::Link))
        return kErrorInjected;
    if (handle == nullptr || binary == nullptr || size == nullptr)
        return kErrorInvalidArgument;
    BinaryBuilder builder(*handle);
    // A link with nothing selected still tells every pushed input's UID.
    if (handle->selected.empty())
        for (const PackagePrototype& prototype : handle->prototypes)
            builder.AddInputsOf(prototype);
    for (const ShuffledOutput& shuffled : handle->shuffled)
    {
        bool wanted = false;
        for (const ChannelRoute& route : shuffled.routes)
            wanted = wanted || handle->selected.count(route.sourceUID) != 0;
        if (!wanted)
            continue;
        LinkedOutput output;
        output.uid = shuffled.uid;
        output.format = shuffled.format;
        output.mipCount = shuffled.mipCount;
        output.applyFloats = shuffled.applyFloats;
        for (int i = 0; i < 4; ++i)
        {
            output.routes[i].source = builder.AddSource(FindSource(*handle, shuffled.routes[i].sourceUID));
            output.routes[i].channel = shuffled.routes[i].sourceChannel;
            output.routes[i].low = shuffled.routes[i].low;
            output.routes[i].high = shuffled.routes[i].high;
        }
        builder.Binary().outputs.push_back(output);
    }
    handle->linked = WriteLinkedBinary(builder.Binary());
    CountLink();
    *binary = handle->linked.data();
    *size = handle->linked.size();
    return kOK;
}
} // namespace proceduralkit
