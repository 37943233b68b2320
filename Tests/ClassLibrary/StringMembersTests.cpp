#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraCast.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace System;
namespace SM = System::StringMembers;

namespace
{
std::string U(String* text)
{
    return SM::ToUTF8(text);
}

std::vector<std::string> Parts(lintra::ArrayOf<String*>* array)
{
    std::vector<std::string> parts;
    for (int32_t i = 0; i < array->Length(); ++i)
        parts.push_back(U(array->Elements()[i]));
    return parts;
}

template <class E>
lintra::ArrayOf<E>* ArrayOf(std::initializer_list<E> items)
{
    auto* array = lintra::NewArrayOf<E>(lintra::ClassOf<E>(), static_cast<intptr_t>(items.size()));
    int32_t i = 0;
    for (const E& item : items)
        array->Elements()[i++] = item;
    return array;
}
} // namespace

TEST(StringMembers, SplitByCharactersAndByStrings)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> separators; // one character each, or whole strings
        bool bySeparatorStrings;
        StringSplitOptions options;
        std::vector<std::string> expected;
    };
    using O = StringSplitOptions;
    const std::vector<Case> cases = {
        {"a,b,,c,", {","}, false, O::None, {"a", "b", "", "c", ""}},
        {"a,b,,c,", {","}, false, O::RemoveEmptyEntries, {"a", "b", "c"}},
        {",", {","}, false, O::None, {"", ""}},
        {"", {","}, false, O::None, {""}},
        {"", {","}, false, O::RemoveEmptyEntries, {}},
        {"no separator", {","}, false, O::None, {"no separator"}},
        {"1-2;3", {"-", ";"}, false, O::None, {"1", "2", "3"}},
        {"a b\tc\n d", {}, false, O::None, {"a", "b", "c", "", "d"}}, // no separators: white space
        // The save file's store and the rich-text divider split at strings.
        {"key : value : System.String", {" : "}, true, O::None, {"key", "value", "System.String"}},
        {"<split>one<split><split>two", {"<split>"}, true, O::None, {"", "one", "", "two"}},
        {"<split>one<split><split>two", {"<split>"}, true, O::RemoveEmptyEntries, {"one", "two"}},
        {"a--b-c", {"-", "--"}, true, O::None, {"a", "", "b", "c"}}, // the first listed separator wins
        {"a--b-c", {"--", "-"}, true, O::None, {"a", "b", "c"}},
        {"abc", {""}, true, O::None, {"abc"}}, // an empty separator never matches
    };
    for (const Case& c : cases)
    {
        lintra::ArrayOf<String*>* result;
        if (c.bySeparatorStrings)
        {
            auto* separators = lintra::NewArrayOf<String*>(lintra::ClassOf<String*>(), static_cast<intptr_t>(c.separators.size()));
            for (size_t i = 0; i < c.separators.size(); ++i)
                separators->Elements()[i] = S(c.separators[i].c_str());
            result = SM::Split(S(c.text), separators, c.options);
        }
        else
        {
            auto* separators = lintra::NewArrayOf<char16_t>(lintra::ClassOf<char16_t>(), static_cast<intptr_t>(c.separators.size()));
            for (size_t i = 0; i < c.separators.size(); ++i)
                separators->Elements()[i] = static_cast<char16_t>(c.separators[i][0]);
            result = SM::Split(S(c.text), separators, c.options);
        }
        EXPECT_EQ(Parts(result), c.expected) << '"' << c.text << '"';
    }
    RaisedMessage<NullReferenceException>([] { SM::Split(nullptr, ArrayOf<char16_t>({u','})); });
}

TEST(StringMembers, JoinConcatenatesWithTheSeparator)
{
    auto* values = ArrayOf<String*>({S("-1"), S("-1"), nullptr, S("7")});
    EXPECT_EQ(U(SM::Join(S(","), values)), "-1,-1,,7");
    EXPECT_EQ(U(SM::Join(nullptr, values)), "-1-17");
    EXPECT_EQ(U(SM::Join(S("; "), values, 1, 2)), "-1; ");
    EXPECT_EQ(U(SM::Join(S(","), ArrayOf<String*>({}))), "");
    auto* list = lintra::List<String*>::New();
    list->Add(S("x"));
    list->Add(S("y"));
    EXPECT_EQ(U(SM::Join(S("\\;"), list)), "x\\;y");
    EXPECT_EQ(RaisedMessage<ArgumentNullException>([] { SM::Join(S(","), static_cast<lintra::ArrayOf<String*>*>(nullptr)); }),
              "Value cannot be null.\nParameter name: value");
    RaisedMessage<ArgumentOutOfRangeException>([&] { SM::Join(S(","), values, 3, 2); });
    RaisedMessage<ArgumentOutOfRangeException>([&] { SM::Join(S(","), values, -1, 1); });
}

