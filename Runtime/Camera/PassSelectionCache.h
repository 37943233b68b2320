#pragma once
// What the forward and vertex-lit loops select per shader and entry, and the table they keep it in.
#include <cstddef>
#include <cstdint>

class Shader;

// What an entry draws: its subshader and its enabled pass items' words, the same for every
// entry of one shader with the same replacement subshader and lightmap state.
struct PassSelection
{
    static constexpr int kMaxPasses = 8;
    // -1: the entry draws nothing.
    int32_t subShader = -1;
    // The forward loop draws the shader's vertex-lit subshader.
    bool vertexLitFallback = false;
    // The forward loop's objects of this selection need no additive lights: a forward subshader
    // without a "FORWARDADD" pass.
    bool noAdditivePass = false;
    // More enabled passes than the words hold: the caller walks the subshader itself.
    bool overflow = false;
    // The words without and with additive lights (the vertex-lit loop uses the first only).
    uint8_t passCount[2] = {};
    uint32_t passWords[2][kMaxPasses] = {};
};

// A loop's pass selections, found once per shader, replacement subshader and lightmap state
// instead of once per object, and kept from call to call while no shader's form and none of the
// loop's options changed: each renewal under other inputs empties the table and takes a new
// epoch, and renderers remember their selection (RendererLoopMemo) under that epoch. Open
// addressing; once the table is mostly full further keys are selected every time they come,
// which costs time, never a wrong selection.
class PassSelectionCache
{
public:
    PassSelectionCache() = default;
    // A copy holds other slots: what renderers remember of the original is not for it.
    PassSelectionCache(const PassSelectionCache&) {}
    PassSelectionCache& operator=(const PassSelectionCache&)
    {
        m_Epoch = 0;
        return *this;
    }

    // Called once per loop call with what its selections are made from; returns the epoch the
    // call's renderers remember their selections under.
    uint64_t Renew(uint64_t formGeneration, uint32_t enabledOptions, bool rgbm)
    {
        if (m_Epoch != 0 && !m_Full && formGeneration == m_FormGeneration && enabledOptions == m_EnabledOptions &&
            rgbm == m_RGBM)
            return m_Epoch;
        for (Slot& slot : m_Slots)
            slot.shader = nullptr;
        m_Used = 0;
        m_Full = false;
        m_FormGeneration = formGeneration;
        m_EnabledOptions = enabledOptions;
        m_RGBM = rgbm;
        m_Epoch = NextEpoch();
        return m_Epoch;
    }

    // The selection for the key; select(selection) fills it when it is not cached. Null when
    // the table is full (the caller selects into a record of its own).
    template <class Select>
    PassSelection* Find(const Shader* shader, int32_t entrySubShader, bool lightmapped, Select&& select)
    {
        const uint64_t bits = reinterpret_cast<uintptr_t>(shader) ^ static_cast<uint64_t>(lightmapped) ^
                              static_cast<uint64_t>(static_cast<uint32_t>(entrySubShader)) << 1;
        size_t index = static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 58);
        for (;; index = (index + 1) % kSlotCount)
        {
            Slot& slot = m_Slots[index];
            if (slot.shader == shader && slot.entrySubShader == entrySubShader && slot.lightmapped == lightmapped)
                return &slot.selection;
            if (slot.shader != nullptr)
                continue;
            if (m_Used == kMaxUsed)
                break;
            ++m_Used;
            slot.shader = shader;
            slot.entrySubShader = entrySubShader;
            slot.lightmapped = lightmapped;
            slot.selection = PassSelection();
            select(slot.selection);
            return &slot.selection;
        }
        m_Full = true;
        return nullptr;
    }

private:
    // Unique over the process, never 0: a renderer's memo of another cache, or of this one
    // before a renewal, never matches.
    static uint64_t NextEpoch();

    static constexpr size_t kSlotCount = 64;
    static constexpr size_t kMaxUsed = kSlotCount * 3 / 4;
    static_assert(kSlotCount == size_t{1} << (64 - 58));
    struct Slot
    {
        const Shader* shader = nullptr;
        int32_t entrySubShader = 0;
        bool lightmapped = false;
        PassSelection selection;
    };
    Slot m_Slots[kSlotCount];
    size_t m_Used = 0;
    bool m_Full = false;
    uint64_t m_Epoch = 0;
    uint64_t m_FormGeneration = 0;
    uint32_t m_EnabledOptions = 0;
    bool m_RGBM = false;
};
