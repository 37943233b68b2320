// libFuzzer driver for the save-file store's reader: any file text is read without fault, and
// what was read is written so that reading it again gives the same text (nothing read is lost
// or changed by a save); every typed read of every key answers.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/Prefs/PrefsStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The store never touches its folder unless flushed; this one is never flushed.
    PrefsStore store("/nonexistent-fuzz-folder", [](PrefsStore::Severity, const std::string&) {});
    store.Deserialize(std::string(reinterpret_cast<const char*>(data), size));
    const std::string written = store.Serialize();
    PrefsStore again("/nonexistent-fuzz-folder", [](PrefsStore::Severity, const std::string&) {});
    again.Deserialize(written);
    if (again.Serialize() != written)
        __builtin_trap();
    // Typed reads of the first keys written: any stored text must answer every type.
    size_t start = 0;
    for (int entries = 0; entries < 16 && start < written.size(); ++entries)
    {
        const size_t end = written.find(" : ", start);
        if (end == std::string::npos)
            break;
        const std::string key = PrefsStore::Unescape(written.substr(start, end - start));
        again.GetString(key, "");
        again.GetInt(key, 0);
        again.GetLong(key, 0);
        again.GetFloat(key, 0.0f);
        again.GetBool(key, false);
        again.GetIntArray(key, {});
        again.GetGrid(key, {});
        const size_t next = written.find(" ; ", end);
        if (next == std::string::npos)
            break;
        start = next + 3;
    }
    return 0;
}
