#include "Tools/ContentBuilder/StoredFields.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/ContentBuilder/FieldPath.h"
#include "Tools/ContentBuilder/ValueWords.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Content
{
namespace
{
// How the bytes of a node are laid out in the binary stream.
enum class NodeKind
{
    Leaf,     // a number of the node's byte size
    String,   // a 32-bit length and the characters
    Array,    // a 32-bit count and the elements, each as the node's second child describes it
    Compound, // the children one after another
};

NodeKind KindOf(const TypeTree& node)
{
    if (node.m_Type == "string" && node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0)
        return NodeKind::String;
    if (node.m_IsArray != 0 && node.m_Children.size() == 2)
        return NodeKind::Array;
    return node.m_Children.empty() ? NodeKind::Leaf : NodeKind::Compound;
}

const TypeTree& ElementNode(const TypeTree& array)
{
    return array.m_Children.back();
}

bool IsReference(const TypeTree& node)
{
    return node.m_Type.compare(0, 5, "PPtr<") == 0 && node.m_Children.size() == 2;
}

// The class a reference node takes, by the name in its type ("PPtr<Material>"); -1 for any.
int32_t ReferencedClassID(const TypeTree& node)
{
    const std::string type(node.m_Type.c_str());
    const std::string name = type.substr(5, type.size() - 6);
    return ClassRegistry::FindClassIDByName(name);
}

std::string ReferencedClassName(const TypeTree& node)
{
    const std::string type(node.m_Type.c_str());
    return type.substr(5, type.size() - 6);
}

struct LeafType
{
    const char* name;
    bool isFloat;
    bool isSigned;
};

// The leaf types of the engine's transfers; null for another.
const LeafType* FindLeafType(const TypeTree& node)
{
    static const LeafType kTypes[] = {
        {"float", true, true},  {"double", true, true},       {"int", false, true},     {"unsigned int", false, false},
        {"SInt8", false, true}, {"UInt8", false, false},      {"char", false, true},    {"SInt16", false, true},
        {"UInt16", false, false}, {"SInt64", false, true},    {"UInt64", false, false}, {"bool", false, false},
        {"SInt32", false, true}, {"UInt32", false, false},
    };
    for (const LeafType& type : kTypes)
        if (node.m_Type == type.name)
            return node.m_ByteSize >= 1 && node.m_ByteSize <= 8 ? &type : nullptr;
    return nullptr;
}

// One node's value, read from the stream: a leaf's bytes, a string's characters, an array's
// elements or a compound's children. Arrays of fixed-size numbers are kept packed as the bytes
// of their elements, since images and vertex data hold thousands of them.
struct StoredValue
{
    const TypeTree* node = nullptr;
    std::vector<uint8_t> bytes;
    std::vector<StoredValue> members;
    bool packed = false;
    uint32_t count = 0; // a packed array's elements
};

bool IsPackable(const TypeTree& element)
{
    return KindOf(element) == NodeKind::Leaf && FindLeafType(element) != nullptr &&
           (element.m_MetaFlags & kMetaAlignAfter) == 0;
}

class StreamReader
{
public:
    explicit StreamReader(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}

    bool Read(void* destination, size_t size)
    {
        if (m_Bytes.size() - m_At < size)
            return false;
        std::memcpy(destination, m_Bytes.data() + m_At, size);
        m_At += size;
        return true;
    }
    bool ReadBytes(std::vector<uint8_t>& destination, size_t size)
    {
        if (m_Bytes.size() - m_At < size)
            return false;
        destination.assign(m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_At),
                           m_Bytes.begin() + static_cast<std::ptrdiff_t>(m_At + size));
        m_At += size;
        return true;
    }
    void Align() { m_At = std::min(m_Bytes.size(), (m_At + 3) & ~size_t(3)); }
    size_t Position() const { return m_At; }
    size_t Remaining() const { return m_Bytes.size() - m_At; }

private:
    const std::vector<uint8_t>& m_Bytes;
    size_t m_At = 0;
};

// How a stream pads the characters of its strings. A type tree marks every string's inner array
// as aligned, but a stream pads only where a routine asks for it: after a field (the mark is then
// on the string itself), after each entry of a name table, inside a string kind that pads itself
// (the scene paths of the build settings). A map's keys are written bare (a material's property
// names). So an object's strings are read as marked but for map keys first, and, when that does
// not fit the stream, as never and as always padded.
enum class StringPadding
{
    AsMarked,
    Never,
    Always,
};

bool IsMapKey(const TypeTree& node)
{
    const TypeTree* pair = node.m_Father;
    const TypeTree* array = pair != nullptr ? pair->m_Father : nullptr;
    const TypeTree* map = array != nullptr ? array->m_Father : nullptr;
    return node.m_Name == "first" && map != nullptr && map->m_Type == "map";
}

bool AlignsAfter(const TypeTree& node, StringPadding padding)
{
    if ((node.m_MetaFlags & kMetaAlignAfter) != 0)
        return true;
    if (KindOf(node) != NodeKind::String || (node.m_Children.front().m_MetaFlags & kMetaAlignAfter) == 0)
        return false;
    return padding == StringPadding::Always || (padding == StringPadding::AsMarked && !IsMapKey(node));
}

bool Decode(const TypeTree& node, StreamReader& in, StoredValue& value, StringPadding paddedStrings)
{
    value.node = &node;
    switch (KindOf(node))
    {
        case NodeKind::Leaf:
            if (node.m_ByteSize < 1 || node.m_ByteSize > 8 || !in.ReadBytes(value.bytes, static_cast<size_t>(node.m_ByteSize)))
                return false;
            break;
        case NodeKind::String:
        {
            uint32_t length = 0;
            if (!in.Read(&length, sizeof(length)) || !in.ReadBytes(value.bytes, length))
                return false;
            break;
        }
        case NodeKind::Array:
        {
            uint32_t count = 0;
            if (!in.Read(&count, sizeof(count)) || count > in.Remaining())
                return false;
            const TypeTree& element = ElementNode(node);
            if (IsPackable(element))
            {
                value.packed = true;
                value.count = count;
                if (!in.ReadBytes(value.bytes, static_cast<size_t>(count) * static_cast<size_t>(element.m_ByteSize)))
                    return false;
                break;
            }
            value.members.resize(count);
            for (StoredValue& member : value.members)
                if (!Decode(element, in, member, paddedStrings))
                    return false;
            break;
        }
        case NodeKind::Compound:
            value.members.resize(node.m_Children.size());
            {
                size_t i = 0;
                for (const TypeTree& child : node.m_Children)
                    if (!Decode(child, in, value.members[i++], paddedStrings))
                        return false;
            }
            break;
    }
    if (AlignsAfter(node, paddedStrings))
        in.Align();
    return true;
}

void Encode(const StoredValue& value, std::vector<uint8_t>& out, StringPadding paddedStrings)
{
    const TypeTree& node = *value.node;
    const auto appendCount = [&](uint32_t count) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&count);
        out.insert(out.end(), bytes, bytes + sizeof(count));
    };
    switch (KindOf(node))
    {
        case NodeKind::Leaf:
            out.insert(out.end(), value.bytes.begin(), value.bytes.end());
            break;
        case NodeKind::String:
            appendCount(static_cast<uint32_t>(value.bytes.size()));
            out.insert(out.end(), value.bytes.begin(), value.bytes.end());
            break;
        case NodeKind::Array:
            if (value.packed)
            {
                appendCount(value.count);
                out.insert(out.end(), value.bytes.begin(), value.bytes.end());
            }
            else
            {
                appendCount(static_cast<uint32_t>(value.members.size()));
                for (const StoredValue& member : value.members)
                    Encode(member, out, paddedStrings);
            }
            break;
        case NodeKind::Compound:
            for (const StoredValue& member : value.members)
                Encode(member, out, paddedStrings);
            break;
    }
    if (AlignsAfter(node, paddedStrings))
        out.resize((out.size() + 3) & ~size_t(3), 0);
}

