#include "Tests/Mono/ScriptBridgeTestClasses.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "Runtime/Foundation/Log/LogSink.h"

namespace scriptbridgetest
{
// clang-format off
LINTRA_STRUCT(Point, "Assembly-CSharp.dll", "ScriptBridgeTests", "Point", lintra::kClassPublic)
    LINTRA_FIELD(x, lintra::kFieldPublic)
    LINTRA_FIELD(y, lintra::kFieldPublic)
LINTRA_STRUCT_END()
LINTRA_CLASS(Probe, "Assembly-CSharp.dll", "ScriptBridgeTests", "Probe", lintra::Object, lintra::kClassPublic)
    LINTRA_FIELD(calls, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(s_Text, lintra::kFieldPublic)
    LINTRA_STATIC_FIELD(s_Object, lintra::kFieldPublic)
    LINTRA_METHOD(LogFromScript, lintra::kMethodPublic)
    LINTRA_METHOD(Throw, lintra::kMethodPublic)
    LINTRA_METHOD(IsPositive, lintra::kMethodPublic)
    LINTRA_METHOD(ThrowBoolean, lintra::kMethodPublic)
    LINTRA_METHOD(Sum10, lintra::kMethodPublic)
    LINTRA_METHOD(Take, lintra::kMethodPublic)
    LINTRA_METHOD(Count, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

bool Probe::s_Flag = false;
int32_t Probe::s_Number = 0;
float Probe::s_Real = 0;
lintra::String* Probe::s_Text = nullptr;
lintra::Object* Probe::s_Object = nullptr;
int32_t Probe::s_PointSum = 0;
int32_t Probe::s_SampleCount = -1;

void Probe::LogFromScript(lintra::String* text, int32_t mode)
{
    LINTRA_FRAME_AT(&Probe::LogFromScript, "Probe.cs", 12);
    const std::string message = System::StringMembers::ToUTF8(text);
    ReportLogMessage(message.c_str(), 0, mode == 4 ? "" : "Engine.cpp", 77, mode, 0);
}

void Probe::Throw(lintra::String* message)
{
    LINTRA_FRAME_AT(&Probe::Throw, "Probe.cs", 30);
    lintra::Raise(lintra::ExceptionKind::Argument, System::StringMembers::ToUTF8(message).c_str());
}

bool Probe::IsPositive(int32_t value)
{
    return value > 0;
}

bool Probe::ThrowBoolean()
{
    lintra::Raise(lintra::ExceptionKind::InvalidCast, "nope");
}

int32_t Probe::Sum10(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i,
                     int32_t j)
{
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g + 8 * h + 9 * i + 10 * j;
}

void Probe::Take(bool flag, int32_t number, float real, lintra::String* text, lintra::Object* object, Point& point,
                 lintra::ArrayOf<float>* samples)
{
    s_Flag = flag;
    s_Number = number;
    s_Real = real;
    s_Text = text;
    s_Object = object;
    s_PointSum = point.x + point.y;
    point.x = 100;
    s_SampleCount = samples != nullptr ? static_cast<int32_t>(samples->max_length) : -1;
}

int32_t Probe::Count()
{
    return ++calls;
}
} // namespace scriptbridgetest
