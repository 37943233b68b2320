#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Json/JsonObject.h"
#include "Kits/Json/JsonTreeBuilder.h"
#include "Kits/Lintra/LintraRuntime.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class JsonEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        Json::LinkJsonClasses();
        System::RegisterClassLibrary();
        lintra::Initialize("Json Test Domain");
    }
};

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new JsonEnvironment());

using Json::JsonNode;

lintra::String* Text(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

JsonNode* Parse(const std::string& text)
{
    return JsonNode::Parse(Text(text));
}

std::string Utf8(lintra::String* text)
{
    return System::StringMembers::ToUTF8(text);
}

// A path of keys and positions into a tree, as the scripts index it.
struct Step
{
    const char* key;
    int32_t index;
};

JsonNode* Walk(JsonNode* node, std::initializer_list<Step> path)
{
    for (const Step& step : path)
        node = step.key != nullptr ? node->get_Item(Text(step.key)) : node->get_Item(step.index);
    return node;
}

TEST(JsonTree, ReadingsAlongPaths)
{
    JsonNode* permissions = Parse(R"({"data":[{"permission":"publish_actions","status":"granted"}]})");
    JsonNode* subject = Parse(R"([{"id":"42","workflow_ids":[7, 8],"location":{"image/jpeg":"http://a/b.jpg"},)"
                              R"("classification_count":"7","metadata":{"answer_counts":{"a-1_2":6,"a-1_1":4}},)"
                              R"("done":true,"skip":"True","ratio":12.50,"none":null}])");
    struct Case
    {
        JsonNode* root;
        std::initializer_list<Step> path;
        const char* value;
        int32_t asInt;
        bool asBool;
        int32_t count;
        bool isNull;
    };
    const Case cases[] = {
        {permissions, {{"data", 0}, {nullptr, 0}, {"status", 0}}, "granted", 0, false, 0, false},
        {permissions, {{"data", 0}}, "", 0, false, 1, false},
        {permissions, {{"data", 0}, {nullptr, 0}}, "", 0, false, 2, false},
        // An object by position gives its n-th member.
        {subject, {{nullptr, 0}, {"location", 0}, {nullptr, 0}}, "http://a/b.jpg", 0, false, 0, false},
        {subject, {{nullptr, 0}, {"workflow_ids", 0}, {nullptr, 0}}, "7", 7, false, 0, false},
        // Numbers keep their text: 7 and "7" read alike.
        {subject, {{nullptr, 0}, {"classification_count", 0}}, "7", 7, false, 0, false},
        {subject, {{nullptr, 0}, {"metadata", 0}, {"answer_counts", 0}, {"a-1_2", 0}}, "6", 6, false, 0, false},
        {subject, {{nullptr, 0}, {"ratio", 0}}, "12.50", 0, false, 0, false},
        {subject, {{nullptr, 0}, {"done", 0}}, "true", 0, true, 0, false},
        {subject, {{nullptr, 0}, {"skip", 0}}, "True", 0, true, 0, false},
        {subject, {{nullptr, 0}, {"id", 0}}, "42", 42, false, 0, false},
        // Missing keys, positions past the end and JSON null all read as the empty node.
        {subject, {{nullptr, 0}, {"metadata", 0}, {"answer_counts", 0}, {"a-3_0", 0}}, "", 0, false, 0, true},
        {subject, {{nullptr, 5}, {"id", 0}, {nullptr, 2}}, "", 0, false, 0, true},
        {subject, {{nullptr, 0}, {nullptr, -1}}, "", 0, false, 0, true},
        {subject, {{nullptr, 0}, {"none", 0}}, "", 0, false, 0, true},
        {subject, {{"id", 0}}, "", 0, false, 0, true},
    };
    int row = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("row " + std::to_string(row++));
        JsonNode* node = Walk(c.root, c.path);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Utf8(node->get_Value()), c.value);
        EXPECT_EQ(node->get_AsInt(), c.asInt);
        EXPECT_EQ(node->get_AsBool(), c.asBool);
        EXPECT_EQ(node->get_Count(), c.count);
        EXPECT_EQ(JsonNode::op_Equality(node, nullptr), c.isNull);
        EXPECT_EQ(node->Equals(nullptr), c.isNull);
    }
    EXPECT_FLOAT_EQ(Walk(subject, {{nullptr, 0}, {"ratio", 0}})->get_AsFloat(), 12.5f);
    EXPECT_EQ(Utf8(static_cast<Json::JsonObject*>(Walk(subject, {{nullptr, 0}}))->KeyAt(1)), "workflow_ids");
}

TEST(JsonTree, EscapesBecomeUtf16)
{
    JsonNode* node = Parse(R"({"s":"a\"\\\/\n\u00e4\ud83d\ude00\ud800x", "a\u0062":1, "k":1, "k":2})");
    const std::u16string_view text = System::StringMembers::View(node->get_Item(Text("s"))->get_Value());
    EXPECT_EQ(text, std::u16string_view(u"a\"\\/\n\u00e4\U0001F600\uFFFDx"));
    EXPECT_EQ(text.substr(6, 2), std::u16string_view(u"\xD83D\xDE00"));
    EXPECT_EQ(node->get_Item(Text("ab"))->get_AsInt(), 1);
    // A key written twice keeps its first place and its last value.
    EXPECT_EQ(node->get_Count(), 3);
    EXPECT_EQ(node->get_Item(2)->get_AsInt(), 2);
}

// Unreadable texts give an empty node with the reason, never a raise or a crash; an empty text
// is told apart from a malformed one by the absence of an error.
TEST(JsonTree, UnreadableTextsGiveAnErrorResult)
{
    const std::string deep = std::string(100000, '[');
    const std::string deepClosed = deep + std::string(100000, ']');
    const std::string deepObjects = [] {
        std::string text;
        for (int i = 0; i < 100000; ++i)
            text += "{\"a\":";
        return text;
    }();
    const std::string cases[] = {
        deep, deepClosed, deepObjects, R"({"data":[{"permission":"publish_ac)", "{\"a\":1", "[1,2",
        "<html><body>502 Bad Gateway</body></html>", "nul", "{\"a\":1,}", "01", "\"\\x\"", "{} x",
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text.substr(0, 60));
        JsonNode* node = Parse(text);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->get_IsNull());
        EXPECT_EQ(node->get_Count(), 0);
        EXPECT_FALSE(System::StringMembers::IsNullOrEmpty(node->get_Error()));
        EXPECT_EQ(Utf8(node->get_Item(Text("data"))->get_Item(0)->get_Value()), "");
    }
    for (const char* empty : {"", "  \r\n\t"})
    {
        JsonNode* node = Parse(empty);
        EXPECT_TRUE(node->get_IsNull());
        EXPECT_EQ(node->get_Error(), nullptr);
    }
    EXPECT_EQ(JsonNode::Parse(nullptr)->get_Error(), nullptr);
    const std::string nested = std::string(Json::kJsonMaxDepth, '[') + std::string(Json::kJsonMaxDepth, ']');
    EXPECT_EQ(Parse(nested)->get_Error(), nullptr);
}
} // namespace
