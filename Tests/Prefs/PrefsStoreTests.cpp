#include "Kits/Prefs/PrefsStore.h"
#include "Tests/Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct Message
{
    PrefsStore::Severity severity;
    std::string text;
};

class PrefsStoreTest : public ::testing::Test
{
protected:
    TemporaryDirectory folder;
    std::vector<Message> messages;

    PrefsStore MakeStore(const std::string& path)
    {
        return PrefsStore(path, [this](PrefsStore::Severity severity, const std::string& text) {
            messages.push_back({severity, text});
        });
    }
    PrefsStore MakeStore() { return MakeStore(folder.Path()); }

    std::string SaveText() const
    {
        std::ifstream file(folder / "PlayerPrefs.txt", std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    bool SaveExists() const { return ::access((folder / "PlayerPrefs.txt").c_str(), F_OK) == 0; }

    std::string AllMessages() const
    {
        std::string all;
        for (const Message& message : messages)
            all += message.text + "\n";
        return all;
    }
};

TEST_F(PrefsStoreTest, EscapedValuesAndTypesRoundTripThroughTheFile)
{
    const PrefsStore::Grid world{5, 5, std::vector<int32_t>(25, -1)};
    {
        PrefsStore store = MakeStore();
        store.SetString("p", "C:\\tmp;x");
        EXPECT_EQ(store.Serialize(), "p : C\\:\\\\tmp\\;x : System.String");
        store.SetString("odd key : ; \\", " ; : \\ end");
        store.SetInt("level", -12);
        store.SetLong("ticks", 1234567890123LL);
        store.SetBool("music", true);
        store.SetFloat("volume", -1.0f);
        store.SetFloat("zoom", 12.5f);
        EXPECT_EQ(store.GetIntArray("activeTile", {-1, -1}), (std::vector<int32_t>{-1, -1}));
        EXPECT_EQ(store.GetGrid("world", world), world);
        store.Flush();
    }
    const std::string text = SaveText();
    EXPECT_EQ(text.find('\n'), std::string::npos);
    for (const char* expected : {"level : -12 : System.Int32", "ticks : 1234567890123 : System.Int64",
                                 "music : True : System.Boolean", "volume : -1 : System.Single",
                                 "zoom : 12.5 : System.Single", "activeTile : -1,-1 : System.String",
                                 "world : -1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1\\;-1,-1,-1,-1,-1 : System.String"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

    PrefsStore reread = MakeStore();
    EXPECT_EQ(reread.GetString("p", ""), "C:\\tmp;x");
    EXPECT_EQ(reread.GetString("odd key : ; \\", ""), " ; : \\ end");
    EXPECT_EQ(reread.GetInt("level", 0), -12);
    EXPECT_EQ(reread.GetLong("ticks", 0), 1234567890123LL);
    EXPECT_TRUE(reread.GetBool("music", false));
    EXPECT_EQ(reread.GetFloat("volume", 0.0f), -1.0f);
    EXPECT_EQ(reread.GetFloat("zoom", 0.0f), 12.5f);
    EXPECT_EQ(reread.GetGrid("world", {}), world);
    EXPECT_TRUE(messages.empty()) << AllMessages();
}

// Reading takes what the file holds: arrays at their stored length, line ends dropped,
// unknown entries kept and written back, bad entries skipped with the file format's texts.
TEST_F(PrefsStoreTest, ReadingAFileText)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* key;
        std::string expected; // GetString of key, or the joined int array for "potions"
        std::string message;
    };
    const Case cases[] = {
        {"array at its stored length", "potions : 3,1,4 : System.String", "potions", "3,1,4", ""},
        {"CR LF at the end", "a : 1 : System.Int32 ; s : text : System.String\r\n", "s", "text", ""},
        {"five fields", "s : one : System.String : x : y", "s", "one", "PlayerPrefs::Deserialize() parameterContent has 5 elements"},
        {"too few fields and empty entries", " ;  ; s : two ; t : ok : System.String", "t", "ok", ""},
        {"unsupported type", "d : 1.5 : System.Decimal ; s : kept : System.String", "s", "kept", "Unsupported type: System.Decimal"},
        {"a value that does not convert", "n : twelve : System.Int32 ; s : rest : System.String", "s", "rest", "\"n\""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        PrefsStore store = MakeStore();
        store.Deserialize(c.text);
        if (std::string(c.key) == "potions")
        {
            const std::vector<int32_t> read = store.GetIntArray(c.key, {0, 0, 0, 0, 0, 0, 0});
            std::string joined;
            for (int32_t value : read)
                joined += (joined.empty() ? "" : ",") + std::to_string(value);
            EXPECT_EQ(joined, c.expected);
        }
        else
            EXPECT_EQ(store.GetString(c.key, "default"), c.expected);
        if (c.message.empty())
            EXPECT_TRUE(messages.empty()) << AllMessages();
        else
            EXPECT_NE(AllMessages().find(c.message), std::string::npos) << AllMessages();
    }

    // The unsupported entry is kept as it was read; the one that did not convert is gone.
    PrefsStore store = MakeStore();
    store.Deserialize("d : 1.5 : System.Decimal ; n : twelve : System.Int32 ; i : 4 : System.Int32");
    EXPECT_EQ(store.Serialize(), "d : 1.5 : System.Decimal ; i : 4 : System.Int32");
    // Unless its type name holds a separator character: written back unescaped before another
    // entry, the last entry's "x ;" would read again as the type "x" and an entry keyed ";...".
    PrefsStore separators = MakeStore();
    separators.Deserialize("b : 2 : y:z ; i : 4 : System.Int32 ; a : 1 : x ;");
    separators.SetInt("j", 5);
    EXPECT_EQ(separators.Serialize(), "i : 4 : System.Int32 ; j : 5 : System.Int32");
    // A key stored under another type reads as the default, with a warning, and stays.
    messages.clear();
    EXPECT_EQ(store.GetString("i", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("d", 9), 9);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(store.GetInt("i", 0), 4);
}

TEST_F(PrefsStoreTest, TypedReadsStoreTheirDefaultAndFlushWritesOnlyAfterAChange)
{
    folder.WriteFile("AdvancedPlayerPrefs.txt", "old");
    PrefsStore store = MakeStore();
    store.Flush();
    EXPECT_FALSE(SaveExists()) << "nothing changed";
    EXPECT_EQ(::access((folder / "AdvancedPlayerPrefs.txt").c_str(), F_OK), 0);

    EXPECT_EQ(store.GetInt("lives", 3), 3);
    store.Flush();
    EXPECT_EQ(SaveText(), "lives : 3 : System.Int32");
    EXPECT_NE(::access((folder / "AdvancedPlayerPrefs.txt").c_str(), F_OK), 0);
    struct stat status{};
    ASSERT_EQ(::stat((folder / "PlayerPrefs.txt").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    // DeleteAll empties memory only; the file follows at the next flush.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("lives"));
    EXPECT_EQ(SaveText(), "lives : 3 : System.Int32");
    store.Flush();
    EXPECT_EQ(SaveText(), "");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.path().filename() == "PlayerPrefs.txt" ? 1 : 100;
    EXPECT_EQ(files, 1);
}

TEST_F(PrefsStoreTest, AnUnwritableFolderLogsAndKeepsMemory)
{
    const std::string missing = folder / "no-such-folder";
    PrefsStore store = MakeStore(missing);
    store.SetString("key", "value");
    store.Flush();
    EXPECT_NE(AllMessages().find("Prefs::Flush() opening file for writing failed: " + missing + "/PlayerPrefs.txt"),
              std::string::npos)
        << AllMessages();
    EXPECT_EQ(store.GetString("key", ""), "value");
}
} // namespace

TEST_F(PrefsStoreTest, TemporariesOfSavesThatNeverFinishedAreRemovedWhenTheSaveIsFirstRead)
{
    {
        PrefsStore store = MakeStore();
        store.SetInt("level", 3);
        store.Flush();
    }
    // Two saves killed between writing their temporary and renaming it; beside them, files of
    // other names stay.
    for (const char* name : {"PlayerPrefs.txt.a1B2c3", "PlayerPrefs.txt.Zz9Yy8", "PlayerPrefs.txt.keep", "Other.txt.a1B2c3"})
        std::ofstream(folder / name) << "partial";
    PrefsStore store = MakeStore();
    EXPECT_EQ(store.GetInt("level", 0), 3);
    EXPECT_EQ(::access((folder / "PlayerPrefs.txt.a1B2c3").c_str(), F_OK), -1);
    EXPECT_EQ(::access((folder / "PlayerPrefs.txt.Zz9Yy8").c_str(), F_OK), -1);
    EXPECT_EQ(::access((folder / "PlayerPrefs.txt.keep").c_str(), F_OK), 0);
    EXPECT_EQ(::access((folder / "Other.txt.a1B2c3").c_str(), F_OK), 0);
}
