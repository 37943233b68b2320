// The entry of kesto-fuzz: the driver KESTO_FUZZ_DRIVER names is fed. Under libFuzzer these are
// its entry points; otherwise a main feeds every file of the given folders (or the given files)
// once, so the corpus found by fuzzing is replayed as a regression test without libFuzzer.
#include "Tools/Fuzz/FuzzDriverTable.h"
#include "Runtime/Player/RuntimeInitialize.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
const FuzzDriver* g_Driver = nullptr;

// The named driver set up as libFuzzer would set it up; the run stops when none is named.
void SelectDriver(int* argc, char*** argv)
{
    const char* name = std::getenv("KESTO_FUZZ_DRIVER");
    for (const FuzzDriver& driver : FuzzDrivers())
        if (name != nullptr && std::strcmp(driver.name, name) == 0)
            g_Driver = &driver;
    if (g_Driver == nullptr)
    {
        std::fprintf(stderr, "KESTO_FUZZ_DRIVER=%s names no driver; the drivers are:\n", name != nullptr ? name : "");
        for (const FuzzDriver& driver : FuzzDrivers())
            std::fprintf(stderr, "  %s\n", driver.name);
        std::exit(2);
    }
    if (g_Driver->initialize != nullptr)
        g_Driver->initialize(argc, argv);
}
} // namespace

#if defined(KESTO_LIBFUZZER)
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    SelectDriver(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return g_Driver->testOneInput(data, size);
}
#else
namespace
{
bool Replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
    {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    g_Driver->testOneInput(bytes.data(), bytes.size());
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    SelectDriver(&argc, &argv);
    int replayed = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::filesystem::path path(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(path, error))
        {
            for (const auto& entry : std::filesystem::directory_iterator(path))
            {
                if (entry.is_regular_file())
                    (Replay(entry.path()) ? replayed : failed) += 1;
            }
        }
        else
        {
            (Replay(path) ? replayed : failed) += 1;
        }
    }
    std::printf("replayed %d inputs\n", replayed);
    RuntimeCleanup();
    return failed == 0 && replayed > 0 ? 0 : 1;
}
#endif
