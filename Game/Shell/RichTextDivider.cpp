#include "Game/Shell/RichTextDivider.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Number.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(RichTextDivider, "Assembly-CSharp.dll", "", "RichTextDivider", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kMarker = "<split>";
// Top and centred horizontally.
constexpr dfAnchorStyle kAnchor = dfAnchorStyle::Top | dfAnchorStyle::CenterHorizontal;
// GUI pixels to the world units of the band.
constexpr float kPixelsPerUnit = 1200.0f;
constexpr float kSectionMargin = 1.4f;
} // namespace

std::vector<std::string> SplitSections(const std::string& text)
{
    std::vector<std::string> sections;
    const std::string marker(kMarker);
    size_t from = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from))
    {
        sections.push_back(text.substr(from, at - from));
        from = at + marker.size();
    }
    sections.push_back(text.substr(from));
    return sections;
}

void RichTextDivider::ctor()
{
    newText = lintra::NewArrayOf<KestoEngine::GameObject*>(lintra::ClassOf<KestoEngine::GameObject*>(), kMaxSections);
    nt = lintra::NewArrayOf<dfRichTextLabel*>(lintra::ClassOf<dfRichTextLabel*>(), kMaxSections);
    sectionheights = lintra::NewArrayOf<float>(lintra::ClassOf<float>(), kMaxSections);
}

void RichTextDivider::Start()
{
    if (t == nullptr || rtgo == nullptr)
    {
        GameError("[RichTextDivider] \"" + GameUtf8(get_gameObject()->get_name()) +
                  "\" needs its text label and the section template");
        return;
    }
    std::vector<std::string> sections = SplitSections(GameUtf8(t->get_Text()));
    KestoEngine::Object::DestroyImmediate(t);
    t = nullptr;
    if (sections.size() > static_cast<size_t>(kMaxSections))
    {
        GameError("[RichTextDivider] The text has " + std::to_string(sections.size()) + " sections; only the first " +
                  std::to_string(kMaxSections) + " are shown");
        sections.resize(kMaxSections);
    }
    numberofObjects = static_cast<int32_t>(sections.size());
    float y = 0.0f;
    for (int32_t i = 0; i < numberofObjects; ++i)
    {
        auto* clone = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(rtgo));
        auto* label = lintra::As<dfRichTextLabel>(clone->GetComponent(GameText("dfRichTextLabel")));
        newText->Elements()[i] = clone;
        nt->Elements()[i] = label;
        clone->get_transform()->set_parent(get_transform());
        clone->set_name(GameText("part_" + std::to_string(i)));
        if (label == nullptr)
            continue;
        label->set_Text(GameText(kMarker + sections[static_cast<size_t>(i)]));
        label->set_Position(KestoEngine::Vector3(125.0f, y, 0.0f));
        y -= label->get_Height();
        label->set_Anchor(kAnchor);
    }
}

void RichTextDivider::Update()
{
    if (cycles < kLayoutFrames)
    {
        float x = -500.0f;
        for (int32_t i = 0; i < numberofObjects; ++i)
        {
            dfRichTextLabel* label = nt->Elements()[i];
            if (label == nullptr)
                continue;
            const float height = label->get_Height();
            label->set_Position(KestoEngine::Vector3(-label->get_Width() / 2.0f, x, 0.0f));
            GameLog(std::to_string(i) + "nt[i].Height" + GameUtf8(System::SingleMembers::ToString(height / kPixelsPerUnit)));
            sectionheights->Elements()[i] = height / kPixelsPerUnit + kSectionMargin;
            label->set_Anchor(kAnchor);
            x -= height;
        }
        ++cycles;
        return;
    }
    for (int32_t i = 0; i < numberofObjects; ++i)
    {
        dfRichTextLabel* label = nt->Elements()[i];
        if (label == nullptr)
            continue;
        const float p = newText->Elements()[i]->get_transform()->get_position().y;
        label->set_IsVisible(p > kBandBottom && p < sectionheights->Elements()[i] + kBandTop);
    }
}
} // namespace Game
