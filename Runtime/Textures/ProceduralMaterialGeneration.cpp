#include "Kits/ProceduralTextures/KitPackage.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <vector>

namespace
{
void ReportGenerationError(const char* message, int32_t instanceID)
{
    ReportLogMessage(message, 0, __FILE__, __LINE__, kLogModeError, instanceID);
}

bool IsSizeOrSeed(const SubstanceInput& input)
{
    return input.name == "$outputsize" || input.name == "$randomseed";
}
} // namespace

bool ProceduralMaterial::Generate(SubstanceRequest& request)
{
    if (HasFlag(kFlagBroken))
        return true;
    SubstanceSystem* system = GetSubstanceSystem();
    proceduralkit::Handle* handle = GetSubstanceHandle();
    if (system == nullptr || handle == nullptr)
        return false;
    std::set<uint32_t> readFromCache;
    if (ReadCachedTextures(readFromCache))
    {
        for (SubstanceInput& input : m_Inputs)
            input.flags &= ~SubstanceInput::kPushValue;
        return true;
    }
    system->ApplyCurrentMaterialBudget();
    bool changed = false;
    std::set<uint32_t> toCompute;
    ApplyInputs(changed, false, toCompute);
    if (HasFlag(kFlagGenerateAll))
        for (const ProceduralTexture* texture : m_Outputs)
            if (texture != nullptr)
                toCompute.insert(texture->GetPackageUID());
    ApplyOutputs(changed, false, toCompute, readFromCache);
    ApplyInputs(changed, true, toCompute);
    ApplyOutputs(changed, true, toCompute, readFromCache);
    if (HasFlag(kFlagForceGenerate) || changed)
    {
        if (proceduralkit::StartComputation(handle, 0) != proceduralkit::kOK)
            ReportGenerationError("Failed to start substance computation", GetInstanceID());
        proceduralkit::CloseBatch(handle);
        WriteCachedTextures(request, readFromCache);
        return true;
    }
    proceduralkit::CloseBatch(handle);
    return false;
}

void ProceduralMaterial::ApplyInputs(bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute)
{
    proceduralkit::Handle* handle = GetSubstanceHandle();
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        const bool isImage = input.internalType == proceduralkit::kInputImage;
        const size_t thisImage = imageIndex;
        imageIndex += isImage ? 1 : 0;
        if (HasFlag(kFlagConstantSizeAndSeed) && IsSizeOrSeed(input))
            continue;
        if (hintPass)
        {
            if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kAlwaysHint)) != 0)
            {
                if ((input.flags & SubstanceInput::kNeverHint) == 0 &&
                    proceduralkit::SetInput(handle, proceduralkit::kSetInputHint, input.internalIndex, input.internalType,
                                            nullptr) != proceduralkit::kOK)
                    ReportGenerationError("Failed to apply substance input as hint", GetInstanceID());
                changed = true;
                input.flags &= ~SubstanceInput::kChanged;
            }
            if ((input.flags & SubstanceInput::kPushValue) != 0)
            {
                changed = true;
                input.flags &= ~SubstanceInput::kPushValue;
            }
            continue;
        }
        if ((input.flags & (SubstanceInput::kChanged | SubstanceInput::kPushValue)) == 0)
            continue;
        proceduralkit::Result result = proceduralkit::kOK;
        bool attempted = true;
        switch (input.internalType)
        {
            case proceduralkit::kInputFloat:
            case proceduralkit::kInputFloat2:
            case proceduralkit::kInputFloat3:
            case proceduralkit::kInputFloat4:
                result = proceduralkit::SetInput(handle, 0, input.internalIndex, input.internalType, input.value.scalar);
                break;
            case proceduralkit::kInputInteger:
            case proceduralkit::kInputInteger2:
            case proceduralkit::kInputInteger3:
            case proceduralkit::kInputInteger4:
            {
                int32_t integers[4];
                for (int c = 0; c < 4; ++c)
                    integers[c] = proceduralkit::TruncateToInt32(input.value.scalar[c]);
                result = proceduralkit::SetInput(handle, 0, input.internalIndex, input.internalType, integers);
                break;
            }
            case proceduralkit::kInputImage:
                if (thisImage >= m_InputImages.size())
                {
                    ReportGenerationError("failed to apply substance input image", GetInstanceID());
                    attempted = false;
                }
                else
                    result = proceduralkit::SetInput(handle, 0, input.internalIndex, input.internalType,
                                                     &m_InputImages[thisImage].description);
                break;
            default:
                ReportGenerationError("unsupported substance input type", GetInstanceID());
                attempted = false;
                break;
        }
        if (attempted && result != proceduralkit::kOK)
            ReportGenerationError("Failed to apply substance input", GetInstanceID());
        outputsToCompute.insert(input.alteredTexturesUID.begin(), input.alteredTexturesUID.end());
    }
}

void ProceduralMaterial::ApplyOutputs(bool& changed, bool hintPass, std::set<uint32_t>& outputsToCompute,
                                      const std::set<uint32_t>& outputsReadFromCache)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (!hintPass)
        for (const ProceduralTexture* texture : m_Outputs)
            if (texture != nullptr && !texture->HasUploadedImage())
            {
                outputsToCompute.insert(texture->GetPackageUID());
                changed = true;
            }
    system->ClearOutputMap();
    std::vector<uint32_t> linked;
    for (ProceduralTexture* texture : m_Outputs)
        if (texture != nullptr && outputsToCompute.count(texture->GetPackageUID()) != 0 &&
            outputsReadFromCache.count(texture->GetPackageUID()) == 0)
        {
            system->MapOutput(texture->GetLinkedUID(), texture);
            linked.push_back(texture->GetLinkedUID());
        }
    if (linked.empty())
    {
        outputsToCompute.clear();
        changed = false;
        return;
    }
    if (proceduralkit::PushOutputs(GetSubstanceHandle(),
                                   hintPass ? proceduralkit::kPushOutputsHint : proceduralkit::kPushOutputsUIDs,
                                   linked.data(), static_cast<uint32_t>(linked.size())) != proceduralkit::kOK)
        ReportGenerationError("Failed to apply substance texture outputs", GetInstanceID());
}
