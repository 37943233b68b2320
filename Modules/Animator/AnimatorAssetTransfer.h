#pragma once
// What the animator's assets share: the table of names behind the constants' IDs ("m_TOS"),
// whose strings each end on a 4-byte boundary, and references resolved only to objects of the
// class the holder expects (outside data may name anything).

#include "Modules/Animation/AnimationClip.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Objects/ObjectOfClass.h"
#include "Runtime/Objects/PPtr.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

using NameTable = std::map<uint32_t, std::string>;
using AnimationClipList = std::vector<PPtr<AnimationClip>>;

// A constant never takes much more memory than the stream bytes it is read from: a stored size
// far beyond what is left to read reserves only this many times those bytes.
constexpr uint64_t kMaxAnimatorConstantGrowth = 2;

template <class TransferFunction>
void TransferNameTable(NameTable& table, TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
    {
        table.clear();
        uint32_t count = 0;
        transfer.Transfer(count, "size");
        if (!transfer.GetCache().CanReadElements(count, 8))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t id = 0;
            std::string name;
            transfer.Transfer(id, "first");
            transfer.Transfer(name, "second");
            transfer.Align();
            // The first entry of an ID wins.
            table.emplace(id, std::move(name));
        }
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        uint32_t count = static_cast<uint32_t>(table.size());
        transfer.Transfer(count, "size");
        for (auto& [id, name] : table)
        {
            uint32_t key = id;
            transfer.Transfer(key, "first");
            transfer.Transfer(name, "second");
            transfer.Align();
        }
    }
    else if constexpr (!TransferFunction::kIsRemapping)
        transfer.Transfer(table, "m_TOS");
}

// The string of the ID, or "".
inline const std::string& FindNameInTable(const NameTable& table, uint32_t id)
{
    static const std::string empty;
    const auto found = table.find(id);
    return found != table.end() ? found->second : empty;
}

// The list with every reference to something that is not a clip made null, for the clip-binding
// builder, which takes each reference as a clip.
inline AnimationClipList OnlyAnimationClips(const AnimationClipList& clips)
{
    AnimationClipList checked(clips);
    for (PPtr<AnimationClip>& clip : checked)
        if (!clip.IsNull() && ResolveObjectOfClass(clip) == nullptr)
            clip = PPtr<AnimationClip>();
    return checked;
}
