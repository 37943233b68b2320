#pragma once
// The curve records an animation clip keeps: rotation, position and scale curves with their
// transform path, float curves bound to a component property, and object-reference curves.
// Every string is followed by alignment to 4 in the stream. The clip's list reader (the local
// cursor) takes a record's curve and names in one step where they lie in its block; the fields
// that follow, and every other case, go field by field in the order written below.

#include "Runtime/Foundation/Math/AnimationCurve.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

#include <cstdint>
#include <string>
#include <vector>

// A curve of T values with the path of the transform it animates.
template <class T>
struct TransformCurve
{
    AnimationCurveTpl<T> curve;
    std::string path;
    // The binding hash of path and attribute, computed on the first binding; not serialized.
    uint32_t bindingHash = 0;

    static const char* GetTypeString();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.ReadCurveAndShortNames(curve, path); })
        {
            if (transfer.ReadCurveAndShortNames(curve, path))
                return;
        }
        transfer.Transfer(curve, "curve");
        TransferAlignedString(transfer, path, "path");
    }
};

using QuaternionCurve = TransformCurve<Quaternionf>;
using Vector3Curve = TransformCurve<Vector3f>;

template <>
inline const char* QuaternionCurve::GetTypeString()
{
    return "QuaternionCurve";
}
template <>
inline const char* Vector3Curve::GetTypeString()
{
    return "Vector3Curve";
}

struct FloatCurve
{
    AnimationCurve curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;
    // The binding hash of path and attribute, computed on the first binding; not serialized.
    uint32_t bindingHash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (requires { transfer.ReadCurveAndShortNames(curve, attribute, path); })
        {
            if (transfer.ReadCurveAndShortNames(curve, attribute, path))
            {
                transfer.TransferValueAndReference(classID, script);
                return;
            }
        }
        transfer.Transfer(curve, "curve");
        TransferAlignedString(transfer, attribute, "attribute");
        TransferAlignedString(transfer, path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};

struct PPtrCurve
{
    std::vector<PPtrKeyframe> curve;
    std::string attribute;
    std::string path;
    int32_t classID = 0;
    PPtr<MonoScript> script;

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        TransferAlignedString(transfer, attribute, "attribute");
        TransferAlignedString(transfer, path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};