// A value of the node as a newly made element holds it: zeros, empty texts and arrays.
StoredValue DefaultValue(const TypeTree& node)
{
    StoredValue value;
    value.node = &node;
    switch (KindOf(node))
    {
        case NodeKind::Leaf:
            value.bytes.assign(static_cast<size_t>(std::max(node.m_ByteSize, 0)), 0);
            break;
        case NodeKind::String:
            break;
        case NodeKind::Array:
            value.packed = IsPackable(ElementNode(node));
            break;
        case NodeKind::Compound:
            for (const TypeTree& child : node.m_Children)
                value.members.push_back(DefaultValue(child));
            break;
    }
    return value;
}

// A packed array as one value per element, so that an element can be set.
void Unpack(StoredValue& array)
{
    if (!array.packed)
        return;
    const TypeTree& element = ElementNode(*array.node);
    const size_t size = static_cast<size_t>(element.m_ByteSize);
    array.members.resize(array.count);
    for (uint32_t i = 0; i < array.count; ++i)
    {
        array.members[i].node = &element;
        array.members[i].bytes.assign(array.bytes.begin() + static_cast<std::ptrdiff_t>(i * size),
                                      array.bytes.begin() + static_cast<std::ptrdiff_t>((i + 1) * size));
    }
    array.bytes.clear();
    array.packed = false;
}

