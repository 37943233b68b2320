// Web forms and URL transcoding: the bodies and headers scripts post, byte for byte.
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"
#include "ScriptingAPI/Web/WWWTranscoder.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <string>
#include <vector>

namespace WWWFormTests
{
using KestoEngine::WWW;
using KestoEngine::WWWForm;
using KestoEngine::WWWTranscoder;
using System::Text::Encoding;

namespace
{
lintra::ArrayOf<uint8_t>* Bytes(const std::string& bytes)
{
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        array->Elements()[i] = static_cast<uint8_t>(bytes[i]);
    return array;
}

std::string String(const lintra::ArrayOf<uint8_t>* bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->Length()));
}

WWWForm* NewForm()
{
    auto* form = lintra::New<WWWForm>(&lintra::ClassStorage<WWWForm>());
    form->ctor();
    return form;
}

std::string ContentType(WWWForm* form)
{
    System::Collections::Hashtable* headers = form->get_headers();
    EXPECT_EQ(headers->get_Count(), 1);
    return Utf8(static_cast<lintra::String*>(headers->get_Item(Text("Content-Type"))));
}

bool IsBoundaryCharacter(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

class WWWFormTest : public GameObjectApiTest
{
};

TEST_F(WWWFormTest, URLAndQuotedPrintableEncodingEscapeWhatTheirListsForbid)
{
    struct Case
    {
        const char* text;
        const char* url;
        const char* quotedPrintable;
    };
    const Case cases[] = {
        {"x y", "x+y", "x_y"},
        {"1+1", "1%2b1", "1=2B1"},
        {"a@b/c:d=e?", "a%40b%2fc%3ad%3de%3f", "a@b/c:d=3De=3F"},
        {"-._~*()", "-._~*()", "-.=5F~*()"},
        {"\xC3\xA9", "%c3%a9", "=C3=A9"},
        {"\t\x7F", "%09%7f", "=09=7F"},
        {"&;\"'%", "%26%3b%22%27%25", "=26=3B=22=27=25"},
        {"", "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8(WWWTranscoder::URLEncode(Text(c.text), Encoding::get_UTF8())), c.url);
        EXPECT_EQ(String(WWWTranscoder::URLEncode(Bytes(c.text))), c.url);
        EXPECT_EQ(Utf8(WWWTranscoder::QPEncode(Text(c.text), Encoding::get_UTF8())), c.quotedPrintable);
    }
    EXPECT_EQ(String(WWWTranscoder::Encode(Bytes("a b/"), '!', '.', Bytes("a"), true)), "!61.b/");
    EXPECT_EQ(String(WWWTranscoder::Byte2Hex(0xAB, Bytes("0123456789abcdef"))), "ab");
    EXPECT_TRUE(WWWTranscoder::ByteArrayContains(Bytes("xyz"), 'y'));
    EXPECT_FALSE(WWWTranscoder::ByteArrayContains(Bytes("xyz"), 'a'));
    EXPECT_TRUE(WWWTranscoder::SevenBitClean(Text(" ~plain"), Encoding::get_UTF8()));
    for (const char* unclean : {"tab\t", "del\x7F", "\xC3\xA9"})
        EXPECT_FALSE(WWWTranscoder::SevenBitClean(Bytes(unclean))) << unclean;

    EXPECT_EQ(WWW::EscapeURL(nullptr), nullptr);
    EXPECT_EQ(Utf8(WWW::EscapeURL(Text(""))), "");
    EXPECT_EQ(WWW::EscapeURL(Text("a b"), nullptr), nullptr);
    EXPECT_EQ(Utf8(WWW::EscapeURL(Text("a b&\xC3\xA9"))), "a+b%26%c3%a9");
    EXPECT_EQ(Utf8(WWW::EscapeURL(Text("\xC3\xA9"), Encoding::GetEncoding(Text("iso-8859-1")))), "%e9");
}

TEST_F(WWWFormTest, TextFieldsMakeAURLEncodedBody)
{
    WWWForm* form = NewForm();
    EXPECT_EQ(String(form->get_data()), "");
    form->AddField(Text("user id"), Text("a&b=c"));
    form->AddField(Text("v"), Text("x-y.z_~"));
    EXPECT_EQ(String(form->get_data()), "user+id=a%26b%3dc&v=x-y.z_~");
    EXPECT_EQ(ContentType(form), "application/x-www-form-urlencoded");

    // The value's bytes are those of the field's encoding; each read builds a new body.
    form->AddField(Text("n"), Text("\xC3\xA9"), Encoding::GetEncoding(Text("latin1")));
    form->AddField(Text("i"), 42);
    lintra::ArrayOf<uint8_t>* first = form->get_data();
    lintra::ArrayOf<uint8_t>* second = form->get_data();
    EXPECT_NE(first, second);
    EXPECT_EQ(String(first), "user+id=a%26b%3dc&v=x-y.z_~&n=%e9&i=42");
    EXPECT_EQ(String(second), String(first));
}

TEST_F(WWWFormTest, ABinaryPartMakesAMultipartBodyWithEncodedNames)
{
    WWWForm* form = NewForm();
    form->AddField(Text("gr\xC3\xB6\xC3\x9F" "e"), Text("1"));
    const std::string scan("\x00\x01scan\xFF", 7);
    form->AddBinaryData(Text("scan"), Bytes(scan));
    form->AddField(Text("a=?b"), Text("v"));

    const std::string contentType = ContentType(form);
    const std::string prefix = "multipart/form-data; boundary=\"";
    ASSERT_EQ(contentType.size(), prefix.size() + 41);
    ASSERT_EQ(contentType.substr(0, prefix.size()), prefix);
    const std::string boundary = contentType.substr(prefix.size(), 40);
    EXPECT_EQ(contentType.back(), '"');
    for (char c : boundary)
        EXPECT_TRUE(IsBoundaryCharacter(c)) << boundary;

    const std::string expected = "\r\n--" + boundary +
                                 "\r\n"
                                 "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                                 "Content-disposition: form-data; name=\"=?utf-8?Q?gr=C3=B6=C3=9Fe?=\"\r\n\r\n"
                                 "1"
                                 "\r\n--" +
                                 boundary +
                                 "\r\n"
                                 "Content-Type: application/octet-stream\r\n"
                                 "Content-disposition: form-data; name=\"scan\"; filename=\"scan.dat\"\r\n\r\n" +
                                 scan + "\r\n--" + boundary +
                                 "\r\n"
                                 "Content-Type: text/plain; charset=\"utf-8\"\r\n"
                                 "Content-disposition: form-data; name=\"=?utf-8?Q?a=3D=3Fb?=\"\r\n\r\n"
                                 "v"
                                 "\r\n--" +
                                 boundary + "--\r\n";
    EXPECT_EQ(String(form->get_data()), expected);
    // The form keeps the caller's array itself.
    EXPECT_EQ(String(form->FieldData(1)), scan);
}

TEST_F(WWWFormTest, PNGContentsAreNamedAndTypedAsImages)
{
    const std::string signature("\x89PNG\r\n\x1A\n", 8);
    struct Case
    {
        std::string contents;
        const char* fileName;
        const char* mimeType;
        const char* expectedFileName;
        const char* expectedType;
    };
    const Case cases[] = {
        {signature + "x", nullptr, nullptr, "image.png", "image/png"},
        {signature, nullptr, nullptr, "image.dat", "application/octet-stream"},
        {"GIF89a", nullptr, nullptr, "image.dat", "application/octet-stream"},
        {signature + "x", "shot.bin", "x/y", "shot.bin", "x/y"},
        {"", nullptr, nullptr, "image.dat", "application/octet-stream"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expectedFileName);
        WWWForm* form = NewForm();
        form->AddBinaryData(Text("image"), Bytes(c.contents), c.fileName != nullptr ? Text(c.fileName) : nullptr,
                            c.mimeType != nullptr ? Text(c.mimeType) : nullptr);
        EXPECT_TRUE(form->containsFiles);
        EXPECT_EQ(Utf8(form->fileNames->get_Item(0)), c.expectedFileName);
        EXPECT_EQ(Utf8(form->types->get_Item(0)), c.expectedType);
    }
}

TEST_F(WWWFormTest, NullValuesRaiseAndLeaveTheFormAsItWas)
{
    WWWForm* form = NewForm();
    form->AddField(Text("kept"), Text("1"));
    const RaisedException nullValue = CatchRaise([&] { form->AddField(Text("a"), nullptr); });
    EXPECT_EQ(nullValue.className, "System.ArgumentNullException");
    const RaisedException nullContents = CatchRaise([&] { form->AddBinaryData(Text("b"), nullptr); });
    EXPECT_EQ(nullContents.className, "System.NullReferenceException");
    EXPECT_FALSE(form->containsFiles);
    for (int32_t count : {form->formData->get_Count(), form->fieldNames->get_Count(), form->fileNames->get_Count(), form->types->get_Count()})
        EXPECT_EQ(count, 1);
    EXPECT_EQ(String(form->get_data()), "kept=1");
}

TEST_F(WWWFormTest, EveryFormDrawsItsOwnBoundary)
{
    std::vector<std::string> boundaries;
    for (int i = 0; i < 4; ++i)
    {
        WWWForm* form = NewForm();
        ASSERT_EQ(form->boundary->Length(), 40);
        boundaries.push_back(String(form->boundary));
        for (char c : boundaries.back())
            EXPECT_TRUE(IsBoundaryCharacter(c)) << boundaries.back();
    }
    for (size_t i = 1; i < boundaries.size(); ++i)
        EXPECT_NE(boundaries[i], boundaries[0]);
}

TEST_F(WWWFormTest, HeaderBlocksParseIntoUpperCasedKeys)
{
    struct Case
    {
        const char* block;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=ISO-8859-1\r\n",
         {{"STATUS", "HTTP/1.1 200 OK"}, {"CONTENT-TYPE", "text/html; charset=ISO-8859-1"}}},
        // A status-like line after the first is an ordinary line; values keep their blanks.
        {"X-A: 1\nHTTP/1.0: late\rx-b:  two ", {{"X-A", "1"}, {"HTTP/1.0", "late"}, {"X-B", " two "}}},
        // No ": ", no header; the last of a repeated name wins.
        {"HTTP/2 404\r\nNoColon\r\nTight:value\r\nSet: 1\r\nset: 2", {{"STATUS", "HTTP/2 404"}, {"SET", "2"}}},
        {"", {}},
        {"\r\n\r\n: empty\n", {{"", "empty"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.block);
        WWW::HeaderDictionary* headers = WWW::ParseHTTPHeaderString(Text(c.block));
        std::vector<std::pair<std::string, std::string>> parsed;
        for (const auto entry : *headers)
            parsed.emplace_back(Utf8(entry.get_Key()), Utf8(entry.get_Value()));
        EXPECT_EQ(parsed, c.expected);
    }
    const RaisedException raised = CatchRaise([] { WWW::ParseHTTPHeaderString(nullptr); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    EXPECT_EQ(raised.message, "input was null to ParseHTTPHeaderString");
}

TEST_F(WWWFormTest, HeaderCollectionsFlattenToNamesAndValues)
{
    EXPECT_EQ(WWW::FlattenedHeadersFrom(static_cast<System::Collections::Hashtable*>(nullptr)), nullptr);
    EXPECT_EQ(WWW::FlattenedHeadersFrom(static_cast<WWW::HeaderDictionary*>(nullptr)), nullptr);
    WWW::HeaderDictionary* headers = WWW::HeaderDictionary::New();
    headers->set_Item(Text("B"), Text("2"));
    headers->set_Item(Text("A"), Text("1"));
    lintra::ArrayOf<lintra::String*>* flat = WWW::FlattenedHeadersFrom(headers);
    ASSERT_EQ(flat->Length(), 4);
    std::vector<std::string> texts;
    for (int32_t i = 0; i < flat->Length(); ++i)
        texts.push_back(Utf8(flat->Elements()[i]));
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "2", "A", "1"}));
}
} // namespace
} // namespace WWWFormTests
