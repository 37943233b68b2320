#include "Game/Analysis/CellaraGroupDef.h"

#include "Game/Analysis/CelExchange.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/DateTime.h"
#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(CellaraGroupDef, "Assembly-CSharp.dll", "", "CellaraGroupDef", lintra::Object, lintra::kClassPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

namespace
{
// A count the records give as a whole number; 0 for anything else.
int32_t Count(Json::JsonNode* node, const char* key, bool* whole = nullptr)
{
    int32_t value = 0;
    const bool parsed = System::Int32Members::TryParse(Child(node, key)->get_Value(), value);
    if (whole != nullptr)
        *whole = parsed;
    return parsed ? value : 0;
}
} // namespace

CellaraGroupDef* CellaraGroupDef::FromJson(Json::JsonNode* node)
{
    auto* record = lintra::New<CellaraGroupDef>(&lintra::ClassStorage<CellaraGroupDef>());
    record->PopulateFromJson(node);
    return record;
}

void CellaraGroupDef::PopulateFromJson(Json::JsonNode* node)
{
    id = Child(node, "id")->get_Value();
    cellaraId = Child(node, "cellara_id")->get_Value();
    name = Child(node, "name")->get_Value();
    projectId = Child(node, "project_id")->get_Value();
    state = Child(node, "state")->get_Value();
    active = GameUtf8(System::StringMembers::ToLower(state)) == "active";
    creationTimestampMs = GetTimestampFromDateString(Child(node, "created_at")->get_Value());
    lastUpdatedTimestampMs = GetTimestampFromDateString(Child(node, "updated_at")->get_Value());
    classificationCount = Count(node, "classification_count");
    PopulateFromStatsJson(Child(node, "stats"));
}

void CellaraGroupDef::PopulateFromStatsJson(Json::JsonNode* stats)
{
    activeSlides = Count(stats, "active", &hasActiveCount);
    completedSlides = Count(stats, "complete");
    inactiveSlides = Count(stats, "inactive");
    pausedSlides = Count(stats, "paused");
    totalSlides = Count(stats, "total");
    hasActiveSlides = activeSlides > 0;
}

int64_t CellaraGroupDef::GetTimestampFromDateString(lintra::String* text)
{
    System::DateTime date{};
    if (text == nullptr || !System::DateTime::TryParse(GameUtf8(text), date) ||
        date.ToUniversalTime().get_Ticks() < System::DateTime::kFileTimeOffsetTicks)
        return 0;
    return date.ToFileTimeUtc();
}

bool CellaraGroupDef::IsCandidate()
{
    return GameUtf8(state) != "inactive" && activeSlides > 0;
}

lintra::String* CellaraGroupDef::ToShortString()
{
    return GameText("[" + GameUtf8(name) + " state=" + GameUtf8(state) + " activeSlides=" +
                    std::to_string(activeSlides) + " classificationCount=" + std::to_string(classificationCount) + "]");
}

lintra::String* CellaraGroupDef::ToString()
{
    return GameText("[CellaraGroupDef name=" + GameUtf8(name) + " state=" + GameUtf8(state) + " active=" +
                    BoolText(active) + " activeSlides=" + std::to_string(activeSlides) +
                    " classificationCount=" + std::to_string(classificationCount) + "]");
}
} // namespace Game
