#include "Modules/Animator/Kinetra/PlugID.h"

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace kinetra
{
namespace
{
constexpr const char* kPlugNames[kPlugCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB", "WeightC",
    "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime", "DeltaTime",
    "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight", "PivotWeight", "XI",
    "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition", "NextStateStartTime",
    "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight", "TransitionTime",
    "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT", "LeftFoot.WeightR",
    "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX", "RightFootX", "LeftFootSpeedT",
    "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT", "LeftFootStableQ", "RightFootStableT",
    "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT", "RootStableQ", "LeftFootProjX", "RightFootProjX",
    "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX", "PositionY", "PositionZ", "QuaternionX",
    "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY", "ScaleZ", "DynamicCurve",
};

PlugEntry g_PlugTable[kPlugCount];
std::once_flag g_PlugTableOnce;
std::atomic<uint32_t> g_PlugTableBuilds{0};

void BuildPlugTable()
{
    for (uint32_t i = 0; i < kPlugCount; ++i)
    {
        const char* name = kPlugNames[i];
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(name),
                                static_cast<uInt>(std::strlen(name)));
        g_PlugTable[i] = {static_cast<uint32_t>(crc), name};
    }
    g_PlugTableBuilds.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

const PlugEntry* GetPlugTable()
{
    std::call_once(g_PlugTableOnce, &BuildPlugTable);
    return g_PlugTable;
}

uint32_t GetPlugID(uint32_t index)
{
    return GetPlugTable()[index].m_ID;
}

uint32_t GetPlugTableBuildCount()
{
    return g_PlugTableBuilds.load(std::memory_order_relaxed);
}
} // namespace kinetra
