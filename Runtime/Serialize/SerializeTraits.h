#pragma once
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/ColorRGBA.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Foundation/Math/Vector4.h"
#include "Runtime/Foundation/Utilities/DynamicArray.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TaggedPPtr.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// How each value type is written, read, remapped and described. A class with its own layout
// declares `static const char* GetTypeString()` and one `template <class TransferFunction>
// void Transfer(TransferFunction&)` that names its fields; every transfer kind runs that one
// routine. Value types that cannot hold such members get a specialisation here.
//
// kMinimumStreamSize is the least number of stream bytes one value takes: a count read from a
// file is checked against the bytes left before anything is allocated.
// kIsBulkData marks values whose stream bytes are their memory bytes, so that arrays of them are
// read and written in one copy. A plain struct with its own routine declares it with
// `static constexpr bool kIsBulkData = true;` when its routine names every member once, in
// memory order, each a bulk value itself, with no padding in between.
template <class T>
constexpr bool DeclaresBulkData()
{
    if constexpr (requires { T::kIsBulkData; })
    {
        static_assert(!T::kIsBulkData || std::is_trivially_copyable_v<T>,
                      "only trivially copyable values can be read as their bytes");
        return T::kIsBulkData;
    }
    else
        return false;
}

template <class T, class Enable = void>
struct SerializeTraits
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr bool kIsBulkData = DeclaresBulkData<T>();
    static constexpr uint64_t kMinimumStreamSize = kIsBulkData ? sizeof(T) : 1;
    static const char* GetTypeString() { return T::GetTypeString(); }
    static const void* GetValueAddress(const T& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class T>
struct BasicSerializeTraits
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(T);
    // A bool must be 0 or 1 in memory whatever byte the stream holds.
    static constexpr bool kIsBulkData = !std::is_same_v<T, bool>;
    static const void* GetValueAddress(const T& data) { return &data; }
    template <class TransferFunction>
    [[gnu::always_inline]] static void Transfer(T& data, TransferFunction& transfer)
    {
        transfer.TransferBasicData(data);
    }
};

// The type names of the fixed-size values.
template <class T>
constexpr const char* BasicTypeName()
{
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, char>)
        return "char";
    else if constexpr (std::is_same_v<T, int8_t>)
        return "SInt8";
    else if constexpr (std::is_same_v<T, uint8_t>)
        return "UInt8";
    else if constexpr (std::is_same_v<T, int16_t>)
        return "SInt16";
    else if constexpr (std::is_same_v<T, uint16_t>)
        return "UInt16";
    else if constexpr (std::is_same_v<T, int32_t>)
        return "int";
    else if constexpr (std::is_same_v<T, uint32_t>)
        return "unsigned int";
    else if constexpr (std::is_same_v<T, int64_t>)
        return "SInt64";
    else if constexpr (std::is_same_v<T, uint64_t>)
        return "UInt64";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else
    {
        static_assert(std::is_same_v<T, double>, "no serialized name for this arithmetic type");
        return "double";
    }
}

template <class T>
struct SerializeTraits<T, std::enable_if_t<std::is_arithmetic_v<T>>> : BasicSerializeTraits<T>
{
    static const char* GetTypeString() { return BasicTypeName<T>(); }
};

// Small value types of floats from the math library.
template <class T>
struct FloatMembersSerializeTraits
{
    static constexpr uint32_t kMetaFlags = kMetaFloatMembers;
    static constexpr uint64_t kMinimumStreamSize = sizeof(T);
    static constexpr bool kIsBulkData = true;
    static const void* GetValueAddress(const T& data) { return &data; }
};

template <>
struct SerializeTraits<ColorRGBAf> : FloatMembersSerializeTraits<ColorRGBAf>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBAf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.r, "r", 0x1);
        transfer.Transfer(data.g, "g", 0x1);
        transfer.Transfer(data.b, "b", 0x1);
        transfer.Transfer(data.a, "a", 0x1);
    }
};

template <>
struct SerializeTraits<Vector2f> : FloatMembersSerializeTraits<Vector2f>
{
    static const char* GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};

