#include "Tools/ServiceStandIn/StandInDatasets.h"

#include "Tools/ServiceStandIn/JsonWriter.h"
#include "Tools/ServiceStandIn/StandInRandom.h"
#include "Tools/ServiceStandIn/StandInTexts.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace StandIn
{
namespace
{
// Slides as the service holds them; the game stores them again as JPEG at quality 75.
constexpr int kSlideWidth = 512;
constexpr int kSlideHeight = 384;
constexpr int kSlideQuality = 88;
constexpr int kQuestionImageWidth = 240;
constexpr int kQuestionImageHeight = 180;
constexpr int kAnswerImageWidth = 160;
constexpr int kAnswerImageHeight = 120;
// How often a volunteer of the generated community gives the careful answer.
constexpr double kVolunteerAccuracy = 0.8;
constexpr double kExpertAccuracy = 0.92;
constexpr int kControlSlides = 3;
constexpr int kExpertClassifications = 60;
// Every sixth subject has been seen by fewer than five volunteers.
constexpr int kFewClassificationsEvery = 6;

constexpr double kStainedShares[] = {0.1, 0.25, 0.5, 0.75, 0.95};
constexpr int kCellCounts[] = {8, 15, 25, 35, 45, 55, 70, 90};

struct DatasetPlan
{
    const char* name;
    StainColour stain;
    StainTarget target;
    const char* groupState;
    int languageCount;
    std::vector<QuestionTopic> topics;
    int subjects;
    const char* comment;
};

// The datasets: two fully written ones the lists prefer, one whose group the service keeps
// inactive, one the host list switches off, and one written in English and Spanish only.
const std::vector<DatasetPlan>& DatasetPlans()
{
    using T = QuestionTopic;
    static const std::vector<DatasetPlan> plans = {
        {"brown_nuclei", StainColour::Brown, StainTarget::Nucleus, "active", 5,
         {T::Stained, T::Colour, T::Strength, T::FewToMost}, 30, "Brown nuclear stain on breast tissue"},
        {"red_membranes", StainColour::Red, StainTarget::Membrane, "active", 5,
         {T::Stained, T::Location, T::Strength, T::TenthsStained, T::Shape}, 30, "Red membrane stain"},
        {"blue_nuclei", StainColour::Blue, StainTarget::Nucleus, "inactive", 5, {T::Stained, T::Strength, T::Count},
         12, "Retired: blue nuclear stain"},
        {"purple_cytoplasm", StainColour::Purple, StainTarget::Cytoplasm, "active", 5, {T::Stained, T::Strength}, 12,
         "Switched off on the host"},
        {"amber_cytoplasm", StainColour::Amber, StainTarget::Cytoplasm, "active", 2,
         {T::Stained, T::Count, T::Strength}, 24, "Amber cytoplasm stain, English and Spanish"},
    };
    return plans;
}

std::string Hex(StandInRandom& random, size_t digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < digits; ++i)
        text.push_back(kDigits[random.Below(16)]);
    return text;
}

std::string DateIn2014(StandInRandom& random)
{
    char text[32];
    std::snprintf(text, sizeof(text), "2014-%02d-%02dT%02d:%02d:%02dZ", 1 + random.Below(12), 1 + random.Below(28),
                  random.Below(24), random.Below(60), random.Below(60));
    return text;
}

int AnswerFor(QuestionTopic topic, const SlideLook& look)
{
    switch (topic)
    {
    case QuestionTopic::Stained: return look.strength > 0 ? 1 : 2;
    case QuestionTopic::Colour:
        return look.stain == StainColour::Brown ? 1 : look.stain == StainColour::Red ? 2 : look.stain == StainColour::Blue ? 3 : 4;
    case QuestionTopic::Strength: return look.strength;
    case QuestionTopic::Location:
        return look.target == StainTarget::Membrane ? 1 : look.target == StainTarget::Nucleus ? 2 : 3;
    case QuestionTopic::FewToMost:
        return look.stainedFraction < 0.2 ? 1 : look.stainedFraction < 0.4 ? 2 : look.stainedFraction < 0.65 ? 3 : 4;
    case QuestionTopic::TenthsStained:
    {
        int answer = 2;
        for (size_t i = 1; i < std::size(kStainedShares); ++i)
            answer += look.stainedFraction >= kStainedShares[i] - 0.01 ? 1 : 0;
        return answer;
    }
    case QuestionTopic::Shape: return look.shape == CellShape::Round ? 1 : look.shape == CellShape::Oval ? 2 : 3;
    case QuestionTopic::Count:
    {
        int answer = 1;
        for (const int count : kCellCounts)
            answer += look.cellCount > count ? 1 : 0;
        return answer;
    }
    }
    return 0;
}

// Whether an answer ends the slide: "No" to the first question, or a skip answer.
bool EndsSlide(const StandInQuestion& question, size_t index, int answer)
{
    return (index == 0 && answer == 2) ||
           (answer >= 1 && static_cast<size_t>(answer) <= question.answers.size() && question.answers[answer - 1].skip);
}

std::array<int, kMaximumQuestions> TruthOf(const StandInDataset& dataset, const SlideLook& look)
{
    std::array<int, kMaximumQuestions> truth{};
    for (size_t q = 0; q < dataset.questions.size() && q < kMaximumQuestions; ++q)
    {
        truth[q] = AnswerFor(dataset.questions[q].topic, look);
        if (EndsSlide(dataset.questions[q], q, truth[q]))
            break;
    }
    return truth;
}

// The most given answer per question when each is given strictly most often; -1 otherwise.
int StrictMajority(const std::array<int, kAnswerColumns>& counts)
{
    int best = 0;
    for (int i = 1; i < kAnswerColumns; ++i)
        if (counts[i] > counts[best])
            best = i;
    for (int i = 0; i < kAnswerColumns; ++i)
        if (i != best && counts[i] == counts[best])
            return -1;
    return best;
}

// Volunteers who go through the questions as the game asks them: mostly the careful answer,
// now and then another one; a "No" first or a skip ends their slide. Drawn again until every
// question's most given answer is the careful one, so the majority is known.
AnswerCounts SimulateCommunity(const StandInDataset& dataset, const std::array<int, kMaximumQuestions>& truth,
                               int volunteers, double accuracy, StandInRandom& random, bool needMajority)
{
    const size_t questions = std::min<size_t>(dataset.questions.size(), kMaximumQuestions);
    AnswerCounts counts{};
    for (int attempt = 0; attempt < 64; ++attempt)
    {
        counts = AnswerCounts{};
        for (int v = 0; v < volunteers; ++v)
        {
            bool ended = false;
            for (size_t q = 0; q < questions; ++q)
            {
                if (ended)
                {
                    ++counts[q][0];
                    continue;
                }
                const int answerCount = static_cast<int>(dataset.questions[q].answers.size());
                int answer = truth[q];
                if (answer == 0 || !random.Chance(accuracy))
                {
                    // Another answer than the careful one, any of them alike.
                    const int other = 1 + random.Below(answerCount - (truth[q] > 0 ? 1 : 0));
                    answer = truth[q] > 0 && other >= truth[q] ? other + 1 : other;
                }
                ++counts[q][static_cast<size_t>(answer)];
                ended = EndsSlide(dataset.questions[q], q, answer);
            }
        }
        bool agreed = true;
        for (size_t q = 0; q < questions; ++q)
            agreed = agreed && StrictMajority(counts[q]) == truth[q];
        if (!needMajority || agreed)
            return counts;
    }
    // An unlucky seed: the careful answers alone.
    counts = AnswerCounts{};
    for (size_t q = 0; q < questions; ++q)
        counts[q][static_cast<size_t>(truth[q])] = volunteers;
    return counts;
}

std::string MajorityText(const AnswerCounts& counts, size_t questions)
{
    std::string text;
    for (size_t q = 0; q < kMaximumQuestions; ++q)
    {
        int best = 0;
        if (q < questions)
            for (int i = 1; i < kAnswerColumns; ++i)
                if (counts[q][i] > counts[q][best])
                    best = i;
        text.push_back(static_cast<char>('0' + best));
    }
    return text;
}

// The answers a control slide's totals give, as the game reads them: per question the first
// answer with the strictly largest count above 0, "0" for a question nobody answered,
// concatenated.
std::string BestAnswers(const AnswerCounts& counts, size_t questions)
{
    std::string text;
    for (size_t q = 0; q < questions && q < kMaximumQuestions; ++q)
    {
        int best = 0;
        int bestCount = 0;
        for (int i = 0; i < kAnswerColumns; ++i)
            if (counts[q][i] > bestCount)
            {
                best = i;
                bestCount = counts[q][i];
            }
        text += std::to_string(best);
    }
    return text;
}

std::string QuestionImageName(const StandInDataset& dataset, size_t question, const char* part)
{
    return dataset.name + "_q" + std::to_string(question + 1) + part + ".png";
}

StandInQuestion MakeQuestion(const StandInDataset& dataset, size_t index, QuestionTopic topic)
{
    const TopicTexts& words = TopicWords(topic);
    StandInQuestion question;
    question.topic = topic;
    question.text = words.question;
    question.help = words.help;
    const bool withQuestionImage =
        topic == QuestionTopic::Stained || topic == QuestionTopic::Strength || topic == QuestionTopic::Count;
    const bool withHelpImage =
        topic == QuestionTopic::Stained || topic == QuestionTopic::Strength || topic == QuestionTopic::Location;
    // The staining layout shows its first three answers with pictures, the weak, moderate and
    // strong one all three.
    const bool withAnswerImages = topic == QuestionTopic::Colour || topic == QuestionTopic::Strength;
    if (withQuestionImage)
        question.image = QuestionImageName(dataset, index, "");
    if (withHelpImage)
        question.helpImage = QuestionImageName(dataset, index, "_help");
    for (size_t a = 0; a < words.answers.size(); ++a)
    {
        StandInAnswer answer;
        answer.text = words.answers[a];
        answer.skip = static_cast<int>(a) == words.skipAnswer;
        if (withAnswerImages && a < 3)
            answer.image = QuestionImageName(dataset, index, ("_a" + std::to_string(a + 1)).c_str());
        question.answers.push_back(std::move(answer));
    }
    return question;
}

StandInSubject MakeSubject(const StandInDataset& dataset, uint64_t seed, StandInRandom& random, bool control,
                           int strength)
{
    StandInSubject subject;
    SlideLook& look = subject.look;
    look.seed = seed;
    look.stain = dataset.stain;
    look.target = dataset.target;
    look.strength = strength;
    look.stainedFraction = kStainedShares[random.Below(static_cast<int>(std::size(kStainedShares)))];
    look.cellCount = kCellCounts[random.Below(static_cast<int>(std::size(kCellCounts)))];
    look.shape = static_cast<CellShape>(random.Below(3));
    subject.truth = TruthOf(dataset, look);
    const bool few = !control && random.Below(kFewClassificationsEvery) == 0;
    subject.classificationCount = control ? kExpertClassifications : few ? 1 + random.Below(4) : 5 + random.Below(36);
    subject.answerCounts = SimulateCommunity(dataset, subject.truth, subject.classificationCount,
                                             control ? kExpertAccuracy : kVolunteerAccuracy, random, !few);
    subject.majority = MajorityText(subject.answerCounts, dataset.questions.size());
    return subject;
}

void WriteTexts(JsonWriter& json, const StandInDataset& dataset, const LocalisedText& text)
{
    for (int language = 0; language < dataset.languageCount && language < 5; ++language)
        if (!text[static_cast<size_t>(language)].empty())
            json.Member(kLanguageKeys[language], text[static_cast<size_t>(language)]);
}

std::string ImageValue(const std::string& image, Malformation malformation)
{
    if (image.empty())
        return image;
    if (malformation == Malformation::ImageDotDot)
        return "../" + image;
    if (malformation == Malformation::ImageAbsolute)
        return "/tmp/" + image;
    return image;
}

const StandInDataset* DatasetOfImage(const StandInDataset& dataset, const std::string& name, size_t& question,
                                     std::string& part)
{
    for (size_t q = 0; q < dataset.questions.size(); ++q)
    {
        const StandInQuestion& record = dataset.questions[q];
        if (record.image == name)
            part = "question";
        else if (record.helpImage == name)
            part = "help";
        else
            for (size_t a = 0; a < record.answers.size(); ++a)
                if (record.answers[a].image == name)
                    part = "answer" + std::to_string(a + 1);
        if (!part.empty())
        {
            question = q;
            return &dataset;
        }
    }
    return nullptr;
}

void WriteCounts(JsonWriter& json, const StandInDataset& dataset, const AnswerCounts& counts)
{
    json.BeginObject();
    for (size_t q = 0; q < dataset.questions.size() && q < kMaximumQuestions; ++q)
        for (int a = 0; a < kAnswerColumns; ++a)
            if (counts[q][static_cast<size_t>(a)] > 0)
                json.Member("a-" + std::to_string(q + 1) + "_" + std::to_string(a), counts[q][static_cast<size_t>(a)]);
    json.EndObject();
}

// FNV-1a: a name's number, the same in every build.
uint64_t NameHash(const std::string& name)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : name)
        hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash;
}

