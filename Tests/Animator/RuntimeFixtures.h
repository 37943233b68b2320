#pragma once
// What the animator's evaluations need beside a built constant: the controller's clips with
// their lengths, and parameter values set by name.
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/BlendTree.h"
#include "Tools/KinetraBuilder/ControllerBuilder.h"

#include <memory>
#include <string_view>
#include <vector>

namespace kinetra::fixtures
{
// Clip i lasts lengths[i] seconds (from start time 0.5, so start times count).
class ClipListFixture
{
public:
    explicit ClipListFixture(const std::vector<float>& lengths)
        : m_Constants(lengths.size()), m_Clips(std::make_unique<AnimationSetClip[]>(lengths.size())),
          m_Count(static_cast<uint32_t>(lengths.size()))
    {
        for (size_t i = 0; i < lengths.size(); ++i)
        {
            m_Constants[i].m_StartTime = 0.5f;
            m_Constants[i].m_StopTime = 0.5f + lengths[i];
            m_Clips[i].m_Clip.Set(&m_Constants[i]);
            m_Clips[i].m_ClipIndex = static_cast<int32_t>(i);
        }
    }
    ClipList List() const { return {m_Clips.get(), m_Count}; }

private:
    std::vector<ClipMuscleConstant> m_Constants;
    std::unique_ptr<AnimationSetClip[]> m_Clips;
    uint32_t m_Count;
};

// The controller's parameters at their defaults, set by name.
class ParameterValues
{
public:
    ParameterValues(const ControllerConstant& controller, memory::Allocator& allocator)
        : m_Definitions(controller.m_Values.Get()), m_Values(CreateValueArray(*m_Definitions, allocator))
    {
        if (const ValueArray* defaults = controller.m_DefaultValues.Get())
            ValueArrayCopy(*defaults, *m_Values);
    }
    void SetFloat(std::string_view name, float value) { m_Values->m_FloatValues[Index(name)] = value; }
    void SetInt(std::string_view name, int32_t value) { m_Values->m_IntValues[Index(name)] = value; }
    void SetBool(std::string_view name, bool value) { m_Values->m_BoolValues[Index(name)] = value ? 1 : 0; }
    bool GetBool(std::string_view name) const { return m_Values->m_BoolValues[Index(name)] != 0; }
    uint32_t Index(std::string_view name) const
    {
        return m_Definitions->m_ValueArray[FindValueIndex(m_Definitions, builder::NameID(name))].m_Index;
    }
    const ValueArrayConstant* Definitions() const { return m_Definitions; }
    ValueArray* Values() const { return m_Values; }

private:
    const ValueArrayConstant* m_Definitions;
    ValueArray* m_Values;
};

inline builder::BlendNodeDescription Leaf(std::string_view clip, float duration = 1.0f)
{
    builder::BlendNodeDescription leaf;
    leaf.clipID = builder::NameID(clip);
    leaf.duration = duration;
    return leaf;
}

// A root node of the type over the leaves that follow it, then those leaves.
inline builder::BlendTreeDescription TreeOverLeaves(uint32_t type, std::string_view x, std::string_view y,
                                                    const std::vector<float>& thresholds,
                                                    const std::vector<float2>& positions,
                                                    const std::vector<std::string_view>& clips)
{
    builder::BlendNodeDescription root;
    root.type = type;
    root.parameterID = builder::NameID(x);
    root.parameterYID = y.empty() ? kNoIndex : builder::NameID(y);
    root.thresholds = thresholds;
    root.positions = positions;
    builder::BlendTreeDescription tree;
    tree.nodes.push_back(root);
    for (size_t i = 0; i < clips.size(); ++i)
    {
        tree.nodes[0].children.push_back(static_cast<uint32_t>(i + 1));
        tree.nodes.push_back(Leaf(clips[i]));
    }
    return tree;
}
} // namespace kinetra::fixtures
