#include "Tools/ContentBuilder/ClipSources.h"

#include "Modules/Animation/AnimationClip.h"
#include "Modules/Animation/AnimationPathHash.h"
#include "Runtime/Objects/AnimationBinding.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/ContentBuilder/BuiltObjectDeleter.h"
#include "Tools/ContentBuilder/ValueWords.h"
#include "Tools/KinetraBuilder/ClipBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace Content
{
namespace
{
// Samples a second of the curves that change: enough that a key lands within a frame of a game
// running at 60 frames a second.
constexpr float kSampleRate = 60.0f;
// A clip of constant curves alone still lasts a while, so that exit times mean something.
constexpr float kConstantClipLength = 1.0f;
// The constant's reading reserves this much, plus its samples.
constexpr uint32_t kMuscleClipBaseSize = 4096;

struct Key
{
    float time = 0.0f;
    float value = 0.0f;
};

struct Curve
{
    GenericBinding binding;
    std::vector<Key> keys;
    int32_t line = 0;
    // A transform's position or scale is one binding of three curves, x, y and z: the animator
    // reads them together. An axis no line names stays at its rest value.
    std::vector<std::vector<Key>> axes;
    uint8_t namedAxes = 0;
};

// The animator's transform attributes; any other attribute of a transform gives no value.
constexpr uint32_t kTransformPosition = 1;
constexpr uint32_t kTransformScale = 3;

// The attribute and axis of a transform's "m_LocalPosition.y" or "m_LocalScale.x"; false for
// any other field.
bool TransformAxis(int32_t classID, const std::string& field, uint32_t& attribute, size_t& axis)
{
    if (classID != Transform::kClassID || field.size() < 2 || field[field.size() - 2] != '.')
        return false;
    const std::string_view vector(field.data(), field.size() - 2);
    const char letter = field.back();
    if (letter < 'x' || letter > 'z')
        return false;
    axis = static_cast<size_t>(letter - 'x');
    attribute = vector == "m_LocalPosition" ? kTransformPosition : vector == "m_LocalScale" ? kTransformScale : 0;
    return attribute != 0;
}

// Whether the class's stored fields hold a float at the dotted path.
bool HasFloatField(int32_t classID, const std::string& path)
{
    const ClassRecord* record = ClassRegistry::FindClass(classID);
    if (record == nullptr || record->factory == nullptr)
        return false;
    std::unique_ptr<Object, BuiltObjectDeleter> object(record->factory(kMemBaseObject, ObjectCreationMode::Default));
    object->Reset();
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    const TypeTree* node = &tree;
    for (size_t start = 0; node != nullptr && start <= path.size();)
    {
        const size_t end = std::min(path.find('.', start), path.size());
        const std::string name = path.substr(start, end - start);
        const TypeTree* found = nullptr;
        for (const TypeTree& child : node->m_Children)
            if (std::string_view(child.m_Name.data(), child.m_Name.size()) == name)
                found = &child;
        node = found;
        start = end + 1;
    }
    return node != nullptr && node->m_Type == "float";
}

// The custom binding type that serves the field of the class, filling the binding's attribute;
// 0 when none does.
uint8_t CustomBindingType(int32_t classID, const std::string& field, bool reference, GenericBinding& binding)
{
    for (int32_t type = 1; type < kCustomBindingTypeCount; ++type)
    {
        IAnimationBinding* custom = GetCustomAnimationBinding(type);
        const int32_t served = GetCustomAnimationBindingClassID(type);
        if (custom != nullptr && served > 0 && IsDerivedFrom(classID, served) &&
            custom->ParseAttribute(field, reference, binding))
            return static_cast<uint8_t>(type);
    }
    return 0;
}

class ClipReader
{
public:
    ClipReader(std::string& problem, int32_t& line) : m_Problem(problem), m_Line(line) {}

    bool Read(AnimationClip& clip, const SceneAsset& entry, const AssetFinder& find)
    {
        for (const SceneStatement& statement : entry.statements)
        {
            m_Line = statement.line;
            const std::vector<std::string>& words = statement.words;
            if (words[0] == "curve")
            {
                if (!ReadCurve(words, find))
                    return false;
            }
            else if (words[0] == "duration")
            {
                if (words.size() != 2 || !ParseFloatWord(words[1], m_Duration) || !std::isfinite(m_Duration) ||
                    m_Duration <= 0.0f)
                    return Refuse("\"duration\" takes a length in seconds above 0");
            }
            else if (words[0] == "looping")
            {
                if (words.size() != 2 || !ParseBoolWord(words[1], m_Looping))
                    return Refuse("\"looping\" takes true or false");
            }
            else
                return Refuse("\"" + words[0] + "\" is no line of an AnimationClip");
        }
        m_Line = entry.line;
        if (m_Curves.empty())
            return Refuse("an AnimationClip of lines needs a curve");
        KeepPartialVectorsApart();
        Compile(clip);
        return clip.GetHeldMuscleClip() != nullptr || Refuse("the clip's constant could not be built");
    }

private:
    bool Refuse(const std::string& problem)
    {
        m_Problem = problem;
        return false;
    }

    bool ReadCurve(const std::vector<std::string>& words, const AssetFinder& find)
    {
        if (words.size() < 4)
            return Refuse("\"curve\" takes a component class, a field and its keys");
        const std::string& className = words[1];
        const std::string& field = words[2];
        const int32_t classID = ClassRegistry::FindClassIDByName(className);
        if (classID <= 0 || !IsDerivedFrom(classID, Component::kClassID))
            return Refuse("curve class \"" + className + "\" is no component class");
        size_t first = 3;
        std::string objectPath;
        if (words[3] == "on")
        {
            if (words.size() < 6)
                return Refuse("\"curve ... on\" takes an object path and then the keys");
            objectPath = words[4];
            first = 5;
        }
        Curve curve;
        curve.line = m_Line;
        curve.binding.path = ComputeCrc32(objectPath);
        curve.binding.classID = static_cast<uint16_t>(classID);
        // A curve of numbers animates a float; any other value is a reference by resource path.
        bool numbers = true;
        std::vector<std::pair<float, std::string>> keys;
        for (size_t i = first; i < words.size(); ++i)
        {
            const std::string& key = words[i];
            const size_t blank = key.find(' ');
            float time = 0.0f;
            if (blank == std::string::npos || !ParseFloatWord(key.substr(0, blank), time) || !std::isfinite(time) ||
                time < 0.0f)
                return Refuse("curve key \"" + key + "\" is not \"<time> <value>\" with a time of 0 or more");
            if (!keys.empty() && time <= keys.back().first)
                return Refuse("curve key \"" + key + "\" does not come after the key before it");
            const size_t value = key.find_first_not_of(' ', blank);
            if (value == std::string::npos)
                return Refuse("curve key \"" + key + "\" has no value after its time");
            keys.emplace_back(time, key.substr(value));
            float number = 0.0f;
            numbers = numbers && ParseFloatWord(keys.back().second, number) && std::isfinite(number);
        }
        uint32_t transformAttribute = 0;
        size_t axis = 0;
        if (numbers && TransformAxis(classID, field, transformAttribute, axis))
            return AddTransformAxis(curve, transformAttribute, axis, keys);
        if (numbers)
        {
            if (!HasFloatField(classID, field))
            {
                curve.binding.customType = CustomBindingType(classID, field, false, curve.binding);
                if (curve.binding.customType == 0)
                    return Refuse(className + " has no float field \"" + field + "\" a curve can animate");
            }
            else
                curve.binding.attribute = ComputeCrc32(field);
            for (const auto& [time, value] : keys)
            {
                float number = 0.0f;
                ParseFloatWord(value, number);
                curve.keys.push_back({time, number});
            }
        }
        else
        {
            curve.binding.isPPtrCurve = 1;
            curve.binding.customType = CustomBindingType(classID, field, true, curve.binding);
            if (curve.binding.customType == 0)
                return Refuse("no binding switches the reference \"" + field + "\" of " + className);
            for (const auto& [time, value] : keys)
            {
                Object* target = find(value);
                if (target == nullptr)
                    return Refuse("curve key names no asset \"" + value + "\"");
                curve.keys.push_back({time, static_cast<float>(ReferenceIndex(*target))});
            }
        }
        m_Curves.push_back(std::move(curve));
        return true;
    }

    // Joins the axis to its transform's curve of the same path and attribute, made at the first.
    bool AddTransformAxis(Curve& curve, uint32_t attribute, size_t axis, const std::vector<std::pair<float, std::string>>& keys)
    {
        curve.binding.attribute = attribute;
        auto same = std::find_if(m_Curves.begin(), m_Curves.end(), [&](const Curve& other) {
            return !other.axes.empty() && other.binding.path == curve.binding.path && other.binding.attribute == attribute;
        });
        if (same == m_Curves.end())
        {
            const float rest = attribute == kTransformScale ? 1.0f : 0.0f;
            curve.axes.assign(3, std::vector<Key>{{0.0f, rest}});
            m_Curves.push_back(std::move(curve));
            same = m_Curves.end() - 1;
        }
        same->namedAxes |= static_cast<uint8_t>(1u << axis);
        std::vector<Key>& target = same->axes[axis];
        target.clear();
        for (const auto& [time, value] : keys)
        {
            float number = 0.0f;
            ParseFloatWord(value, number);
            target.push_back({time, number});
        }
        // The curve's own keys say when it ends and whether it changes: those of its longest axis.
        same->keys = *std::max_element(same->axes.begin(), same->axes.end(),
                                       [](const std::vector<Key>& a, const std::vector<Key>& b) { return a.size() < b.size(); });
        return true;
    }

    // A position or scale whose lines name only some of its axes cannot hold the others at the
    // object's own rest values, which the clip does not know: its axes stay field curves, as the
    // world's landmark and bird clips have been played so far.
    void KeepPartialVectorsApart()
    {
        std::vector<Curve> kept;
        for (Curve& curve : m_Curves)
        {
            if (curve.axes.empty() || curve.namedAxes == 0b111)
            {
                kept.push_back(std::move(curve));
                continue;
            }
            const std::string vector = curve.binding.attribute == kTransformScale ? "m_LocalScale." : "m_LocalPosition.";
            for (size_t axis = 0; axis < curve.axes.size(); ++axis)
            {
                if ((curve.namedAxes & (1u << axis)) == 0)
                    continue;
                Curve single;
                single.binding = curve.binding;
                single.binding.attribute = ComputeCrc32(vector + static_cast<char>('x' + axis));
                single.keys = curve.axes[axis];
                single.line = curve.line;
                kept.push_back(std::move(single));
            }
        }
        m_Curves = std::move(kept);
    }

    // The object's place in the clip's reference table, added the first time a key names it.
    size_t ReferenceIndex(Object& target)
    {
        const auto found = std::find(m_References.begin(), m_References.end(), target.GetInstanceID());
        if (found != m_References.end())
            return static_cast<size_t>(found - m_References.begin());
        m_References.push_back(target.GetInstanceID());
        return m_References.size() - 1;
    }

    // The value at the time: references hold their key, numbers move linearly between keys.
    static float Sample(const Curve& curve, float time) { return Sample(curve.keys, curve.binding.isPPtrCurve != 0, time); }

    static float Sample(const std::vector<Key>& keys, bool reference, float time)
    {
        size_t next = 0;
        while (next < keys.size() && keys[next].time <= time)
            ++next;
        if (next == 0)
            return keys.front().value;
        if (next == keys.size() || reference)
            return keys[next - 1].value;
        const Key& a = keys[next - 1];
        const Key& b = keys[next];
        return a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time);
    }

    // Curves that change are sampled densely, the others are constants: in that order the
    // builder numbers them, and so the bindings follow.
    void Compile(AnimationClip& clip)
    {
        float lastKey = 0.0f;
        for (const Curve& curve : m_Curves)
            for (const std::vector<Key>& axis : curve.axes)
                lastKey = std::max(lastKey, axis.back().time);
        for (const Curve& curve : m_Curves)
            lastKey = std::max(lastKey, curve.keys.back().time);
        const float length = m_Duration > 0.0f ? m_Duration : lastKey > 0.0f ? lastKey : kConstantClipLength;
        kinetra::builder::ClipDescription description;
        description.stopTime = length;
        description.loopTime = m_Looping;
        description.denseSampleRate = kSampleRate;
        const int32_t frames = static_cast<int32_t>(std::ceil(length * kSampleRate)) + 1;
        AnimationClipBindingConstant& bindings = clip.GetBindingConstant();
        bindings.Clear();
        for (bool dense : {true, false})
            for (const Curve& curve : m_Curves)
            {
                const bool changes = curve.axes.empty() ? curve.keys.size() > 1
                                                        : std::any_of(curve.axes.begin(), curve.axes.end(),
                                                                      [](const std::vector<Key>& axis) { return axis.size() > 1; });
                if (changes != dense)
                    continue;
                if (!curve.axes.empty())
                {
                    for (const std::vector<Key>& axis : curve.axes)
                    {
                        if (!dense)
                        {
                            description.constantCurves.push_back(axis.front().value);
                            continue;
                        }
                        std::vector<float> samples;
                        for (int32_t frame = 0; frame < frames; ++frame)
                            samples.push_back(Sample(axis, false, static_cast<float>(frame) / kSampleRate));
                        description.denseCurves.push_back(std::move(samples));
                    }
                }
                else if (dense)
                {
                    std::vector<float> samples;
                    for (int32_t frame = 0; frame < frames; ++frame)
                        samples.push_back(Sample(curve, static_cast<float>(frame) / kSampleRate));
                    description.denseCurves.push_back(std::move(samples));
                }
                else
                    description.constantCurves.push_back(curve.keys.front().value);
                bindings.genericBindings.push_back(curve.binding);
            }
        for (int32_t instanceID : m_References)
            bindings.pptrCurveMapping.push_back(PPtr<Object>(instanceID));
        const size_t values = description.denseCurves.size() * static_cast<size_t>(frames) + description.constantCurves.size();
        clip.SetAnimationType(AnimationClip::kGeneric);
        clip.SetSampleRate(kSampleRate);
        clip.SetMuscleClip(kinetra::builder::BuildClipMuscleConstant(description, clip.GetAllocator()),
                           kMuscleClipBaseSize + static_cast<uint32_t>(values * 2 * sizeof(float)));
    }

    std::string& m_Problem;
    int32_t& m_Line;
    std::vector<Curve> m_Curves;
    std::vector<int32_t> m_References;
    float m_Duration = 0.0f;
    bool m_Looping = false;
};
} // namespace

bool FillAnimationClip(AnimationClip& clip, const SceneAsset& entry, const AssetFinder& find, std::string& problem,
                       int32_t& line)
{
    line = entry.line;
    if (!entry.source.empty())
    {
        problem = "an AnimationClip takes no source; its curves follow as lines";
        return false;
    }
    return ClipReader(problem, line).Read(clip, entry, find);
}
} // namespace Content