std::vector<uint8_t> BytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

const char* ListFileName(DatasetList list)
{
    switch (list)
    {
    case DatasetList::Production: return "datasets.json";
    case DatasetList::Development: return "datasets-dev.json";
    case DatasetList::Simple: return "datasets-simple.json";
    }
    return "";
}

// The dataset a client should choose from a list: active records whose group is an active
// service group with slides, the smallest priority, the earlier one on a tie.
const StandInDataset* ChosenDataset(const StandInCatalogue& catalogue, DatasetList list)
{
    const StandInDataset* chosen = nullptr;
    int best = 0;
    for (const DatasetListEntry& entry : catalogue.lists[static_cast<size_t>(list)])
    {
        const StandInDataset& dataset = catalogue.datasets[entry.dataset];
        if (!entry.active || dataset.groupState == "inactive" || dataset.subjects.empty())
            continue;
        if (chosen == nullptr || entry.priority < best)
        {
            chosen = &dataset;
            best = entry.priority;
        }
    }
    return chosen;
}
} // namespace

StandInCatalogue GenerateStandInCatalogue(uint64_t seed)
{
    StandInCatalogue catalogue;
    catalogue.seed = seed;
    const std::vector<DatasetPlan>& plans = DatasetPlans();
    for (size_t d = 0; d < plans.size(); ++d)
    {
        const DatasetPlan& plan = plans[d];
        StandInRandom random(MixSeed(seed, 1, d));
        StandInDataset dataset;
        dataset.name = plan.name;
        dataset.seed = MixSeed(seed, 2, d);
        dataset.workflowId = std::to_string(100 + random.Below(900));
        dataset.groupId = Hex(random, 24);
        dataset.groupCellaraId = Hex(random, 24);
        dataset.groupState = plan.groupState;
        dataset.comment = plan.comment;
        dataset.stain = plan.stain;
        dataset.target = plan.target;
        dataset.languageCount = plan.languageCount;
        dataset.createdAt = DateIn2014(random);
        dataset.updatedAt = DateIn2014(random);
        for (size_t q = 0; q < plan.topics.size(); ++q)
            dataset.questions.push_back(MakeQuestion(dataset, q, plan.topics[q]));
        for (int s = 0; s < plan.subjects; ++s)
        {
            StandInRandom subjectRandom(MixSeed(seed, 3 + d * 2, static_cast<uint64_t>(s)));
            // About one slide in seven shows no stain at all; the others weak, moderate or strong alike.
            const int strength = subjectRandom.Below(7) == 0 ? 0 : 1 + subjectRandom.Below(3);
            StandInSubject subject = MakeSubject(dataset, subjectRandom.Next(), subjectRandom, false, strength);
            subject.id = std::to_string(4000000 + d * 100000 + static_cast<size_t>(s) * 37 + subjectRandom.Below(37));
            subject.cellaraId = Hex(subjectRandom, 24);
            catalogue.communityClassifications += subject.classificationCount;
            dataset.subjects.push_back(std::move(subject));
        }
        for (int n = 1; n <= kControlSlides; ++n)
        {
            StandInRandom controlRandom(MixSeed(seed, 4 + d * 2, static_cast<uint64_t>(n)));
            StandInSubject control = MakeSubject(dataset, controlRandom.Next(), controlRandom, true, n);
            control.id = "control" + std::to_string(n) + "-" + dataset.name;
            control.cellaraId = "control" + std::to_string(n) + "-" + Hex(controlRandom, 12);
            dataset.controlAnswers.push_back(BestAnswers(control.answerCounts, dataset.questions.size()));
            dataset.controls.push_back(std::move(control));
        }
        catalogue.datasets.push_back(std::move(dataset));
    }
    // brown_nuclei 0, red_membranes 1, blue_nuclei 2, purple_cytoplasm 3, amber_cytoplasm 4.
    catalogue.lists[static_cast<size_t>(DatasetList::Production)] = {
        {2, 0, true}, {3, 0, false}, {1, 1, true}, {0, 2, true}, {4, 3, true}};
    catalogue.lists[static_cast<size_t>(DatasetList::Development)] = {{0, 0, true}, {1, 1, true}, {4, 2, true}};
    catalogue.lists[static_cast<size_t>(DatasetList::Simple)] = {{4, 0, true}};
    StandInRandom random(MixSeed(seed, 5));
    catalogue.looseGroups.push_back({Hex(random, 24), Hex(random, 24), "archived_samples", "active", 0});
    catalogue.looseGroups.push_back({Hex(random, 24), Hex(random, 24), "pilot_samples", "paused", 6});
    return catalogue;
}

