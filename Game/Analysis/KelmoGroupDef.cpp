#include "Game/Analysis/KelmoGroupDef.h"

#include "Game/Analysis/CelExchange.h"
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

KelmoGroupDef* KelmoGroupDef::FromJson(Json::JsonNode* node)
{
    auto* record = lintra::New<KelmoGroupDef>(&lintra::ClassStorage<KelmoGroupDef>());
    record->PopulateFromJson(node);
    return record;
}

void KelmoGroupDef::PopulateFromJson(Json::JsonNode* node)
{
    name = Child(node, "name")->get_Value();
    id = Child(node, "id")->get_Value();
    configUrl = Child(node, "config_url")->get_Value();
    activeText = Child(node, "active")->get_Value();
    active = Child(node, "active")->get_AsBool();
    hasPriority = System::Int32Members::TryParse(Child(node, "priority")->get_Value(), priority);
    comment = Child(node, "comment")->get_Value();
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
