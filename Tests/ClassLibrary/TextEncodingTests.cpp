// Text encodings by name, and the non-generic table and the byte stream of the class library.
#include "Kits/ClassLibrary/System/Collections/Hashtable.h"
#include "Kits/ClassLibrary/System/IO/MemoryStream.h"
#include "Kits/ClassLibrary/System/Text/Encoding.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"

#include <string>
#include <vector>

namespace TextEncodingTests
{
using System::Text::Encoding;

namespace
{
std::string Bytes(const lintra::ArrayOf<uint8_t>* bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->Length()));
}

lintra::ArrayOf<uint8_t>* Array(const std::string& bytes)
{
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i)
        array->Elements()[i] = static_cast<uint8_t>(bytes[i]);
    return array;
}

TEST(TextEncoding, NamesAndAliasesFindTheirEncodingsBothWays)
{
    struct Case
    {
        const char* name;
        const char* webName;
        const char* text;         // UTF-8
        std::string bytes;        // in the encoding
        const char* decodedBack;  // UTF-8 of GetString(bytes)
    };
    const Case cases[] = {
        {"UTF-8", "utf-8", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"utf8", "utf-8", "a", "a", "a"},
        {"ASCII", "us-ascii", "a\xC3\xA9", "a?", "a?"},
        {"latin1", "iso-8859-1", "\xC3\xA9\xE2\x82\xAC", "\xE9?", "\xC3\xA9?"},
        {"ISO-8859-1", "iso-8859-1", "x", "x", "x"},
        {"unicode", "utf-16", "h\xC3\xA9", std::string("h\0\xE9\0", 4), "h\xC3\xA9"},
        {"utf-16BE", "utf-16BE", "h", std::string("\0h", 2), "h"},
        {"utf-32", "utf-32", "\xF0\x9F\x98\x80", std::string("\x00\xF6\x01\x00", 4), "\xF0\x9F\x98\x80"},
        {"windows-1252", "windows-1252", "\xE2\x82\xAC\xC3\xA9", "\x80\xE9", "\xE2\x82\xAC\xC3\xA9"},
        {"KOI8-R", "koi8-r", "\xD0\x96", "\xF6", "\xD0\x96"},
        {"Shift_JIS", "shift_jis", "\xE3\x81\x82", "\x82\xA0", "\xE3\x81\x82"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Encoding* encoding = Encoding::GetEncoding(S(c.name));
        ASSERT_NE(encoding, nullptr);
        EXPECT_EQ(System::StringMembers::ToUTF8(encoding->get_WebName()), c.webName);
        EXPECT_EQ(Bytes(encoding->GetBytes(S(c.text))), c.bytes);
        EXPECT_EQ(System::StringMembers::ToUTF8(encoding->GetString(Array(c.bytes))), c.decodedBack);
    }
    EXPECT_EQ(Encoding::GetEncoding(S("utf-8")), Encoding::get_UTF8());
    EXPECT_EQ(Encoding::GetEncoding(S("us-ascii")), Encoding::get_ASCII());
}

TEST(TextEncoding, UnknownNamesAndUnreadableBytes)
{
    for (const char* unknown : {"x-kesto", "", "utf-8//IGNORE", "UTF-8,x", "a b"})
        EXPECT_EQ(Encoding::Find(unknown), nullptr) << unknown;
    EXPECT_EQ(RaisedMessage<System::ArgumentException>([] { Encoding::GetEncoding(S("x-kesto")); }),
              "'x-kesto' is not a supported encoding name.");
    // Bytes an encoding cannot read become U+FFFD; a range outside the array raises.
    EXPECT_EQ(System::StringMembers::ToUTF8(Encoding::get_UTF8()->GetString(Array("a\xFF"))), "a\xEF\xBF\xBD");
    EXPECT_EQ(System::StringMembers::ToUTF8(Encoding::GetEncoding(S("shift_jis"))->GetString(Array("a\x82"))), "a\xEF\xBF\xBD");
    EXPECT_EQ(System::StringMembers::ToUTF8(Encoding::get_UTF8()->GetString(Array("abcd"), 1, 2)), "bc");
    RaisedMessage<System::ArgumentOutOfRangeException>([] { Encoding::get_UTF8()->GetString(Array("ab"), 1, 2); });
    RaisedMessage<System::ArgumentNullException>([] { Encoding::get_UTF8()->GetBytes(nullptr); });
    // An unpaired surrogate is written as U+FFFD in UTF-8.
    const char16_t lone[] = {u'a', 0xD800};
    EXPECT_EQ(Bytes(Encoding::get_UTF8()->Encode(lone, 2)), "a\xEF\xBF\xBD");
}

TEST(Hashtable, ObjectKeysWithAnswersForMissingOnes)
{
    System::Collections::Hashtable* table = System::Collections::Hashtable::New();
    table->set_Item(S("b"), S("1"));
    table->Add(S("a"), S("2"));
    table->set_Item(S("b"), S("3"));
    EXPECT_EQ(table->get_Count(), 2);
    EXPECT_EQ(table->get_Item(S("missing")), nullptr);
    std::vector<std::string> entries;
    for (const System::Collections::DictionaryEntry entry : *table)
        entries.push_back(System::StringMembers::ToUTF8(entry.get_Key()->ToString()) + "=" +
                          System::StringMembers::ToUTF8(entry.get_Value()->ToString()));
    EXPECT_EQ(entries, (std::vector<std::string>{"b=3", "a=2"}));
    RaisedMessage<System::ArgumentException>([&] { table->Add(S("a"), nullptr); });
    RaisedMessage<System::ArgumentNullException>([&] { table->set_Item(nullptr, S("x")); });
}

TEST(MemoryStream, WritesGrowTheStreamAndToArrayCopiesIt)
{
    System::IO::MemoryStream* stream = System::IO::MemoryStream::New(2);
    stream->Write(Array("xabcx"), 1, 3);
    stream->WriteByte('d');
    stream->WriteBytes(reinterpret_cast<const uint8_t*>("ef"), 2);
    EXPECT_EQ(stream->get_Length(), 6);
    lintra::ArrayOf<uint8_t>* first = stream->ToArray();
    EXPECT_EQ(Bytes(first), "abcdef");
    EXPECT_NE(first, stream->ToArray());
    RaisedMessage<System::ArgumentNullException>([&] { stream->Write(nullptr, 0, 0); });
    RaisedMessage<System::ArgumentOutOfRangeException>([&] { stream->Write(Array("a"), -1, 1); });
    RaisedMessage<System::ArgumentException>([&] { stream->Write(Array("a"), 1, 1); });
    EXPECT_EQ(Bytes(stream->ToArray()), "abcdef");
}
} // namespace
} // namespace TextEncodingTests
