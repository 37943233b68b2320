#pragma once

#include "Kits/Json/JsonNode.h"

#include <cstdint>

// One dataset of the game host's dataset list: the service group it draws its slides from, the
// folder of its question configuration and images, and its place in the choice (smaller
// priority first). `hasPriority` says whether "priority" was a whole number at all.
namespace Game
{
struct KelmoGroupDef : lintra::Object
{
    LINTRA_OBJECT(KelmoGroupDef, lintra::Object)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, name)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, id)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, configUrl)
    // The record's "active" text; only exactly "false" leaves a dataset out of the choice.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, activeText)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, active)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, priority)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, hasPriority)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, comment)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, KelmoGroupDef*, FromJson, Json::JsonNode* node)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PopulateFromJson, Json::JsonNode* node)
    // Whether the dataset takes part in the choice.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsCandidate)
    // "[KelmoGroupDef name=... active=... priority=...]", and the short "[name active=...]".
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, ToShortString)
    lintra::String* ToString() override;
};
} // namespace Game
