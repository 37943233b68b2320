#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"

// What a control shows: a text, an image and a tooltip. The engine reads the three fields by
// name when it converts a content for a control.
namespace KestoEngine
{
struct Texture;

struct GUIContent : lintra::Object
{
    LINTRA_OBJECT(GUIContent, lintra::Object)
    lintra::String* m_Text;
    Texture* m_Image;
    lintra::String* m_Tooltip;

    static GUIContent* s_None;
    static GUIContent* s_Text;
    static GUIContent* s_Image;

    void ctor();
    void ctor(lintra::String* text);
    void ctor(Texture* image);
    void ctor(lintra::String* text, Texture* image);
    static GUIContent* New(lintra::String* text);

    lintra::String* get_text();
    void set_text(lintra::String* value);
    Texture* get_image();
    void set_image(Texture* value);
    lintra::String* get_tooltip();
    void set_tooltip(lintra::String* value);

    // One reused content per kind, for controls given a plain text or image; valid until the
    // next call of the same kind.
    static GUIContent* Temp(lintra::String* text);
    static GUIContent* Temp(Texture* image);
    static void ClearStaticCache();
    static GUIContent* get_none();
};

void LinkGUIContentClasses();
} // namespace KestoEngine