// The array a value holds: itself, or the one array among its children ("vector", "map").
StoredValue* ArrayOf(StoredValue& value)
{
    if (KindOf(*value.node) == NodeKind::Array)
        return &value;
    if (KindOf(*value.node) == NodeKind::Compound && value.members.size() == 1 &&
        KindOf(*value.members[0].node) == NodeKind::Array)
        return &value.members[0];
    return nullptr;
}

const TypeTree* ArrayNodeOf(const TypeTree& node)
{
    if (KindOf(node) == NodeKind::Array)
        return &node;
    if (KindOf(node) == NodeKind::Compound && node.m_Children.size() == 1 &&
        KindOf(node.m_Children.front()) == NodeKind::Array)
        return &node.m_Children.front();
    return nullptr;
}

std::string LeafText(const StoredValue& value)
{
    const LeafType* type = FindLeafType(*value.node);
    if (type == nullptr || value.bytes.size() != static_cast<size_t>(value.node->m_ByteSize))
        return "?";
    char text[40];
    if (type->isFloat)
    {
        double number = 0;
        if (value.bytes.size() == 4)
        {
            float single = 0;
            std::memcpy(&single, value.bytes.data(), 4);
            number = single;
        }
        else
            std::memcpy(&number, value.bytes.data(), 8);
        std::snprintf(text, sizeof(text), "%.9g", number);
        return text;
    }
    uint64_t bits = 0;
    std::memcpy(&bits, value.bytes.data(), value.bytes.size());
    if (type->isSigned && value.bytes.size() < 8 && (bits >> (value.bytes.size() * 8 - 1)) != 0)
        bits |= ~uint64_t(0) << (value.bytes.size() * 8);
    if (type->isSigned)
        std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(bits));
    else
        std::snprintf(text, sizeof(text), "%llu", static_cast<unsigned long long>(bits));
    return text;
}

// The value as a message shows it.
std::string ValueText(StoredValue value)
{
    switch (KindOf(*value.node))
    {
        case NodeKind::Leaf:
            return LeafText(value);
        case NodeKind::String:
            return "\"" + std::string(value.bytes.begin(), value.bytes.end()) + "\"";
        case NodeKind::Array:
        {
            Unpack(value);
            std::string text = "[";
            for (const StoredValue& member : value.members)
                text += (text.size() > 1 ? ", " : "") + ValueText(member);
            return text + "]";
        }
        case NodeKind::Compound:
        {
            std::string text;
            for (const StoredValue& member : value.members)
                text += (text.empty() ? "" : " ") + ValueText(member);
            return value.members.size() == 1 ? text : "(" + text + ")";
        }
    }
    return std::string();
}

