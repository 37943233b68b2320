#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Rect.h"

#include <cstdint>

// Four pixel insets of a rectangle. The managed object owns its native record unless it was
// handed out by a style, whose record holds it (m_SourceStyle keeps that style alive).
namespace KestoEngine
{
struct RectOffset : lintra::Object
{
    LINTRA_OBJECT(RectOffset, lintra::Object)
    intptr_t m_Ptr;
    lintra::Object* m_SourceStyle;

    void ctor();
    void ctor(int32_t left, int32_t right, int32_t top, int32_t bottom);
    // An offset that lies inside a style's native record.
    static RectOffset* FromStyle(lintra::Object* sourceStyle, intptr_t source);
    void Finalize() override;

    int32_t get_left();
    void set_left(int32_t value);
    int32_t get_right();
    void set_right(int32_t value);
    int32_t get_top();
    void set_top(int32_t value);
    int32_t get_bottom();
    void set_bottom(int32_t value);
    int32_t get_horizontal();
    int32_t get_vertical();
    Rect Add(Rect rect);
    Rect Remove(Rect rect);
    lintra::String* ToString() override;

    void Init();
    void Cleanup();
};

void LinkRectOffsetClasses();
} // namespace KestoEngine
