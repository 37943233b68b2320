#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/Lintra/LintraList.h"

// Tells every text of a font that the font's glyph texture was rebuilt, so that layouts made
// before the rebuild (which point at glyphs that moved) are made again.
namespace KestoEngine
{
struct Font;
}

namespace KestoEngine::UI
{
struct Text;

struct FontUpdateTracker : lintra::Object
{
    LINTRA_OBJECT(FontUpdateTracker, lintra::Object)
    using TextList = lintra::List<Text*>;
    using FontMap = System::Collections::Generic::Dictionary<Font*, TextList*>;

    static FontMap* m_Tracked;

    // Ignored for a missing text or one without a font. The first text of a font joins the
    // font's rebuild callback, which stays joined after its texts are gone.
    static void TrackText(Text* t);
    static void UntrackText(Text* t);
    // The callback the font calls after a rebuild: every text tracked for it, in list order.
    static void RebuildForFont(Font* f);

    static FontMap* GetTracked();
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkFontUpdateTrackerClasses();
} // namespace KestoEngine::UI