// The numbers of a node that holds nothing but numbers (a vector, colour, rectangle, matrix),
// in stream order; empty for any other node.
void NumberLeaves(const TypeTree& node, std::vector<const TypeTree*>& leaves, bool& numeric)
{
    if (IsReference(node))
    {
        numeric = false;
        return;
    }
    switch (KindOf(node))
    {
        case NodeKind::Leaf:
            if (FindLeafType(node) == nullptr)
                numeric = false;
            leaves.push_back(&node);
            return;
        case NodeKind::String:
        case NodeKind::Array:
            numeric = false;
            return;
        case NodeKind::Compound:
            for (const TypeTree& child : node.m_Children)
                NumberLeaves(child, leaves, numeric);
            return;
    }
}

std::vector<const TypeTree*> NumbersOf(const TypeTree& node)
{
    std::vector<const TypeTree*> leaves;
    bool numeric = true;
    NumberLeaves(node, leaves, numeric);
    return numeric ? leaves : std::vector<const TypeTree*>();
}

// A 32-bit colour: one "rgba" word of four bytes, red first.
bool IsPackedColor(const TypeTree& node)
{
    return node.m_Type == "ColorRGBA" && node.m_Children.size() == 1 && node.m_Children.front().m_Name == "rgba" &&
           node.m_Children.front().m_ByteSize == 4;
}

const TypeTree* ChildNamed(const TypeTree& node, const char* name)
{
    for (const TypeTree& child : node.m_Children)
        if (child.m_Name == name)
            return &child;
    return nullptr;
}

// A curve: its keys in an "m_Curve" array of elements with a time, a value and two slopes.
const TypeTree* CurveKeyNode(const TypeTree& node)
{
    const TypeTree* curve = ChildNamed(node, "m_Curve");
    const TypeTree* array = curve != nullptr ? ArrayNodeOf(*curve) : nullptr;
    if (array == nullptr)
        return nullptr;
    const TypeTree& key = ElementNode(*array);
    for (const char* part : {"time", "value", "inSlope", "outSlope"})
        if (ChildNamed(key, part) == nullptr)
            return nullptr;
    return &key;
}

class FieldSetter
{
public:
    FieldSetter(const SceneField& field, const ReferenceResolver& resolve, std::string& problem)
        : m_Field(field), m_Resolve(resolve), m_Problem(problem)
    {
    }

