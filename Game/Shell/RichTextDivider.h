#pragma once

#include "Kits/GuiKit/dfRichTextLabel.h"

#include <string>
#include <vector>

// Shows a rich text too long for one label (the terms): the scene's label holds it in sections
// between "<split>" markers; at start each section becomes a clone of the template "part_<i>",
// stacked under the divider; ten frames of layout later only the clones inside the visible band
// are drawn.
namespace Game
{
struct RichTextDivider : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(RichTextDivider, KestoEngine::MonoBehaviour)

    static constexpr int32_t kMaxSections = 100;
    static constexpr int32_t kLayoutFrames = 10;
    static constexpr float kBandBottom = 98.0f;
    static constexpr float kBandTop = 100.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfRichTextLabel*, t)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, rtgo)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<KestoEngine::GameObject*>*, newText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<dfRichTextLabel*>*, nt)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::ArrayOf<float>*, sectionheights)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, numberofObjects)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, cycles)

    void ctor();
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// The sections between "<split>" markers; empty pieces count.
std::vector<std::string> SplitSections(const std::string& text);
} // namespace Game
