#pragma once

#include "Tools/ServiceStandIn/StandInFaults.h"
#include "Tools/ServiceStandIn/StandInSlides.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The generated world the stand-in serves, the same for one seed: datasets of stained samples
// (the game host's lists, configurations and images, and control slides), the service groups
// they draw on, their subjects with slides, and a community of volunteers whose answers give
// each subject a known majority per question. Everything is made from the seed alone, so any
// file can be made again, in any order, with the same bytes.
namespace StandIn
{
// Language keys of the configurations' texts, in the game's language order.
inline constexpr const char* kLanguageKeys[5] = {"text", "text-es", "text-fr", "text-ge", "text-it"};
// Questions and answer columns the community's totals cover.
inline constexpr int kMaximumQuestions = 5;
inline constexpr int kAnswerColumns = 10;

// A text in the five languages; an empty entry is not given in that language.
using LocalisedText = std::array<std::string, 5>;

// What a question asks about the slide, which decides the answer a careful volunteer gives.
enum class QuestionTopic
{
    Stained,
    Colour,
    Strength,
    Location,
    FewToMost,
    TenthsStained,
    Shape,
    Count,
};

struct StandInAnswer
{
    LocalisedText text;
    // The image's file name on the host ("" for none).
    std::string image;
    bool skip = false;
};

struct StandInQuestion
{
    QuestionTopic topic = QuestionTopic::Stained;
    LocalisedText text;
    std::string image;
    LocalisedText help;
    std::string helpImage;
    std::vector<StandInAnswer> answers;
};

using AnswerCounts = std::array<std::array<int, kAnswerColumns>, kMaximumQuestions>;

struct StandInSubject
{
    std::string id;
    std::string cellaraId;
    SlideLook look;
    // The answers a careful volunteer gives, one per question (0: not asked, after a "No" or
    // a skip), and the community's totals with the most given answer per question.
    std::array<int, kMaximumQuestions> truth{};
    int classificationCount = 0;
    AnswerCounts answerCounts{};
    // Five characters, "0" for questions beyond the configuration.
    std::string majority;
};

struct StandInDataset
{
    std::string name;
    // What its question images are made from.
    uint64_t seed = 0;
    std::string workflowId;
    std::string groupId;
    std::string groupCellaraId;
    // "active" or "inactive".
    std::string groupState;
    std::string comment;
    StainColour stain = StainColour::Brown;
    StainTarget target = StainTarget::Nucleus;
    // 5, or fewer when only some languages are written.
    int languageCount = 5;
    std::vector<StandInQuestion> questions;
    std::vector<StandInSubject> subjects;
    // Control slides 1 to 3: subjects with expert totals; their best answers, concatenated.
    std::vector<StandInSubject> controls;
    std::vector<std::string> controlAnswers;
    std::string createdAt;
    std::string updatedAt;
};

// One record of a dataset list.
struct DatasetListEntry
{
    size_t dataset = 0;
    int priority = 0;
    bool active = true;
};

enum class DatasetList
{
    Production,
    Development,
    Simple,
};

// A service group that no dataset names.
struct StandInLooseGroup
{
    std::string id;
    std::string cellaraId;
    std::string name;
    std::string state;
    int activeSlides = 0;
};

struct StandInCatalogue
{
    uint64_t seed = 0;
    std::vector<StandInDataset> datasets;
    std::array<std::vector<DatasetListEntry>, 3> lists;
    std::vector<StandInLooseGroup> looseGroups;
    // Classifications of the whole project before any post.
    int64_t communityClassifications = 0;
};

StandInCatalogue GenerateStandInCatalogue(uint64_t seed);

// Where the served files live; both end in "/".
struct StandInAddresses
{
    // "http://127.0.0.1:<port>/".
    std::string root;
    std::string Host() const { return root + "host/"; }
    std::string DatasetFolder(const StandInDataset& dataset) const { return Host() + dataset.name + "/"; }
    std::string Slide(const StandInDataset& dataset, const StandInSubject& subject) const;
};

// What the stand-in adds to the generated totals: the classifications it was posted.
struct SubjectTotals
{
    int classifications = 0;
    AnswerCounts answerCounts{};
};

// Host files.
std::string StartupJson(const StandInAddresses& addresses);
std::string DatasetListJson(const StandInCatalogue& catalogue, DatasetList list, const StandInAddresses& addresses,
                            Malformation malformation);
std::string ConfigurationJson(const StandInDataset& dataset, Malformation malformation);
// Control slide n (from 1) of a dataset: an array holding the subject with its totals.
std::string ControlSlideJson(const StandInDataset& dataset, int number, const StandInAddresses& addresses,
                             Malformation malformation);
// The images a configuration names, by file name, and a slide's JPEG.
std::vector<std::string> ConfigurationImageNames(const StandInDataset& dataset);
std::vector<uint8_t> ConfigurationImage(const StandInDataset& dataset, const std::string& name);
std::vector<uint8_t> SlideJPEG(const StandInSubject& subject);

// Service answers.
std::string GroupsJson(const StandInCatalogue& catalogue, Malformation malformation);
// A subject as the subjects of a group list it.
void WriteSubjectRecord(class JsonWriter& json, const StandInDataset& dataset, const StandInSubject& subject,
                        const StandInAddresses& addresses, Malformation malformation);
// One subject with its totals, the generated ones plus those given.
void WriteSubjectTotals(JsonWriter& json, const StandInDataset& dataset, const StandInSubject& subject,
                        const SubjectTotals& added, const StandInAddresses& addresses, Malformation malformation);

// What tests need to know of the data: datasets, their subjects with their majorities and
// classification counts, and the control answers.
std::string ManifestJson(const StandInCatalogue& catalogue, const StandInAddresses& addresses);

// Every file of the data by its path under the root ("host/datasets.json", "slides/...",
// "manifest.json"), as served at the addresses.
std::map<std::string, std::vector<uint8_t>> StandInDataFiles(const StandInCatalogue& catalogue,
                                                             const StandInAddresses& addresses);
} // namespace StandIn