template <>
struct SerializeTraits<Vector3f> : FloatMembersSerializeTraits<Vector3f>
{
    static const char* GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
    }
};

template <>
struct SerializeTraits<Vector4f> : FloatMembersSerializeTraits<Vector4f>
{
    static const char* GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

template <>
struct SerializeTraits<Quaternionf> : FloatMembersSerializeTraits<Quaternionf>
{
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.z, "z");
        transfer.Transfer(data.w, "w");
    }
};

// Held column by column, stored row by row: "eRC" is row R, column C.
template <>
struct SerializeTraits<Matrix4x4f>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(Matrix4x4f);
    // The stream order differs from the memory order, so arrays go element by element.
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "Matrix4x4f"; }
    static const void* GetValueAddress(const Matrix4x4f& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        static constexpr const char* kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                                   "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(data.Get(row, column), kNames[row * 4 + column]);
    }
};

// Bounds: centre, then extent.
template <>
struct SerializeTraits<AABB>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(AABB);
    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "AABB"; }
    static const void* GetValueAddress(const AABB& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};

// A curve key of a float, vector or quaternion curve.
template <class T>
struct SerializeTraits<KeyframeTpl<T>>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = sizeof(KeyframeTpl<T>);
    static constexpr bool kIsBulkData = SerializeTraits<T>::kIsBulkData && sizeof(KeyframeTpl<T>) == sizeof(float) + 3 * sizeof(T);
    static const char* GetTypeString() { return "Keyframe"; }
    static const void* GetValueAddress(const KeyframeTpl<T>& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(KeyframeTpl<T>& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.time, "time");
        transfer.Transfer(data.value, "value");
        transfer.Transfer(data.inSlope, "inSlope");
        transfer.Transfer(data.outSlope, "outSlope");
    }
};

// A float, vector or quaternion curve: version 2, the keys, then the two wrap modes. Keys are
// read in place (one block for plain keys) and the evaluation caches reset afterwards.
template <class T>
struct SerializeTraits<AnimationCurveTpl<T>>
{
    static constexpr uint32_t kMetaFlags = 0;
    // A key count and two wrap modes.
    static constexpr uint64_t kMinimumStreamSize = 12;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "AnimationCurve"; }
    static const void* GetValueAddress(const AnimationCurveTpl<T>& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(AnimationCurveTpl<T>& data, TransferFunction& transfer)
    {
        constexpr uint32_t kHidden = 0x1;
        transfer.SetVersion(2);
        auto preInfinity = static_cast<int32_t>(data.GetPreInfinity());
        auto postInfinity = static_cast<int32_t>(data.GetPostInfinity());
        if constexpr (requires { transfer.TransferArrayAndValues(data.GetKeysForTransfer(), preInfinity, postInfinity); })
            transfer.TransferArrayAndValues(data.GetKeysForTransfer(), preInfinity, postInfinity);
        else
        {
            transfer.Transfer(data.GetKeysForTransfer(), "m_Curve", kHidden);
            transfer.Transfer(preInfinity, "m_PreInfinity", kHidden);
            transfer.Transfer(postInfinity, "m_PostInfinity", kHidden);
        }
        if constexpr (TransferFunction::kIsReading)
        {
            data.SetWrapModes(static_cast<CurveWrapMode>(preInfinity), static_cast<CurveWrapMode>(postInfinity));
        }
    }
};

// The 32-bit colour is one packed word in the stream.
template <>
struct SerializeTraits<ColorRGBA>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = true;
    static const char* GetTypeString() { return "ColorRGBA"; }
    static const void* GetValueAddress(const ColorRGBA& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA& data, TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        uint32_t packed = data.GetPacked();
        transfer.Transfer(packed, "rgba", 0x1);
        if constexpr (TransferFunction::kIsReading)
            data = ColorRGBA::FromPacked(packed);
    }
};

