#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

// How a style looks in one state: its background texture and text colour. Owns its native
// record unless a style handed it out (m_SourceStyle keeps that style alive).
namespace KestoEngine
{
struct Texture2D;

struct GUIStyleState : lintra::Object
{
    LINTRA_OBJECT(GUIStyleState, lintra::Object)
    intptr_t m_Ptr;
    lintra::Object* m_SourceStyle;

    void ctor();
    static GUIStyleState* FromStyle(lintra::Object* sourceStyle, intptr_t source);
    void Finalize() override;

    Texture2D* get_background();
    void set_background(Texture2D* value);
    Color get_textColor();
    void set_textColor(Color value);

    void Init();
    void Cleanup();
    void SetBackgroundInternal(Texture2D* value);
    Texture2D* GetBackgroundInternal();
    void INTERNAL_get_textColor(Color& value);
    void INTERNAL_set_textColor(Color& value);
};

void LinkGUIStyleStateClasses();
} // namespace KestoEngine