std::string StandInAddresses::Slide(const StandInDataset& dataset, const StandInSubject& subject) const
{
    return root + "slides/" + dataset.name + "/" + subject.id + ".jpg";
}

std::string StartupJson(const StandInAddresses& addresses)
{
    JsonWriter json;
    json.BeginObject();
    json.Member("projectCompleted", false);
    json.Member("analysisForceShowPanel", "None");
    json.Member("firstAdCacheTimeSeconds", 30);
    json.Member("firstAdDisplayTimeSeconds", 120);
    json.Member("sharedAppPageLink", addresses.root + "share");
    json.Member("ratePopupLevelCompletionsRequired", 20);
    json.Member("ratePopupRemindTimeMinutes", 1440);
    json.EndObject();
    return json.Text();
}

std::string DatasetListJson(const StandInCatalogue& catalogue, DatasetList list, const StandInAddresses& addresses,
                            Malformation malformation)
{
    JsonWriter json;
    json.BeginArray();
    for (const DatasetListEntry& entry : catalogue.lists[static_cast<size_t>(list)])
    {
        const StandInDataset& dataset = catalogue.datasets[entry.dataset];
        std::string folder = addresses.DatasetFolder(dataset);
        if (malformation == Malformation::ConfigUrlScheme)
            folder = "ftp" + folder.substr(folder.find(':'));
        json.BeginObject();
        json.Member("name", dataset.name).Member("id", dataset.groupId).Member("config_url", folder);
        json.Member("active", entry.active);
        if (malformation != Malformation::NoPriority)
            json.Member("priority", entry.priority);
        json.Member("comment", dataset.comment);
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}

std::string ConfigurationJson(const StandInDataset& dataset, Malformation malformation)
{
    JsonWriter json;
    json.BeginArray();
    for (const StandInQuestion& question : dataset.questions)
    {
        json.BeginObject();
        WriteTexts(json, dataset, question.text);
        json.Member("q_image_url", ImageValue(question.image, malformation));
        json.Key("help").BeginObject();
        WriteTexts(json, dataset, question.help);
        json.Member("help_image_url", ImageValue(question.helpImage, malformation));
        json.EndObject();
        json.Key("answers").BeginArray();
        for (const StandInAnswer& answer : question.answers)
        {
            json.BeginObject();
            WriteTexts(json, dataset, answer.text);
            json.Member("ans_image_url", ImageValue(answer.image, malformation));
            if (answer.skip)
                json.Member("skip", "true");
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}

std::string ControlSlideJson(const StandInDataset& dataset, int number, const StandInAddresses& addresses,
                             Malformation malformation)
{
    JsonWriter json;
    json.BeginArray();
    WriteSubjectTotals(json, dataset, dataset.controls[static_cast<size_t>(number - 1)], SubjectTotals{}, addresses,
                       malformation);
    json.EndArray();
    return json.Text();
}

std::vector<std::string> ConfigurationImageNames(const StandInDataset& dataset)
{
    std::vector<std::string> names;
    for (const StandInQuestion& question : dataset.questions)
    {
        if (!question.image.empty())
            names.push_back(question.image);
        if (!question.helpImage.empty())
            names.push_back(question.helpImage);
        for (const StandInAnswer& answer : question.answers)
            if (!answer.image.empty())
                names.push_back(answer.image);
    }
    return names;
}

std::vector<uint8_t> ConfigurationImage(const StandInDataset& dataset, const std::string& name)
{
    size_t question = 0;
    std::string part;
    if (DatasetOfImage(dataset, name, question, part) == nullptr)
        return {};
    const QuestionTopic topic = dataset.questions[question].topic;
    SlideLook look;
    look.seed = MixSeed(dataset.seed, question + 1, NameHash(part));
    look.stain = dataset.stain;
    look.target = dataset.target;
    look.strength = 2;
    look.stainedFraction = 0.5;
    look.cellCount = 12;
    int width = kQuestionImageWidth;
    int height = kQuestionImageHeight;
    if (part == "help")
    {
        // The help shows the stain at its clearest beside unstained cells.
        look.strength = 3;
        look.cellCount = 8;
    }
    else if (part.rfind("answer", 0) == 0)
    {
        const int answer = part.back() - '0';
        width = kAnswerImageWidth;
        height = kAnswerImageHeight;
        look.cellCount = 6;
        look.stainedFraction = 1.0;
        if (topic == QuestionTopic::Strength)
            look.strength = answer;
        else
            look.stain = answer == 1 ? StainColour::Brown : answer == 2 ? StainColour::Red : StainColour::Blue;
    }
    else if (topic == QuestionTopic::Count)
        look.cellCount = 30;
    return EncodeSlidePNG(RenderSlide(look, width, height));
}

std::vector<uint8_t> SlideJPEG(const StandInSubject& subject)
{
    return EncodeSlideJPEG(RenderSlide(subject.look, kSlideWidth, kSlideHeight), kSlideQuality);
}

std::string GroupsJson(const StandInCatalogue& catalogue, Malformation malformation)
{
    JsonWriter json;
    json.BeginArray();
    auto writeGroup = [&](const std::string& id, const std::string& cellaraId, const std::string& name,
                          const std::string& state, const std::string& created, const std::string& updated,
                          int64_t classifications, int active, int complete) {
        json.BeginObject();
        json.Member("id", id).Member("cellara_id", cellaraId).Member("name", name).Member("project_id", "sand_reef");
        json.Member("state", state).Member("created_at", created).Member("updated_at", updated);
        json.Member("classification_count", classifications);
        if (malformation != Malformation::NoStats)
        {
            json.Key("stats").BeginObject();
            json.Member("active", active).Member("complete", complete);
            json.Member("inactive", 0).Member("paused", 0).Member("total", active + complete);
            json.EndObject();
        }
        json.EndObject();
    };
    for (const StandInDataset& dataset : catalogue.datasets)
    {
        int64_t classifications = 0;
        for (const StandInSubject& subject : dataset.subjects)
            classifications += subject.classificationCount;
        writeGroup(dataset.groupId, dataset.groupCellaraId, dataset.name, dataset.groupState, dataset.createdAt,
                   dataset.updatedAt, classifications, static_cast<int>(dataset.subjects.size()),
                   static_cast<int>(dataset.subjects.size()) / 3);
    }
    for (const StandInLooseGroup& group : catalogue.looseGroups)
        writeGroup(group.id, group.cellaraId, group.name, group.state, "2014-02-03T09:00:00Z", "2014-06-30T17:30:00Z",
                   0, group.activeSlides, 40);
    json.EndArray();
    return json.Text();
}

void WriteSubjectRecord(JsonWriter& json, const StandInDataset& dataset, const StandInSubject& subject,
                        const StandInAddresses& addresses, Malformation malformation)
{
    json.Member("id", subject.id).Member("cellara_id", subject.cellaraId).Member("group_id", dataset.groupId);
    json.Key("workflow_ids").BeginArray().String(dataset.workflowId).EndArray();
    std::string location = addresses.Slide(dataset, subject);
    if (malformation == Malformation::LocationScheme)
        location = "file:///etc/hostname";
    json.Key("location").BeginObject().Member("standard", location).EndObject();
}

void WriteSubjectTotals(JsonWriter& json, const StandInDataset& dataset, const StandInSubject& subject,
                        const SubjectTotals& added, const StandInAddresses& addresses, Malformation malformation)
{
    json.BeginObject();
    WriteSubjectRecord(json, dataset, subject, addresses, malformation);
    if (malformation == Malformation::CountNotInteger)
        json.Member("classification_count", "many");
    else
        json.Member("classification_count", subject.classificationCount + added.classifications);
    AnswerCounts counts = subject.answerCounts;
    for (size_t q = 0; q < kMaximumQuestions; ++q)
        for (size_t a = 0; a < kAnswerColumns; ++a)
            counts[q][a] += added.answerCounts[q][a];
    json.Key("metadata").BeginObject().Key("answer_counts");
    WriteCounts(json, dataset, counts);
    json.EndObject();
    json.EndObject();
}

std::string ManifestJson(const StandInCatalogue& catalogue, const StandInAddresses& addresses)
{
    JsonWriter json;
    json.BeginObject();
    json.Member("seed", static_cast<int64_t>(catalogue.seed & 0x7FFFFFFFFFFFFFFFull));
    json.Member("classification_count", catalogue.communityClassifications);
    json.Key("chosen").BeginObject();
    for (const DatasetList list : {DatasetList::Production, DatasetList::Development, DatasetList::Simple})
    {
        const StandInDataset* chosen = ChosenDataset(catalogue, list);
        json.Member(ListFileName(list), chosen != nullptr ? chosen->name : std::string());
    }
    json.EndObject();
    json.Key("datasets").BeginArray();
    for (const StandInDataset& dataset : catalogue.datasets)
    {
        json.BeginObject();
        json.Member("name", dataset.name).Member("group_id", dataset.groupId).Member("group_state", dataset.groupState);
        json.Member("workflow_id", dataset.workflowId);
        json.Member("questions", static_cast<int64_t>(dataset.questions.size()));
        json.Member("languages", dataset.languageCount);
        json.Key("controls").BeginArray();
        for (size_t n = 0; n < dataset.controls.size(); ++n)
        {
            json.BeginObject();
            json.Member("number", static_cast<int64_t>(n + 1)).Member("id", dataset.controls[n].id);
            json.Member("cellara_id", dataset.controls[n].cellaraId).Member("answers", dataset.controlAnswers[n]);
            json.EndObject();
        }
        json.EndArray();
        json.Key("subjects").BeginArray();
        for (const StandInSubject& subject : dataset.subjects)
        {
            json.BeginObject();
            json.Member("id", subject.id).Member("cellara_id", subject.cellaraId);
            json.Member("classification_count", subject.classificationCount).Member("majority", subject.majority);
            json.Member("strength", subject.look.strength).Member("slide", addresses.Slide(dataset, subject));
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return json.Text();
}

std::map<std::string, std::vector<uint8_t>> StandInDataFiles(const StandInCatalogue& catalogue,
                                                             const StandInAddresses& addresses)
{
    std::map<std::string, std::vector<uint8_t>> files;
    files["manifest.json"] = BytesOf(ManifestJson(catalogue, addresses));
    files["host/startup.json"] = BytesOf(StartupJson(addresses));
    for (const DatasetList list : {DatasetList::Production, DatasetList::Development, DatasetList::Simple})
        files[std::string("host/") + ListFileName(list)] =
            BytesOf(DatasetListJson(catalogue, list, addresses, Malformation::None));
    // The pictures, each made from its own seed, are drawn side by side.
    std::vector<std::pair<std::string, std::function<std::vector<uint8_t>()>>> pictures;
    for (const StandInDataset& dataset : catalogue.datasets)
    {
        const std::string folder = "host/" + dataset.name + "/";
        files[folder + dataset.name + ".json"] = BytesOf(ConfigurationJson(dataset, Malformation::None));
        for (const std::string& image : ConfigurationImageNames(dataset))
            pictures.emplace_back(folder + "images/" + image, [&dataset, image] { return ConfigurationImage(dataset, image); });
        for (size_t n = 1; n <= dataset.controls.size(); ++n)
            files[folder + "control/control" + std::to_string(n) + ".json"] =
                BytesOf(ControlSlideJson(dataset, static_cast<int>(n), addresses, Malformation::None));
        for (const std::vector<StandInSubject>* subjects : {&dataset.controls, &dataset.subjects})
            for (const StandInSubject& subject : *subjects)
                pictures.emplace_back("slides/" + dataset.name + "/" + subject.id + ".jpg",
                                      [&subject] { return SlideJPEG(subject); });
    }
    std::vector<std::vector<uint8_t>> made(pictures.size());
    std::atomic<size_t> next{0};
    auto draw = [&] {
        for (size_t i = next++; i < pictures.size(); i = next++)
            made[i] = pictures[i].second();
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(draw);
    draw();
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < pictures.size(); ++i)
        files[pictures[i].first] = std::move(made[i]);
    return files;
}
} // namespace StandIn
