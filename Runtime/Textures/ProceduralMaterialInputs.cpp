#include "Kits/ProceduralTextures/KitPackage.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/PackSubstances.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <algorithm>
#include <cstring>

namespace
{
// Held by every change of an input value, on whichever thread it happens.
RecursiveMutex& GetProceduralInputLock()
{
    static RecursiveMutex lock;
    return lock;
}

void ReportInputError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

bool IsIntegerKitType(int32_t type)
{
    return type == proceduralkit::kInputInteger || type == proceduralkit::kInputInteger2 ||
           type == proceduralkit::kInputInteger3 || type == proceduralkit::kInputInteger4;
}

struct StagingFormat
{
    int32_t kitCode;
    int32_t textureFormat;
    int wideChannels; // 0: the kit takes the staging image itself
};

constexpr StagingFormat kStagingFormats[] = {
    {0, kTexFormatRGBA32, 0}, {1, kTexFormatDXT1, 0},   {8, kTexFormatRGB24, 0},  {9, kTexFormatDXT3, 0},
    {12, kTexFormatAlpha8, 0}, {16, kTexFormatRGBA32, 4}, {17, kTexFormatDXT5, 0}, {24, kTexFormatRGB24, 3},
};

// The largest side the kit may ask an image input in.
constexpr int32_t kMaxInputSide = 8192;
constexpr size_t kWideAlignment = 16;
} // namespace

void SubstanceBlockFree::operator()(void* block) const
{
    if (block != nullptr)
        MemoryFree(block, kMemSubstance);
}

void ProceduralMaterial::SetInputImageSource(size_t imageIndex, Texture2D* texture)
{
    if (imageIndex < m_InputImages.size())
        m_InputImages[imageIndex].source = texture;
}

void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& given)
{
    RecursiveMutexAutoLock hold(GetProceduralInputLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = given;
    const int components = proceduralkit::InputComponentCount(input->internalType);
    const bool integer = IsIntegerKitType(input->internalType);
    if (input->type == 7 && !input->enumValues.empty())
    {
        const int32_t chosen = proceduralkit::TruncateToInt32(value.scalar[0]);
        const bool listed = std::any_of(input->enumValues.begin(), input->enumValues.end(),
                                        [&](const SubstanceEnumItem& item) { return item.value == chosen; });
        if (!listed)
            value.scalar[0] = static_cast<float>(input->enumValues.front().value);
    }
    else
        for (int c = 0; c < components; ++c)
        {
            float& component = value.scalar[c];
            if ((input->flags & SubstanceInput::kClamp) != 0 && integer)
            {
                const int32_t rounded = proceduralkit::TruncateToInt32(component + 0.5f);
                const int32_t low = proceduralkit::TruncateToInt32(input->minimum);
                const int32_t high = proceduralkit::TruncateToInt32(input->maximum);
                component = static_cast<float>(rounded < low ? low : std::min(rounded, high));
            }
            else if ((input->flags & SubstanceInput::kClamp) != 0)
                component = component < input->minimum ? input->minimum
                                                       : (component > input->maximum ? input->maximum : component);
            else if (integer)
                component = static_cast<float>(proceduralkit::TruncateToInt32(component + 0.5f));
        }

    bool changed = false;
    if (input->type == 8)
    {
        input->value.texture = value.texture;
        // The kit keeps no copy of the pixels: the same texture may have new ones.
        changed = true;
        if (input->internalType == proceduralkit::kInputImage)
        {
            size_t imageIndex = 0;
            for (const SubstanceInput& other : m_Inputs)
            {
                if (&other == input)
                    break;
                imageIndex += other.internalType == proceduralkit::kInputImage ? 1 : 0;
            }
            Object* texture = ResolveInstanceIDThreadSafe(value.texture.GetInstanceID());
            SetInputImageSource(imageIndex, texture != nullptr && IsDerivedFromChecked(texture->GetClassID(), Texture2D::kClassID)
                                                ? static_cast<Texture2D*>(texture)
                                                : nullptr);
        }
    }
    else if (components > 0 && std::memcmp(input->value.scalar, value.scalar, sizeof(float) * components) != 0)
    {
        std::memcpy(input->value.scalar, value.scalar, sizeof(float) * components);
        changed = true;
    }
    if (changed)
    {
        input->flags |= SubstanceInput::kChanged;
        if (m_LoadingBehavior == 4 || m_LoadingBehavior == 5)
            m_Flags |= kFlagCacheStale;
    }
    if ((m_Flags & kFlagConstantSizeAndSeed) != 0 && (name == "$outputsize" || name == "$randomseed"))
    {
        // Both were fixed into the linked binary; a new value needs a binary where they are inputs.
        m_Flags &= ~kFlagConstantSizeAndSeed;
        ReleaseLinkedSubstance();
        PackSubstances({this});
    }
}

void ProceduralMaterial::QueueInputValue(const std::string& name, const SubstanceValue& value)
{
    RecursiveMutexAutoLock hold(GetProceduralInputLock());
    SubstanceSystem* system = GetSubstanceSystem();
    if (FindInput(name) == nullptr || system == nullptr)
        return;
    SubstanceValue floats;
    std::copy(value.scalar, value.scalar + 4, floats.scalar);
    system->QueueInputValue(*this, name, floats);
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate < 1)
        return;
    if (m_LastTime > time || m_LastTime + static_cast<float>(m_AnimationUpdateRate) / 1000.0f < time)
    {
        m_LastTime = time;
        SubstanceValue value;
        value.scalar[0] = time;
        QueueInputValue("$time", value);
        RebuildTextures();
    }
}