template <class Char, class Traits, class Allocator>
struct SerializeTraits<std::basic_string<Char, Traits, Allocator>>
{
    using String = std::basic_string<Char, Traits, Allocator>;
    static_assert(sizeof(Char) == 1, "strings are streams of bytes");
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "string"; }
    static const void* GetValueAddress(const String& data) { return &data; }
    template <class TransferFunction>
    [[gnu::always_inline]] static void Transfer(String& data, TransferFunction& transfer)
    {
        transfer.TransferString(data);
    }
};

// The element type of a vector or DynamicArray.
template <class Container>
using ContainerElement = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<Container&>().data())>>;

template <class Container>
struct ArraySerializeTraits
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "vector"; }
    static const void* GetValueAddress(const Container& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferArray(data);
    }
};

template <class T, class Allocator>
struct SerializeTraits<std::vector<T, Allocator>> : ArraySerializeTraits<std::vector<T, Allocator>>
{
    static_assert(!std::is_same_v<T, bool>, "a vector of bool has no element storage to transfer");
};

template <class T, size_t Alignment>
struct SerializeTraits<DynamicArray<T, Alignment>> : ArraySerializeTraits<DynamicArray<T, Alignment>>
{
};

template <class Key, class Value, class Compare, class Allocator>
struct SerializeTraits<std::map<Key, Value, Compare, Allocator>>
{
    using Map = std::map<Key, Value, Compare, Allocator>;
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 4;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "map"; }
    static const void* GetValueAddress(const Map& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(Map& data, TransferFunction& transfer)
    {
        transfer.TransferMap(data);
    }
};

template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    using Pair = std::pair<First, Second>;
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize =
        SerializeTraits<First>::kMinimumStreamSize + SerializeTraits<Second>::kMinimumStreamSize;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return "pair"; }
    static const void* GetValueAddress(const Pair& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(Pair& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.first, "first");
        transfer.Transfer(data.second, "second");
    }
};

// "PPtr<" + class name + ">", built once per class and kept for the run.
template <class T>
const char* PPtrTypeString()
{
    static const std::string name = std::string("PPtr<") + T::kClassName + ">";
    return name.c_str();
}

template <class T>
struct SerializeTraits<PPtr<T>>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 8;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return PPtrTypeString<T>(); }
    static const void* GetValueAddress(const PPtr<T>& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer)
    {
        int32_t instanceID = data.GetInstanceID();
        if (transfer.TransferReference(instanceID))
            data.SetInstanceID(instanceID);
    }
};

// A freshly read tagged reference holds (ID | 1) and resolves on first use.
template <class T>
struct SerializeTraits<TaggedPPtr<T>>
{
    static constexpr uint32_t kMetaFlags = 0;
    static constexpr uint64_t kMinimumStreamSize = 8;
    static constexpr bool kIsBulkData = false;
    static const char* GetTypeString() { return PPtrTypeString<T>(); }
    static const void* GetValueAddress(const TaggedPPtr<T>& data) { return &data; }
    template <class TransferFunction>
    static void Transfer(TaggedPPtr<T>& data, TransferFunction& transfer)
    {
        // A read replaces the value, so the old one is not looked at: it may name an object
        // that has been destroyed since (reloading into a live object).
        int32_t instanceID = 0;
        if constexpr (!TransferFunction::kIsReading)
            instanceID = data.GetInstanceID();
        if (transfer.TransferReference(instanceID))
            data.SetInstanceID(instanceID);
    }
};

// A field held as a plain TaggedObjectRef, transferred as a reference to class T.
template <class T, class TransferFunction>
void TransferTaggedReference(TransferFunction& transfer, TaggedObjectRef& reference, const char* name,
                             uint32_t metaFlags = 0)
{
    TaggedPPtr<T> typed(reference);
    transfer.Transfer(typed, name, metaFlags);
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping)
        reference = typed;
}

// A string field followed by the stream's alignment to 4: a reader that can do both with one
// bounds check does.
template <class TransferFunction, class String>
void TransferAlignedString(TransferFunction& transfer, String& string, const char* name, uint32_t metaFlags = 0)
{
    if constexpr (requires { transfer.TransferStringAndAlign(string); })
        transfer.TransferStringAndAlign(string);
    else
    {
        transfer.Transfer(string, name, metaFlags);
        transfer.Align();
    }
}
