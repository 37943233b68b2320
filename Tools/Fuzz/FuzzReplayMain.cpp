// Feeds every file of the given folders (or the given files) to the fuzz driver once, so
// that the corpus found by fuzzing is replayed as a regression test without libFuzzer.
#include "Runtime/Player/RuntimeInitialize.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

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
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}
}

int main(int argc, char** argv)
{
    // The same set-up libFuzzer runs, so a replay sees what a fuzzing run saw.
    LLVMFuzzerInitialize(&argc, &argv);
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
