// Whole files by path: written bytes read back, a write replaces the file only once the new
// bytes are whole (no part file left behind, the old file kept when the write fails), and the
// missing, empty and folder paths raise as the class library's members do.
#include "Kits/ClassLibrary/System/IO/File.h"
#include "Tests/ClassLibrary/ClassLibraryTestSupport.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace FileTests
{
using namespace System;
using System::IO::File;

namespace
{
lintra::ArrayOf<uint8_t>* Bytes(const std::string& text)
{
    auto* array = lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), static_cast<intptr_t>(text.size()));
    std::copy(text.begin(), text.end(), array->Elements());
    return array;
}

std::string Text(lintra::ArrayOf<uint8_t>* bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes->Elements()), static_cast<size_t>(bytes->Length()));
}
} // namespace

TEST(File, WrittenBytesReadBackAndAWriteReplacesTheFileWhole)
{
    TemporaryDirectory folder;
    const std::string path = folder / "slide.jpg";
    EXPECT_FALSE(File::Exists(S(path.c_str())));
    File::WriteAllBytes(S(path.c_str()), Bytes(std::string("old\0bytes", 9)));
    EXPECT_TRUE(File::Exists(S(path.c_str())));
    EXPECT_EQ(Text(File::ReadAllBytes(S(path.c_str()))), std::string("old\0bytes", 9));
    File::WriteAllBytes(S(path.c_str()), Bytes("new"));
    EXPECT_EQ(Text(File::ReadAllBytes(S(path.c_str()))), "new");
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    File::WriteAllBytes(S(path.c_str()), Bytes(""));
    EXPECT_EQ(Text(File::ReadAllBytes(S(path.c_str()))), "");

    // A write that cannot take the file's name leaves the file as it was.
    const std::string blocked = folder / "blocked";
    std::filesystem::create_directories(blocked + "/inside");
    EXPECT_NE(RaisedMessage<IO::IOException>([&] { File::WriteAllBytes(S(blocked.c_str()), Bytes("x")); }).find("blocked"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(blocked + "/inside"));
    EXPECT_FALSE(std::filesystem::exists(blocked + ".part"));

    File::Delete(S(path.c_str()));
    EXPECT_FALSE(File::Exists(S(path.c_str())));
    File::Delete(S(path.c_str()));
}

TEST(File, MissingEmptyAndFolderPathsRaiseOrAnswerFalse)
{
    TemporaryDirectory folder;
    const std::string missing = folder / "none.png";
    EXPECT_NE(RaisedMessage<IO::FileNotFoundException>([&] { File::ReadAllBytes(S(missing.c_str())); }).find("none.png"),
              std::string::npos);
    RaisedMessage<IO::IOException>([&] { File::ReadAllBytes(S(folder.Path().c_str())); });
    RaisedMessage<IO::IOException>([&] { File::WriteAllBytes(S((folder / "no/such/folder.png").c_str()), Bytes("x")); });
    RaisedMessage<ArgumentNullException>([] { File::ReadAllBytes(nullptr); });
    RaisedMessage<ArgumentNullException>([&] { File::WriteAllBytes(S((folder / "a").c_str()), nullptr); });
    RaisedMessage<ArgumentException>([] { File::WriteAllBytes(S(""), Bytes("x")); });
    EXPECT_FALSE(File::Exists(nullptr));
    EXPECT_FALSE(File::Exists(S("")));
    EXPECT_FALSE(File::Exists(S(folder.Path().c_str())));
}
} // namespace FileTests
