#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

// One value of a procedural input: up to four floats, or a texture.
struct SubstanceValue
{
    float scalar[4] = {};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
        transfer.Align();
    }
};

// One input of a procedural package as a material sees it: its identifier, display texts,
// value and limits, the kit's type, index and UID, and the outputs it changes.
struct SubstanceInput
{
    // Input flag bits.
    static constexpr uint32_t kNeverHint = 0x1;
    static constexpr uint32_t kChanged = 0x2;
    static constexpr uint32_t kAlwaysHint = 0x4;
    static constexpr uint32_t kPushValue = 0x8;
    static constexpr uint32_t kClamp = 0x10;

    std::string name;
    std::string label;
    std::string group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    // Not serialized: the UID under which the current link knows the input.
    uint32_t runtimeUID = 0;
    std::vector<std::string> componentLabels;
    float minimum = -FLT_MAX;
    float maximum = FLT_MAX;
    float step = 0.0f;
    uint32_t flags = kPushValue;
    // Package UIDs of the outputs this input changes, ascending and unique.
    std::vector<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;

    void AddAlteredTexture(uint32_t uid)
    {
        const auto at = std::lower_bound(alteredTexturesUID.begin(), alteredTexturesUID.end(), uid);
        if (at == alteredTexturesUID.end() || *at != uid)
            alteredTexturesUID.insert(at, uid);
    }
    bool AltersTexture(uint32_t uid) const
    {
        return std::binary_search(alteredTexturesUID.begin(), alteredTexturesUID.end(), uid);
    }

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Align();
        transfer.Transfer(label, "label");
        transfer.Align();
        transfer.Transfer(group, "group");
        transfer.Align();
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.Transfer(internalIndex, "internalIndex");
        transfer.Transfer(internalIdentifier, "internalIdentifier");
        transfer.Transfer(componentLabels, "componentLabels");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.Transfer(flags, "flags");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
        if constexpr (TransferFunction::kIsReading)
        {
            // Stored in ascending order; a damaged file may not be.
            std::sort(alteredTexturesUID.begin(), alteredTexturesUID.end());
            alteredTexturesUID.erase(std::unique(alteredTexturesUID.begin(), alteredTexturesUID.end()),
                                     alteredTexturesUID.end());
            flags = (flags | kPushValue) & ~kAlwaysHint;
        }
    }
};
