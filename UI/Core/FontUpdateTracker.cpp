#include "UI/Core/FontUpdateTracker.h"

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Text/Font.h"
#include "UI/Core/Text.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
FontUpdateTracker::FontMap* FontUpdateTracker::m_Tracked = nullptr;

// clang-format off
LINTRA_CLASS(FontUpdateTracker, kUIAssembly, "KestoEngine.UI", "FontUpdateTracker", lintra::Object,
             lintra::kClassPublic | lintra::kClassAbstract | lintra::kClassSealed)
    LINTRA_STATIC_FIELD(m_Tracked, lintra::kFieldPrivate)
    LINTRA_METHOD(TrackText, lintra::kMethodPublic)
    LINTRA_METHOD(UntrackText, lintra::kMethodPublic)
    LINTRA_METHOD(RebuildForFont, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkFontUpdateTrackerClasses()
{
}

FontUpdateTracker::FontMap* FontUpdateTracker::GetTracked()
{
    if (m_Tracked == nullptr)
        m_Tracked = FontMap::New();
    return m_Tracked;
}

void FontUpdateTracker::TrackText(Text* t)
{
    if (!KestoEngine::Object::op_Implicit(t))
        return;
    Font* font = t->get_font();
    if (!KestoEngine::Object::op_Implicit(font))
        return;
    TextList* texts = nullptr;
    if (!GetTracked()->TryGetValue(font, texts))
    {
        texts = TextList::New();
        GetTracked()->set_Item(font, texts);
        using Callback = Font::FontTextureRebuildCallback;
        auto* rebuild = System::DelegateFromLambda<Callback>([font] { RebuildForFont(font); });
        font->set_textureRebuildCallback(
            lintra::Cast<Callback>(System::Delegate::Combine(font->get_textureRebuildCallback(), rebuild)));
    }
    if (!texts->Contains(t))
        texts->Add(t);
}

void FontUpdateTracker::UntrackText(Text* t)
{
    // A destroyed text still leaves: it calls this from its last font callback.
    if (t == nullptr)
        return;
    Font* font = t->get_font();
    if (!KestoEngine::Object::op_Implicit(font))
        return;
    TextList* texts = nullptr;
    if (GetTracked()->TryGetValue(font, texts))
        texts->Remove(t);
}

void FontUpdateTracker::RebuildForFont(Font* f)
{
    TextList* texts = nullptr;
    if (!GetTracked()->TryGetValue(f, texts))
        return;
    // A text found destroyed leaves the list from inside its own call.
    for (int32_t i = 0; i < texts->get_Count(); ++i)
    {
        Text* text = texts->get_Item(i);
        const int32_t before = texts->get_Count();
        text->FontTextureChanged();
        if (texts->get_Count() < before)
            --i;
    }
}
} // namespace KestoEngine::UI
