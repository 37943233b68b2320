#include "Game/Analysis/KelmoGroupDef.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(KelmoGroupDef, "Assembly-CSharp.dll", "", "KelmoGroupDef", lintra::Object, lintra::kClassPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
lintra::String* Member(Json::JsonNode* node, const char* key)
{
    return node->get_Item(GameText(key))->get_Value();
}
} // namespace

KelmoGroupDef* KelmoGroupDef::FromJson(Json::JsonNode* node)
{
    auto* record = lintra::New<KelmoGroupDef>(&lintra::ClassStorage<KelmoGroupDef>());
    record->PopulateFromJson(node);
    return record;
}

void KelmoGroupDef::PopulateFromJson(Json::JsonNode* node)
{
    name = Member(node, "name");
    id = Member(node, "id");
    configUrl = Member(node, "config_url");
    activeText = Member(node, "active");
    active = node->get_Item(GameText("active"))->get_AsBool();
    hasPriority = System::Int32Members::TryParse(Member(node, "priority"), priority);
    comment = Member(node, "comment");
}

bool KelmoGroupDef::IsCandidate()
{
    return GameUtf8(activeText) != "false";
}

lintra::String* KelmoGroupDef::ToShortString()
{
    return GameText("[" + GameUtf8(name) + " active=" + BoolText(active) + "]");
}

lintra::String* KelmoGroupDef::ToString()
{
    return GameText("[KelmoGroupDef name=" + GameUtf8(name) + " active=" + BoolText(active) +
                    " priority=" + std::to_string(priority) + "]");
}
} // namespace Game