TEST(StringMembers, CaseMappingsAreTheInvariantCultures)
{
    struct Case
    {
        const char* text;
        const char* lower;
        const char* upper;
    };
    const std::vector<Case> cases = {
        {"Control_Slide_3", "control_slide_3", "CONTROL_SLIDE_3"},
        {"HTTP://Example.org", "http://example.org", "HTTP://EXAMPLE.ORG"},
        {"\xc3\x89T\xc3\xa9 \xc3\x9c" "ber", "\xc3\xa9t\xc3\xa9 \xc3\xbc" "ber", "\xc3\x89T\xc3\x89 \xc3\x9c" "BER"}, // ÉTé Über
        {"stra\xc3\x9f" "e", "stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"}, // ß has no one-letter upper case
        {"\xce\xa3\xce\xb9", "\xcf\x83\xce\xb9", "\xce\xa3\xce\x99"}, // Greek
        {"I", "i", "I"},                                                // no Turkish dotless i
        {"\xf0\x9f\x98\x80 ok", "\xf0\x9f\x98\x80 ok", "\xf0\x9f\x98\x80 OK"}, // surrogate pairs untouched
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(U(SM::ToLower(S(c.text))), c.lower) << c.text;
        EXPECT_EQ(U(SM::ToLowerInvariant(S(c.text))), c.lower) << c.text;
        EXPECT_EQ(U(SM::ToUpper(S(c.text))), c.upper) << c.text;
        EXPECT_EQ(U(SM::ToUpperInvariant(S(c.text))), c.upper) << c.text;
    }
    String* lower = S("already");
    EXPECT_EQ(SM::ToLower(lower), lower); // nothing changed: the same string
    RaisedMessage<NullReferenceException>([] { SM::ToLower(nullptr); });
}

TEST(StringMembers, TrimPadReplaceAndSearch)
{
    EXPECT_EQ(U(SM::Trim(S(" \t\xe3\x80\x80 x y \n"))), "x y"); // ideographic space counts
    EXPECT_EQ(U(SM::Trim(S("--x-y--"), ArrayOf<char16_t>({u'-'}))), "x-y");
    EXPECT_EQ(U(SM::Trim(S("*-x-*"), ArrayOf<char16_t>({u'-', u'*'}))), "x");
    EXPECT_EQ(U(SM::TrimStart(S("  x  "))), "x  ");
    EXPECT_EQ(U(SM::TrimEnd(S("  x  "))), "  x");
    EXPECT_EQ(U(SM::TrimEnd(S("1,2,"), ArrayOf<char16_t>({u','}))), "1,2");

    EXPECT_EQ(U(SM::PadLeft(S("5"), 3, u'0')), "005");
    EXPECT_EQ(U(SM::PadLeft(S("12"), 4)), "  12");
    EXPECT_EQ(U(SM::PadLeft(S("12345"), 3)), "12345");
    EXPECT_EQ(U(SM::PadRight(S("ab"), 4, u'.')), "ab..");
    EXPECT_EQ(RaisedMessage<ArgumentOutOfRangeException>([] { SM::PadLeft(S("x"), -1); }),
              "Non-negative number required.\nParameter name: totalWidth");

    EXPECT_EQ(U(SM::Replace(S("\"\"quoted\"\""), S("\"\""), S("\""))), "\"quoted\"");
    EXPECT_EQ(U(SM::Replace(S("N - 1 2"), S(" "), S(""))), "N-12");
    EXPECT_EQ(U(SM::Replace(S("a.b.c"), u'.', u'/')), "a/b/c");
    EXPECT_EQ(U(SM::Replace(S("abc"), S("b"), nullptr)), "ac");

    EXPECT_EQ(SM::IndexOf(S("abcabc"), u'c'), 2);
    EXPECT_EQ(SM::IndexOf(S("abcabc"), u'c', 3), 5);
    EXPECT_EQ(SM::IndexOf(S("abcabc"), u'z'), -1);
    EXPECT_EQ(SM::IndexOf(S("abcabc"), S("bc"), 2), 4);
    EXPECT_EQ(SM::IndexOf(S("abc"), S(""), 3), 3);
    EXPECT_EQ(SM::LastIndexOf(S("abcabc"), u'a'), 3);
    RaisedMessage<ArgumentOutOfRangeException>([] { SM::IndexOf(S("abc"), u'a', 4); });
    EXPECT_TRUE(SM::StartsWith(S("http://x"), S("http:")));
    EXPECT_FALSE(SM::StartsWith(S("https://x"), S("http:/")));
    EXPECT_TRUE(SM::EndsWith(S("level.txt"), S(".txt")));
    EXPECT_TRUE(SM::Contains(S("subject_control_2"), S("control")));
    EXPECT_FALSE(SM::Contains(S("Control"), S("control"))); // ordinal
    RaisedMessage<ArgumentNullException>([] { SM::Contains(S("x"), nullptr); });
}

