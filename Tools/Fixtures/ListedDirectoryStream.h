#pragma once
// A disk-cache data stream with a directory of our own making: names, starts and sizes as given,
// the bytes after the directory numbered by their position. Shared by the cache stream tests and
// the data tool's fuzz seeds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ListedFile
{
    std::string name;
    uint32_t start;
    uint32_t size;
};

inline std::vector<uint8_t> DirectoryStream(const std::vector<ListedFile>& files, size_t total)
{
    std::vector<uint8_t> data;
    auto put = [&data](uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data.push_back(uint8_t(value >> shift));
    };
    put(uint32_t(files.size()));
    for (const ListedFile& file : files)
    {
        data.insert(data.end(), file.name.begin(), file.name.end());
        data.push_back(0);
        put(file.start);
        put(file.size);
    }
    const size_t directory = data.size();
    data.resize(std::max(total, directory));
    for (size_t i = directory; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + i / 509);
    return data;
}
