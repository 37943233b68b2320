#pragma once

#include "Kits/Json/JsonNode.h"

#include <cstdint>

// One subject group of the classification service, with its slide statistics. A group counts
// for the dataset choice when its state is not "inactive" and it has active slides;
// `hasActiveCount` says whether "stats"/"active" was a whole number at all.
namespace Game
{
struct CellaraGroupDef : lintra::Object
{
    LINTRA_OBJECT(CellaraGroupDef, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, id)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, cellaraId)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, name)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, projectId)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, state)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, active)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int64_t, creationTimestampMs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int64_t, lastUpdatedTimestampMs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, classificationCount)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, activeSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, completedSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, inactiveSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, pausedSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, totalSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, hasActiveSlides)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, hasActiveCount)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, CellaraGroupDef*, FromJson, Json::JsonNode* node)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PopulateFromJson, Json::JsonNode* node)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PopulateFromStatsJson, Json::JsonNode* stats)
    // The date text as a universal file time (100-nanosecond units since 1601-01-01); 0 for a
    // text that is no date.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, int64_t, GetTimestampFromDateString, lintra::String* text)
    // Whether the group takes part in the dataset choice.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsCandidate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, ToShortString)
    lintra::String* ToString() override;
};
} // namespace Game