void ProceduralMaterial::ApplyTextureInput(uint32_t inputIndex, proceduralkit::InputImageDescription& requested)
{
    size_t imageIndex = 0;
    const SubstanceInput* found = nullptr;
    for (const SubstanceInput& input : m_Inputs)
    {
        if (input.internalIndex == inputIndex)
        {
            found = &input;
            break;
        }
        imageIndex += input.internalType == proceduralkit::kInputImage ? 1 : 0;
    }
    // A size the kit cannot mean would make the staging image huge or empty.
    if (found == nullptr || imageIndex >= m_InputImages.size() || requested.requestedWidth < 1 ||
        requested.requestedHeight < 1 || requested.requestedWidth > kMaxInputSide ||
        requested.requestedHeight > kMaxInputSide)
    {
        ReportInputError("Failed to push Substance texture input", GetInstanceID());
        return;
    }
    const auto format = std::find_if(std::begin(kStagingFormats), std::end(kStagingFormats),
                                     [&](const StagingFormat& entry) { return entry.kitCode == requested.requestedFormat; });
    if (format == std::end(kStagingFormats))
    {
        ReportInputError("Failed to push Substance texture input : unsupported format", GetInstanceID());
        return;
    }
    ProceduralInputImage& image = m_InputImages[imageIndex];
    proceduralkit::InputImageDescription& stored = image.description;
    const int width = requested.requestedWidth, height = requested.requestedHeight;
    const bool sameShape = stored.width == width && stored.height == height &&
                           stored.pixelFormat == requested.requestedFormat && image.staging != nullptr;
    if (!sameShape)
    {
        stored = requested;
        stored.width = static_cast<uint16_t>(width);
        stored.height = static_cast<uint16_t>(height);
        stored.mipCount = requested.requestedMipCount;
        stored.pixelFormat = requested.requestedFormat;
        stored.channelOrder = 0;
        if (image.staging == nullptr)
            image.staging = std::make_unique<ImageBuffer>();
        image.staging->Reallocate(width, height, format->textureFormat, false);
        image.wide.reset();
        if (format->wideChannels != 0)
        {
            const size_t bytes = static_cast<size_t>(width) * height * 2 * format->wideChannels;
            image.wide.reset(static_cast<uint16_t*>(
                MemoryAllocate(bytes, kWideAlignment, kMemSubstance, 0, __FILE__, __LINE__)));
            if (image.wide == nullptr)
            {
                ReportInputError("Could not allocate memory for textureInput.buffer (ApplyTextureInput)", 0);
                return;
            }
        }
        stored.buffer = image.wide != nullptr ? static_cast<const void*>(image.wide.get()) : image.staging->GetPixels();
    }
    const ImageView view = image.staging->GetView();
    if (image.source == nullptr)
        ClearImage(view, ColorRGBA(0, 0, 0, 0), kClearAll);
    else
    {
        ImageView target = view;
        if (image.source->ExtractImage(target))
            FlipImageY(view);
        else
        {
            ReportInputError("Incorrect ProceduralMaterial input", GetInstanceID());
            ReportInputError(image.source->HasPixelData()
                            ? "ProceduralMaterial: Texture input is compressed in undecompressable format, you should "
                              "switch it to RAW, then reimport the material"
                            : "ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport",
                        image.source->GetInstanceID());
            ClearImage(view, ColorRGBA(255, 0, 0, 255), kClearAll);
        }
    }
    if (format->wideChannels != 0 && image.wide != nullptr && view.HasPixels())
    {
        const size_t values = static_cast<size_t>(width) * format->wideChannels;
        for (int y = 0; y < height; ++y)
        {
            const uint8_t* row = view.GetPixels() + static_cast<size_t>(y) * view.GetRowBytes();
            uint16_t* wideRow = image.wide.get() + static_cast<size_t>(y) * values;
            for (size_t i = 0; i < values; ++i)
                wideRow[i] = static_cast<uint16_t>(row[i] * 257);
        }
    }
    requested = stored;
}

void ProceduralMaterial::FreeInputImages()
{
    for (ProceduralInputImage& image : m_InputImages)
        image.staging.reset();
}
