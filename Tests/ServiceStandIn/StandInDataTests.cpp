// The generated data as the game will read it: configurations with every answer layout the
// analysis scene has, dataset lists whose choice is known, communities whose majorities are
// known, control slides whose best answers the manifest gives, and slides that decode, differ
// from subject to subject and show their stain as strongly as their subjects say.
#include "Tests/ServiceStandIn/StandInClient.h"
#include "Tests/ServiceStandIn/StandInImages.h"
#include "Tools/ServiceStandIn/JsonWriter.h"
#include "Tools/ServiceStandIn/StandInDatasets.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace StandInTests
{
namespace
{
using namespace StandIn;

const StandInCatalogue& Catalogue()
{
    static const StandInCatalogue catalogue = GenerateStandInCatalogue(11);
    return catalogue;
}

const StandInDataset& DatasetNamed(const std::string& name)
{
    for (const StandInDataset& dataset : Catalogue().datasets)
        if (dataset.name == name)
            return dataset;
    ADD_FAILURE() << name;
    return Catalogue().datasets.front();
}

StandInAddresses Addresses()
{
    StandInAddresses addresses;
    addresses.root = "http://127.0.0.1:8642/";
    return addresses;
}

// As the game reads the totals: per question the first answer with the strictly largest count.
int MostGiven(const HostPropertyListValue& counts, size_t question)
{
    int best = -1;
    int64_t bestCount = 0;
    for (int answer = 0; answer < kAnswerColumns; ++answer)
    {
        const int64_t count = IntegerOf(counts, ("a-" + std::to_string(question + 1) + "_" + std::to_string(answer)).c_str());
        if (count > bestCount)
        {
            best = answer;
            bestCount = count;
        }
    }
    return best;
}
} // namespace

TEST(StandInData, TheConfigurationsHoldEveryAnswerLayoutOfTheAnalysisScene)
{
    // (answers, answers with an image) as the scene counts them.
    std::set<std::pair<size_t, size_t>> layouts;
    bool skip = false;
    bool helpImage = false;
    std::set<std::string> keysOfTheShortDataset;
    for (const StandInDataset& dataset : Catalogue().datasets)
    {
        const HostPropertyListValue configuration = ParseJson(ConfigurationJson(dataset, Malformation::None));
        ASSERT_EQ(configuration.elements.size(), dataset.questions.size());
        EXPECT_LE(configuration.elements.size(), 5u) << dataset.name;
        for (const HostPropertyListValue& question : configuration.elements)
        {
            size_t images = 0;
            const std::vector<HostPropertyListValue>& answers = question.Find("answers")->elements;
            for (const HostPropertyListValue& answer : answers)
            {
                images += TextOf(answer, "ans_image_url").size() > 1 ? 1 : 0;
                skip = skip || TextOf(answer, "skip") == "true";
                EXPECT_FALSE(TextOf(answer, "text").empty());
            }
            layouts.insert({answers.size(), images});
            helpImage = helpImage || TextOf(*question.Find("help"), "help_image_url").size() > 2;
            if (dataset.languageCount < 5)
                for (const auto& [key, value] : question.members)
                    keysOfTheShortDataset.insert(key);
        }
        // Every image a configuration names is served, a picture the PNG reader takes.
        for (const std::string& image : ConfigurationImageNames(dataset))
        {
            const std::vector<uint8_t> png = ConfigurationImage(dataset, image);
            ASSERT_GT(png.size(), 8u) << image;
            EXPECT_EQ(png[1], 'P') << image;
            EXPECT_EQ(image.rfind(dataset.name + "_", 0), 0u) << "images share one folder on the device";
        }
    }
    for (const std::pair<size_t, size_t>& layout :
         {std::pair<size_t, size_t>{5, 3}, {3, 3}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}})
        EXPECT_EQ(layouts.count(layout), 1u) << layout.first << " answers, " << layout.second << " with images";
    EXPECT_TRUE(skip);
    EXPECT_TRUE(helpImage);
    const std::set<std::string> twoLanguages = {"text", "text-es", "q_image_url", "help", "answers"};
    EXPECT_EQ(keysOfTheShortDataset, twoLanguages);
}

