#pragma once

#include "Game/Analysis/CellaraGroupDef.h"
#include "Game/Analysis/KelmoGroupDef.h"
#include "Kits/Lintra/LintraList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Json
{
struct JsonNode;
}

// What the classification client reads from the service's and the game host's answers: the
// service's groups, the host's dataset list, a dataset configuration's pictures and a subject.
// Each reader takes any tree (a missing member reads as empty) and says why it refuses one.
namespace Game
{
// Records past this index are not looked at.
constexpr int32_t kMostAnswerRecords = 10000;

// A group the dataset choice may draw on.
struct CandidateGroup
{
    std::string id;
    std::string name;
};

// The groups of a groups answer up to the first record without "id", each into `groups`; those
// not "inactive" with active slides also into `candidates`. False at the first record whose
// "stats"/"active" is no whole number (it is the last in `groups`).
bool ReadServiceGroups(Json::JsonNode* answer, lintra::List<CellaraGroupDef*>* groups,
                       std::vector<CandidateGroup>& candidates, std::string& failure);

// The records of a dataset list up to the first without a "name", each into `records`; those not
// switched off also into `candidates`. False at the first candidate without a whole "priority".
bool ReadDatasetList(Json::JsonNode* answer, lintra::List<KelmoGroupDef*>* records,
                     lintra::List<KelmoGroupDef*>* candidates, std::string& failure);

// A dataset configuration: a JSON array of at least one question record; null with the reason
// for anything else.
Json::JsonNode* ConfigurationQuestions(Json::JsonNode* answer, std::string& failure);

// The kinds of a dataset's pictures, in the order each question downloads them.
enum class PictureKind
{
    Question,
    Help,
    Answer,
};

// One picture to download. Plain data only: the steps outlive the frames the downloads take,
// where the collector sees no native memory.
struct PictureStep
{
    PictureKind kind;
    int32_t question;
    int32_t answer;
    std::string value;
};

// The pictures of a configuration in download order; values under 3 characters mean none.
std::vector<PictureStep> PictureSteps(Json::JsonNode* configuration);
// Two pictures per question and one per answer that has one, as the loading panel counts them.
int32_t CountedPictures(Json::JsonNode* configuration);
// A picture value names a file directly in the persistent data folder or below it: never an
// absolute path or one with a ".." segment.
bool IsPlainPictureName(const std::string& value);

enum class SubjectRead
{
    // 19 characters or fewer: no subject.
    Empty,
    Read,
    // A subject without its "id" or the address of its image.
    Faulty,
};

struct SubjectRecord
{
    lintra::String* id = nullptr;
    lintra::String* workflowID = nullptr;
    lintra::String* cellaraID = nullptr;
    lintra::String* image = nullptr;
};

// The first subject of a subjects answer (or of a control-slide file) and its text.
SubjectRead ReadSubject(Json::JsonNode* answer, lintra::String* text, SubjectRecord& subject, std::string& failure);
} // namespace Game
