#include "ScriptingAPI/IMGUI/RectOffset.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Core/InternalCallBinding.h"

namespace KestoEngine
{
// clang-format off
LINTRA_CLASS(RectOffset, "KestoEngine.dll", "KestoEngine", "RectOffset", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_FIELD(m_Ptr, lintra::kFieldPrivate)
    LINTRA_FIELD(m_SourceStyle, lintra::kFieldPrivate)
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)())
    LINTRA_CTOR_OVERLOAD(ctor, void (Self::*)(int32_t, int32_t, int32_t, int32_t))
    LINTRA_METHOD(get_left, lintra::kMethodPublic)
    LINTRA_METHOD(set_left, lintra::kMethodPublic)
    LINTRA_METHOD(get_right, lintra::kMethodPublic)
    LINTRA_METHOD(set_right, lintra::kMethodPublic)
    LINTRA_METHOD(get_top, lintra::kMethodPublic)
    LINTRA_METHOD(set_top, lintra::kMethodPublic)
    LINTRA_METHOD(get_bottom, lintra::kMethodPublic)
    LINTRA_METHOD(set_bottom, lintra::kMethodPublic)
    LINTRA_METHOD(get_horizontal, lintra::kMethodPublic)
    LINTRA_METHOD(get_vertical, lintra::kMethodPublic)
    LINTRA_METHOD(Add, lintra::kMethodPublic)
    LINTRA_METHOD(Remove, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkRectOffsetClasses()
{
}

namespace
{
using RectOffsetGetter = int32_t (*)(RectOffset*);
using RectOffsetSetter = void (*)(RectOffset*, int32_t);
} // namespace

void RectOffset::ctor()
{
    Init();
}

void RectOffset::ctor(int32_t left, int32_t right, int32_t top, int32_t bottom)
{
    Init();
    set_left(left);
    set_right(right);
    set_top(top);
    set_bottom(bottom);
}

RectOffset* RectOffset::FromStyle(lintra::Object* sourceStyle, intptr_t source)
{
    auto* offset = lintra::New<RectOffset>(&lintra::ClassStorage<RectOffset>());
    offset->m_SourceStyle = sourceStyle;
    offset->m_Ptr = source;
    return offset;
}

void RectOffset::Finalize()
{
    // An offset inside a style's record is freed with the style.
    if (m_SourceStyle == nullptr && m_Ptr != 0)
        Cleanup();
}

int32_t RectOffset::get_left()
{
    static RectOffsetGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_left()")(this);
}

void RectOffset::set_left(int32_t value)
{
    static RectOffsetSetter s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::set_left(System.Int32)")(this, value);
}

int32_t RectOffset::get_right()
{
    static RectOffsetGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_right()")(this);
}

void RectOffset::set_right(int32_t value)
{
    static RectOffsetSetter s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::set_right(System.Int32)")(this, value);
}

int32_t RectOffset::get_top()
{
    static RectOffsetGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_top()")(this);
}

void RectOffset::set_top(int32_t value)
{
    static RectOffsetSetter s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::set_top(System.Int32)")(this, value);
}

int32_t RectOffset::get_bottom()
{
    static RectOffsetGetter s_Function = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_bottom()")(this);
}

void RectOffset::set_bottom(int32_t value)
{
    static RectOffsetSetter s_Function = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::set_bottom(System.Int32)")(this, value);
}

int32_t RectOffset::get_horizontal()
{
    static int32_t (*s_Function)(RectOffset*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_horizontal()")(this);
}

int32_t RectOffset::get_vertical()
{
    static int32_t (*s_Function)(RectOffset*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::get_vertical()")(this);
}

Rect RectOffset::Add(Rect rect)
{
    static Rect (*s_Function)(RectOffset*, Rect*) = nullptr;
    return BindInternalCall(s_Function, "KestoEngine.RectOffset::INTERNAL_CALL_Add(KestoEngine.RectOffset,KestoEngine.Rect&)")(
        this, &rect);
}

Rect RectOffset::Remove(Rect rect)
{
    static Rect (*s_Function)(RectOffset*, Rect*) = nullptr;
    return BindInternalCall(s_Function,
                            "KestoEngine.RectOffset::INTERNAL_CALL_Remove(KestoEngine.RectOffset,KestoEngine.Rect&)")(this,
                                                                                                                   &rect);
}

lintra::String* RectOffset::ToString()
{
    return System::StringMembers::Format(lintra::NewStringUTF8("RectOffset (l:{0} r:{1} t:{2} b:{3})"),
                                         lintra::BoxValue(get_left()), lintra::BoxValue(get_right()),
                                         lintra::BoxValue(get_top()), lintra::BoxValue(get_bottom()));
}

void RectOffset::Init()
{
    static void (*s_Function)(RectOffset*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::Init()")(this);
}

void RectOffset::Cleanup()
{
    static void (*s_Function)(RectOffset*) = nullptr;
    BindInternalCall(s_Function, "KestoEngine.RectOffset::Cleanup()")(this);
}
} // namespace KestoEngine
