#pragma once
// Managed classes in "Assembly-CSharp.dll" that the script-bridge tests call.
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

namespace scriptbridgetest
{
struct Point
{
    int32_t x;
    int32_t y;
};

struct Probe : lintra::Object
{
    LINTRA_OBJECT(Probe, lintra::Object)
    int32_t calls;

    // Logs the text from inside a managed frame at "Probe.cs" line 12, with the engine file
    // and line given.
    static void LogFromScript(lintra::String* text, int32_t mode);
    static void Throw(lintra::String* message);
    static bool IsPositive(int32_t value);
    static bool ThrowBoolean();
    static int32_t Sum10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h,
                         int32_t i, int32_t j);
    // Records what it received in the statics below.
    static void Take(bool flag, int32_t number, float real, lintra::String* text, lintra::Object* object, Point& point,
                     lintra::ArrayOf<float>* samples);
    int32_t Count();

    static bool s_Flag;
    static int32_t s_Number;
    static float s_Real;
    static lintra::String* s_Text;
    static lintra::Object* s_Object;
    static int32_t s_PointSum;
    static int32_t s_SampleCount;
};
} // namespace scriptbridgetest