    // Finds the value the path names below the object's root; with `grow`, an element one past
    // an array's end or a map key not yet there is added.
    StoredValue* Locate(StoredValue& root, const std::string& className, const std::vector<FieldPathStep>& steps, bool grow)
    {
        StoredValue* at = &root;
        std::string walked;
        for (size_t k = 0; k < steps.size(); ++k)
        {
            const FieldPathStep& step = steps[k];
            const TypeTree& node = *at->node;
            if (step.kind == FieldPathStep::Kind::Name)
            {
                if (IsReference(node))
                    return Fail("field path \"" + m_Field.name + "\" goes into \"" + walked +
                                "\", a reference to an object of class " + ReferencedClassName(node) +
                                ", whose fields are that object's own");
                StoredValue* member = nullptr;
                // A class may name fields "scalar[0]": such a name and its index are one step.
                std::string name = step.name;
                const bool indexed = k + 1 < steps.size() && steps[k + 1].kind == FieldPathStep::Kind::Index;
                for (const bool withIndex : {false, true})
                {
                    if (withIndex && (member != nullptr || !indexed))
                        break;
                    if (withIndex)
                        name = step.name + "[" + std::to_string(steps[k + 1].index) + "]";
                    if (KindOf(node) == NodeKind::Compound)
                        for (StoredValue& candidate : at->members)
                            if (candidate.node->m_Name == name.c_str())
                            {
                                member = &candidate;
                                break;
                            }
                    if (member != nullptr && withIndex)
                        ++k;
                }
                if (member == nullptr)
                    return Fail(walked.empty() ? "class \"" + className + "\" has no stored field \"" + step.name + "\""
                                               : "field \"" + walked + "\" has no field \"" + step.name + "\"");
                walked += (walked.empty() ? "" : ".") + name;
                at = member;
                continue;
            }
            StoredValue* array = ArrayOf(*at);
            if (array == nullptr)
                return Fail("field \"" + walked + "\" is no array");
            Unpack(*array);
            const TypeTree& element = ElementNode(*array->node);
            if (step.kind == FieldPathStep::Kind::Index)
            {
                walked += "[" + std::to_string(step.index) + "]";
                const size_t count = array->members.size();
                if (static_cast<size_t>(step.index) == count && grow)
                    array->members.push_back(DefaultValue(element));
                else if (static_cast<size_t>(step.index) >= count)
                    return Fail("field \"" + walked + "\" is past the end of an array of " + std::to_string(count) +
                                (grow ? " (an array grows by the element one past its end)" : ""));
                at = &array->members[static_cast<size_t>(step.index)];
                continue;
            }
            walked += "[" + step.name + "]";
            const TypeTree* keyNode = ChildNamed(element, "first");
            if (keyNode == nullptr || ChildNamed(element, "second") == nullptr ||
                (KindOf(*keyNode) != NodeKind::String && FindLeafType(*keyNode) == nullptr))
                return Fail("field \"" + walked + "\" names a key, but its array is no map of texts or numbers");
            StoredValue key = DefaultValue(*keyNode);
            if (!AssignWords(key, {step.name}))
                return nullptr;
            StoredValue* entry = nullptr;
            for (StoredValue& candidate : array->members)
                if (candidate.members[0].bytes == key.bytes)
                    entry = &candidate;
            if (entry == nullptr && grow)
            {
                array->members.push_back(DefaultValue(element));
                entry = &array->members.back();
                entry->members[0] = key;
            }
            if (entry == nullptr)
                return Fail("field \"" + walked + "\" names a key the map does not hold");
            at = &entry->members[1];
        }
        return at;
    }

    // The words into the value, by what its node holds.
    bool AssignWords(StoredValue& value, const std::vector<std::string>& words)
    {
        const TypeTree& node = *value.node;
        const std::string name = m_Field.name;
        if (IsReference(node))
            return One(words) && AssignReference(value, words[0]);
        switch (KindOf(node))
        {
            case NodeKind::Leaf:
            {
                const std::vector<std::string> tokens = NumberTokens(words);
                if (tokens.size() != 1)
                    return Refuse("field \"" + name + "\" takes one value, not " + std::to_string(tokens.size()));
                return AssignLeaf(value, tokens[0]);
            }
            case NodeKind::String:
                if (!One(words))
                    return false;
                value.bytes.assign(words[0].begin(), words[0].end());
                return true;
            case NodeKind::Array:
                return AssignArray(value, words);
            case NodeKind::Compound:
                break;
        }
        if (StoredValue* array = ArrayOf(value))
            return AssignArray(*array, words);
        if (const TypeTree* key = CurveKeyNode(node))
            return AssignCurve(value, *key, words);
        if (IsPackedColor(node))
            return AssignPackedColor(value, words);
        const std::vector<const TypeTree*> leaves = NumbersOf(node);
        if (leaves.empty())
            return Refuse("field \"" + name + "\" holds fields of its own (" + ChildNames(node) +
                        "): set them by their paths");
        const std::vector<std::string> tokens = NumberTokens(words);
        if (tokens.size() != leaves.size())
            return Refuse("field \"" + name + "\" takes " + CountWord(leaves.size()) + " numbers (" + ChildNames(node) +
                        "), not \"" + Joined(words) + "\"");
        size_t next = 0;
        return AssignNumbers(value, tokens, next);
    }

private:
    StoredValue* Fail(const std::string& problem)
    {
        m_Problem = problem;
        return nullptr;
    }

    bool Refuse(const std::string& problem)
    {
        m_Problem = problem;
        return false;
    }

    bool One(const std::vector<std::string>& words)
    {
        return words.size() == 1 ||
               Refuse("field \"" + m_Field.name + "\" takes one value, not " + std::to_string(words.size()));
    }