TEST(StringMembers, FormatTakesUpToFourArgumentsOrAnArray)
{
    EXPECT_EQ(U(SM::Format(S("[Chartboost] didFailToLoadInterstitial: {0} at location {1}"), S("error"), S("Default"))),
              "[Chartboost] didFailToLoadInterstitial: error at location Default");
    EXPECT_EQ(U(SM::Format(S("FPS: {0:F2}"), lintra::BoxValue(59.876f))), "FPS: 59.88");
    EXPECT_EQ(U(SM::Format(S("{3}{2}{1}{0}"), S("a"), S("b"), S("c"), S("d"))), "dcba");
    EXPECT_EQ(U(SM::Format(S("{0,-4}|{1,4}|{2:#,#}|{3}"), S("ab"), lintra::BoxValue(7), lintra::BoxValue(1234567), nullptr)),
              "ab  |   7|1,234,567|");
    auto* arguments = lintra::NewArrayOf<Object*>(lintra::ClassOf<Object*>(), 5);
    for (int32_t i = 0; i < 5; ++i)
        arguments->Elements()[i] = lintra::BoxValue(i * 10);
    EXPECT_EQ(U(SM::Format(S("{4}-{0}"), arguments)), "40-0");
    EXPECT_EQ(RaisedMessage<FormatException>([] { SM::Format(S("{4}"), S("a"), S("b"), S("c"), S("d")); }),
              "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
}

TEST(StringMembers, ConcatWritesEachArgumentsText)
{
    EXPECT_EQ(U(SM::Concat(S("[Control] numControlSlidesQueued="), lintra::BoxValue(2))), "[Control] numControlSlidesQueued=2");
    EXPECT_EQ(U(SM::Concat(lintra::BoxValue(1.5f), nullptr, lintra::BoxValue(true))), "1.5True");
    EXPECT_EQ(U(SM::Concat(S("a"), S("b"), nullptr, S("d"))), "abd");
    EXPECT_EQ(U(SM::Concat(ArrayOf<String*>({S("x"), nullptr, S("z")}))), "xz");
    EXPECT_EQ(U(SM::Concat(ArrayOf<Object*>({lintra::BoxValue(-1), S(","), lintra::BoxValue(int64_t{7})}))), "-1,7");
    RaisedMessage<ArgumentNullException>([] { SM::Concat(static_cast<lintra::ArrayOf<Object*>*>(nullptr)); });
}

TEST(StringMembers, CompareOrdersByTheInvariantCulture)
{
    struct Case
    {
        const char* a;
        const char* b;
        int32_t culture;
        int32_t ordinal;
    };
    const std::vector<Case> cases = {
        {"a", "b", -1, -1},  {"a", "B", -1, 1},  {"a", "A", -1, 1},    {"A", "a", 1, -1},
        {"abc", "abc", 0, 0}, {"ab", "abc", -1, -1}, {"10", "9", -1, -1}, {"", "a", -1, -1},
        {"\xc3\xa9", "f", -1, 1}, // é sorts with e, before f
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SM::Compare(S(c.a), S(c.b)), c.culture) << c.a << " " << c.b;
        EXPECT_EQ(SM::CompareOrdinal(S(c.a), S(c.b)), c.ordinal) << c.a << " " << c.b;
    }
    EXPECT_EQ(SM::Compare(nullptr, S("")), -1);
    EXPECT_EQ(SM::Compare(nullptr, nullptr), 0);
    EXPECT_EQ(SM::Compare(S(""), nullptr), 1);
}
