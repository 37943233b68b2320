#include "Game/Analysis/CelReaders.h"

#include "Game/Analysis/CelExchange.h"
#include "Game/Shell/GameLog.h"
#include "Kits/Json/JsonArray.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraCast.h"

namespace Game
{
namespace
{
// Shorter subject answers hold no subject.
constexpr int32_t kShortestSubjectAnswer = 20;
} // namespace

bool ReadServiceGroups(Json::JsonNode* answer, lintra::List<CellaraGroupDef*>* groups,
                       std::vector<CandidateGroup>& candidates, std::string& failure)
{
    for (int32_t i = 0; i < kMostAnswerRecords; ++i)
    {
        Json::JsonNode* record = answer->get_Item(i);
        if (TextOf(record, "id").empty())
            break;
        CellaraGroupDef* group = CellaraGroupDef::FromJson(record);
        groups->Add(group);
        if (!group->hasActiveCount)
        {
            failure = "group " + GameUtf8(group->id) + " has no whole \"stats\"/\"active\" count";
            return false;
        }
        if (group->IsCandidate())
            candidates.push_back(CandidateGroup{GameUtf8(group->id), GameUtf8(group->name)});
    }
    return true;
}

bool ReadDatasetList(Json::JsonNode* answer, lintra::List<KelmoGroupDef*>* records,
                     lintra::List<KelmoGroupDef*>* candidates, std::string& failure)
{
    for (int32_t i = 0; i < kMostAnswerRecords; ++i)
    {
        Json::JsonNode* record = answer->get_Item(i);
        if (TextOf(record, "name").empty())
            break;
        KelmoGroupDef* dataset = KelmoGroupDef::FromJson(record);
        records->Add(dataset);
        if (!dataset->IsCandidate())
            continue;
        if (!dataset->hasPriority)
        {
            failure = "dataset " + GameUtf8(dataset->name) + " has no whole \"priority\"";
            return false;
        }
        candidates->Add(dataset);
    }
    return true;
}

Json::JsonNode* ConfigurationQuestions(Json::JsonNode* answer, std::string& failure)
{
    if (!lintra::IsInst<Json::JsonArray>(answer) || answer->get_Count() == 0)
    {
        failure = "the configuration holds no questions";
        return nullptr;
    }
    return answer;
}

std::vector<PictureStep> PictureSteps(Json::JsonNode* configuration)
{
    std::vector<PictureStep> steps;
    auto add = [&steps](PictureKind kind, int32_t question, int32_t answer, lintra::String* value) {
        if (value != nullptr && value->length >= 3)
            steps.push_back(PictureStep{kind, question, answer, GameUtf8(value)});
    };
    for (int32_t q = 0; q < configuration->get_Count(); ++q)
    {
        Json::JsonNode* question = configuration->get_Item(q);
        add(PictureKind::Question, q, 0, Child(question, "q_image_url")->get_Value());
        add(PictureKind::Help, q, 0, Child(Child(question, "help"), "help_image_url")->get_Value());
        Json::JsonNode* answers = Child(question, "answers");
        for (int32_t a = 0; a < answers->get_Count(); ++a)
            add(PictureKind::Answer, q, a, Child(answers->get_Item(a), "ans_image_url")->get_Value());
    }
    return steps;
}

int32_t CountedPictures(Json::JsonNode* configuration)
{
    int32_t total = 0;
    for (int32_t q = 0; q < configuration->get_Count(); ++q)
    {
        total += 2;
        Json::JsonNode* answers = Child(configuration->get_Item(q), "answers");
        for (int32_t a = 0; a < answers->get_Count(); ++a)
        {
            lintra::String* value = Child(answers->get_Item(a), "ans_image_url")->get_Value();
            total += value != nullptr && value->length > 2 ? 1 : 0;
        }
    }
    return total;
}

bool IsPlainPictureName(const std::string& value)
{
    if (value.empty() || value.front() == '/' || value.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= value.size())
    {
        size_t end = value.find('/', start);
        if (end == std::string::npos)
            end = value.size();
        if (value.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

SubjectRead ReadSubject(Json::JsonNode* answer, lintra::String* text, SubjectRecord& subject, std::string& failure)
{
    if (text == nullptr || text->length < kShortestSubjectAnswer)
        return SubjectRead::Empty;
    Json::JsonNode* first = answer->get_Item(0);
    subject.workflowID = Child(first, "workflow_ids")->get_Item(0)->get_Value();
    subject.cellaraID = Child(first, "cellara_id")->get_Value();
    subject.id = Child(first, "id")->get_Value();
    subject.image = Child(first, "location")->get_Item(0)->get_Value();
    if (GameUtf8(subject.id).empty() || GameUtf8(subject.image).empty())
    {
        failure = "the subject has no \"id\" or \"location\"";
        return SubjectRead::Faulty;
    }
    return SubjectRead::Read;
}
} // namespace Game