    static std::string Joined(const std::vector<std::string>& words)
    {
        std::string text;
        for (const std::string& word : words)
            text += (text.empty() ? "" : " ") + word;
        return text;
    }

    static std::string ChildNames(const TypeTree& node)
    {
        std::string names;
        for (const TypeTree& child : node.m_Children)
            names += (names.empty() ? "" : ", ") + std::string(child.m_Name.c_str());
        return names;
    }

    bool AssignLeaf(StoredValue& value, const std::string& word)
    {
        const TypeTree& node = *value.node;
        const LeafType* type = FindLeafType(node);
        const size_t size = static_cast<size_t>(node.m_ByteSize);
        value.bytes.assign(size, 0);
        bool flag = false;
        if (type == nullptr)
            return Refuse("field \"" + m_Field.name + "\" is of a type (" + node.m_Type.c_str() + ") no value sets");
        if (type->isFloat)
        {
            if (size == 4)
            {
                float number = 0;
                if (!ParseFloatWord(word, number))
                    return Refuse("field \"" + m_Field.name + "\" takes a number, not \"" + word + "\"");
                std::memcpy(value.bytes.data(), &number, 4);
                return true;
            }
            double number = 0;
            if (!ParseDoubleWord(word, number))
                return Refuse("field \"" + m_Field.name + "\" takes a number, not \"" + word + "\"");
            std::memcpy(value.bytes.data(), &number, std::min<size_t>(size, 8));
            return true;
        }
        // A byte may be a flag ("m_Enabled"): true and false are 1 and 0.
        if ((node.m_Type == "bool" || size == 1) && ParseBoolWord(word, flag))
        {
            value.bytes[0] = flag ? 1 : 0;
            return true;
        }
        if (node.m_Type == "bool")
            return Refuse("field \"" + m_Field.name + "\" takes true or false, not \"" + word + "\"");
        uint64_t number = 0;
        if (!ParseWholeWord(word, static_cast<int32_t>(size), type->isSigned, number))
            return Refuse("field \"" + m_Field.name + "\" takes a whole number of " + std::to_string(size * 8) + " bits" +
                        (type->isSigned ? "" : " from 0") + ", not \"" + word + "\"");
        std::memcpy(value.bytes.data(), &number, size);
        return true;
    }

    bool AssignNumbers(StoredValue& value, const std::vector<std::string>& tokens, size_t& next)
    {
        if (KindOf(*value.node) == NodeKind::Leaf)
            return AssignLeaf(value, tokens[next++]);
        for (StoredValue& member : value.members)
            if (!AssignNumbers(member, tokens, next))
                return false;
        return true;
    }

    bool AssignPackedColor(StoredValue& value, const std::vector<std::string>& words)
    {
        const std::vector<std::string> tokens = NumberTokens(words);
        if (tokens.size() == 1)
            return AssignLeaf(value.members[0], tokens[0]);
        if (tokens.size() != 4)
            return Refuse("field \"" + m_Field.name + "\" takes four numbers from 0 to 1 (r g b a), not \"" + Joined(words) +
                        "\"");
        value.members[0].bytes.assign(4, 0);
        for (size_t i = 0; i < 4; ++i)
        {
            float channel = 0;
            if (!ParseFloatWord(tokens[i], channel) || !(channel >= 0.0f && channel <= 1.0f))
                return Refuse("field \"" + m_Field.name + "\" takes four numbers from 0 to 1 (r g b a), not \"" +
                            Joined(words) + "\"");
            value.members[0].bytes[i] = static_cast<uint8_t>(std::lround(channel * 255.0f));
        }
        return true;
    }

    bool AssignReference(StoredValue& value, const std::string& word)
    {
        int32_t instanceID = 0;
        std::string problem;
        if (!m_Resolve(word, ReferencedClassID(*value.node), instanceID, problem))
            return Refuse("field \"" + m_Field.name + "\" " + problem);
        value.members[0].bytes.assign(4, 0);
        value.members[1].bytes.assign(4, 0);
        std::memcpy(value.members[0].bytes.data(), &instanceID, 4);
        return true;
    }