TEST(StandInData, EachListsChoiceIsKnownAndTheRulesOfChoosingAreExercised)
{
    const HostPropertyListValue manifest = ParseJson(ManifestJson(Catalogue(), Addresses()));
    const HostPropertyListValue* chosen = manifest.Find("chosen");
    EXPECT_EQ(TextOf(*chosen, "datasets.json"), "red_membranes");
    EXPECT_EQ(TextOf(*chosen, "datasets-dev.json"), "brown_nuclei");
    EXPECT_EQ(TextOf(*chosen, "datasets-simple.json"), "amber_cytoplasm");
    // Before the choice in the production list stand a dataset of an inactive group and one
    // switched off, both of a smaller priority.
    const HostPropertyListValue list =
        ParseJson(DatasetListJson(Catalogue(), DatasetList::Production, Addresses(), Malformation::None));
    const HostPropertyListValue groups = ParseJson(GroupsJson(Catalogue(), Malformation::None));
    std::map<std::string, std::string> states;
    for (const HostPropertyListValue& group : groups.elements)
        states[TextOf(group, "id")] = TextOf(group, "state");
    int smallest = 1000;
    for (const HostPropertyListValue& record : list.elements)
        smallest = std::min<int>(smallest, static_cast<int>(IntegerOf(record, "priority")));
    bool inactiveGroup = false;
    bool switchedOff = false;
    for (const HostPropertyListValue& record : list.elements)
    {
        if (IntegerOf(record, "priority") != smallest)
            continue;
        inactiveGroup = inactiveGroup || states[TextOf(record, "id")] == "inactive";
        switchedOff = switchedOff || !record.Find("active")->boolean;
        EXPECT_EQ(TextOf(record, "config_url"), Addresses().Host() + TextOf(record, "name") + "/");
    }
    EXPECT_TRUE(inactiveGroup);
    EXPECT_TRUE(switchedOff);
}

TEST(StandInData, EachCommunityHasTheCarefulAnswersAsItsMajorityAndSomeSubjectsFewerThanFive)
{
    int few = 0;
    for (const StandInDataset& dataset : Catalogue().datasets)
    {
        for (const StandInSubject& subject : dataset.subjects)
        {
            JsonWriter json;
            WriteSubjectTotals(json, dataset, subject, SubjectTotals{}, Addresses(), Malformation::None);
            const HostPropertyListValue totals = ParseJson(json.Text());
            const int64_t count = IntegerOf(totals, "classification_count");
            const HostPropertyListValue& counts = *totals.Find("metadata")->Find("answer_counts");
            if (count < 5)
            {
                ++few;
                continue;
            }
            for (size_t q = 0; q < dataset.questions.size(); ++q)
            {
                int64_t sum = 0;
                for (const auto& [key, value] : counts.members)
                    sum += key.rfind("a-" + std::to_string(q + 1) + "_", 0) == 0 ? value.integer : 0;
                EXPECT_EQ(sum, count) << subject.id << " question " << q + 1;
                EXPECT_EQ(MostGiven(counts, q), subject.truth[q]) << subject.id << " question " << q + 1;
                EXPECT_EQ(subject.majority[q] - '0', subject.truth[q]) << subject.id;
            }
        }
        // The control slides' files give the answers the manifest names.
        for (size_t n = 0; n < dataset.controls.size(); ++n)
        {
            const HostPropertyListValue file =
                ParseJson(ControlSlideJson(dataset, static_cast<int>(n + 1), Addresses(), Malformation::None));
            const HostPropertyListValue& control = file.elements.at(0);
            EXPECT_NE(TextOf(control, "id").find("control" + std::to_string(n + 1)), std::string::npos);
            EXPECT_NE(TextOf(control, "cellara_id").find("control" + std::to_string(n + 1)), std::string::npos);
            std::string best;
            for (size_t q = 0; q < dataset.questions.size(); ++q)
                best += std::to_string(MostGiven(*control.Find("metadata")->Find("answer_counts"), q));
            EXPECT_EQ(best, dataset.controlAnswers[n]) << dataset.name << " control " << n + 1;
        }
    }
    EXPECT_GE(few, 5);
}

TEST(StandInData, SlidesDecodeDifferFromSubjectToSubjectAndShowTheirStainAsStrongAsTheirSubjectSays)
{
    // The stains' hues as a viewer names them: red, brown, amber.
    const std::pair<const char*, double> stains[] = {{"red_membranes", 340.0}, {"brown_nuclei", 20.0},
                                                     {"amber_cytoplasm", 36.0}};
    for (const auto& [name, hue] : stains)
    {
        const StandInDataset& dataset = DatasetNamed(name);
        std::map<int, std::vector<double>> byStrength;
        std::vector<DecodedImage> decoded;
        for (size_t i = 0; i < dataset.subjects.size() && i < 16; ++i)
        {
            const StandInSubject& subject = dataset.subjects[i];
            const DecodedImage image = DecodeJPEG(SlideJPEG(subject));
            ASSERT_EQ(image.width, 512) << subject.id;
            ASSERT_EQ(image.height, 384) << subject.id;
            for (const DecodedImage& earlier : decoded)
                EXPECT_GT(MeanDifference(image, earlier), 4.0) << subject.id;
            byStrength[subject.look.strength].push_back(StainSaturation(image, hue, 25.0));
            decoded.push_back(image);
        }
        // Each strength's slides are all more saturated in the stain's hue than every slide of a
        // weaker one.
        double weakerMost = 0.0;
        for (int strength = 0; strength <= 3; ++strength)
        {
            const std::vector<double>& values = byStrength[strength];
            if (values.empty())
                continue;
            const double least = *std::min_element(values.begin(), values.end());
            if (strength > 0)
            {
                EXPECT_GT(least, weakerMost) << name << " strength " << strength;
            }
            weakerMost = std::max(weakerMost, *std::max_element(values.begin(), values.end()));
        }
        EXPECT_GE(byStrength.size(), 3u) << name;
    }
}
} // namespace StandInTests