    // Each word an element, or for an array of numbers each number of every word.
    bool AssignArray(StoredValue& array, const std::vector<std::string>& words)
    {
        const TypeTree& element = ElementNode(*array.node);
        array.packed = false;
        array.bytes.clear();
        array.members.clear();
        const bool numbers = IsPackable(element) && element.m_Type != "bool";
        for (const std::string& word : numbers ? NumberTokens(words) : words)
        {
            array.members.push_back(DefaultValue(element));
            if (!AssignWords(array.members.back(), {word}))
                return false;
        }
        return true;
    }

    // Keys of "time value" or "time value inSlope outSlope", each of the value's numbers.
    bool AssignCurve(StoredValue& curve, const TypeTree& keyNode, const std::vector<std::string>& words)
    {
        const size_t width = NumbersOf(*ChildNamed(keyNode, "value")).size();
        StoredValue* keys = nullptr;
        for (StoredValue& member : curve.members)
            if (member.node->m_Name == "m_Curve")
                keys = ArrayOf(member);
        if (keys == nullptr || width == 0)
            return Refuse("field \"" + m_Field.name + "\" is a curve of keys no value sets");
        keys->packed = false;
        keys->members.clear();
        for (const std::string& word : words)
        {
            const std::vector<std::string> tokens = NumberTokens({word});
            if (tokens.size() != 1 + width && tokens.size() != 1 + 3 * width)
                return Refuse("field \"" + m_Field.name + "\" takes keys of " + CountWord(1 + width) + " numbers (time, value) or " +
                            CountWord(1 + 3 * width) + " (time, value, inSlope, outSlope), not \"" + word + "\"");
            StoredValue key = DefaultValue(keyNode);
            size_t next = 0;
            for (StoredValue& part : key.members)
            {
                const std::string partName(part.node->m_Name.c_str());
                const bool slope = partName == "inSlope" || partName == "outSlope";
                if (partName != "time" && partName != "value" && !slope)
                    continue;
                if (slope && tokens.size() == 1 + width)
                    continue;
                if (!AssignNumbers(part, tokens, next))
                    return false;
            }
            keys->members.push_back(std::move(key));
        }
        return true;
    }

    const SceneField& m_Field;
    const ReferenceResolver& m_Resolve;
    std::string& m_Problem;
};

// An object's fields as its binary write holds them, and how its stream pads its strings.
struct StoredObject
{
    TypeTree tree;
    StoredValue root;
    StringPadding paddedStrings = StringPadding::AsMarked;

    std::vector<uint8_t> Encoded(const StoredValue& value) const
    {
        std::vector<uint8_t> bytes;
        Encode(value, bytes, paddedStrings);
        return bytes;
    }
    std::vector<uint8_t> EncodedRoot() const
    {
        std::vector<uint8_t> bytes;
        for (const StoredValue& member : root.members)
            Encode(member, bytes, paddedStrings);
        return bytes;
    }
};

bool DecodeRoot(const std::vector<uint8_t>& bytes, StoredObject& stored, size_t& end)
{
    StreamReader in(bytes);
    stored.root = StoredValue();
    stored.root.node = &stored.tree;
    stored.root.members.resize(stored.tree.m_Children.size());
    size_t i = 0;
    for (const TypeTree& child : stored.tree.m_Children)
        if (!Decode(child, in, stored.root.members[i++], stored.paddedStrings))
            break;
    end = in.Position();
    return i == stored.tree.m_Children.size() && end == bytes.size();
}

// False when the write follows the object's type tree in no way of padding strings.
bool DecodeObject(Object& object, StoredObject& stored, std::string& problem)
{
    GenerateTypeTree(object, stored.tree, kTransferNoFlags);
    const std::vector<uint8_t> bytes = WriteObjectBytes(object);
    size_t end = 0;
    for (const StringPadding padding : {StringPadding::AsMarked, StringPadding::Never, StringPadding::Always})
    {
        stored.paddedStrings = padding;
        if (DecodeRoot(bytes, stored, end))
            return true;
    }
    problem = "the stored form of class \"" + std::string(ClassRegistry::GetClassName(object.GetClassID())) +
              "\" does not follow its type tree (at byte " + std::to_string(end) + " of " + std::to_string(bytes.size()) +
              ")";
    return false;
}

} // namespace

bool SetStoredFields(Object& object, const std::vector<SceneField>& fields, const ReferenceResolver& resolve,
                     std::string& problem, int32_t& line)
{
    if (fields.empty())
        return true;
    const std::string className = ClassRegistry::GetClassName(object.GetClassID());
    std::vector<std::vector<FieldPathStep>> paths(fields.size());
    for (size_t i = 0; i < fields.size(); ++i)
    {
        line = fields[i].line;
        if (!ParseFieldPath(fields[i].name, paths[i], problem))
            return false;
    }
    const std::vector<uint8_t> original = WriteObjectBytes(object);
    StoredObject stored;
    GenerateTypeTree(object, stored.tree, kTransferNoFlags);
    // A stream whose strings could be read either way (all empty, or of lengths the padding
    // does not change) is told apart by the object's reading of the fields set: a way that it
    // does not read whole is undone and the next one tried.
    bool decoded = false;
    for (const StringPadding padding : {StringPadding::AsMarked, StringPadding::Never, StringPadding::Always})
    {
        stored.paddedStrings = padding;
        size_t end = 0;
        if (!DecodeRoot(original, stored, end))
            continue;
        decoded = true;
        for (size_t i = 0; i < fields.size(); ++i)
        {
            line = fields[i].line;
            FieldSetter setter(fields[i], resolve, problem);
            StoredValue* target = setter.Locate(stored.root, className, paths[i], true);
            if (target == nullptr || !setter.AssignWords(*target, ValueWordsOf(fields[i].value, fields[i].moreValues)))
                return false;
        }
        // All fields go in together, as a class may check one against another when it reads
        // them (a mesh's sub-meshes against its index buffer).
        const std::vector<uint8_t> bytes = stored.EncodedRoot();
        line = fields.front().line;
        const uint64_t read = ReadObjectBytes(object, bytes);
        if (read != bytes.size())
        {
            problem = "class \"" + className + "\" reads " + std::to_string(read) + " of the " +
                      std::to_string(bytes.size()) + " bytes its type tree describes";
            ReadObjectBytes(object, original);
            continue;
        }
        // What the object keeps is what its next write holds, read the way that held.
        StoredObject kept;
        kept.tree = stored.tree;
        kept.paddedStrings = padding;
        if (!DecodeRoot(WriteObjectBytes(object), kept, end))
        {
            problem = "class \"" + className + "\" writes what it read in another form than its type tree describes";
            return false;
        }
        for (size_t i = 0; i < fields.size(); ++i)
        {
            line = fields[i].line;
            FieldSetter checker(fields[i], resolve, problem);
            const StoredValue* wanted = checker.Locate(stored.root, className, paths[i], false);
            const StoredValue* keptValue = checker.Locate(kept.root, className, paths[i], false);
            if (wanted != nullptr && keptValue != nullptr && stored.Encoded(*wanted) == kept.Encoded(*keptValue))
                continue;
            problem = "class \"" + className + "\" keeps " + (keptValue != nullptr ? ValueText(*keptValue) : "nothing") +
                      " in field \"" + fields[i].name + "\", not the " +
                      (wanted != nullptr ? ValueText(*wanted) : "value") + " set";
            return false;
        }
        return true;
    }
    if (!decoded)
    {
        line = fields.front().line;
        problem = "the stored form of class \"" + className + "\" does not follow its type tree";
    }
    return false;
}

bool SetStoredField(Object& object, const SceneField& field, const ReferenceResolver& resolve, std::string& problem)
{
    int32_t line = 0;
    return SetStoredFields(object, {field}, resolve, problem, line);
}
} // namespace Content
