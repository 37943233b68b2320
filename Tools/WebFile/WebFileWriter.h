#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Our writer of web-file containers, for the data tool, tests and fuzz seeds.
struct WebFileInnerFile
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct WebFileWriteOptions
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    // Levels are one per inner file, each ending where its file ends.
    uint32_t levelsRequired = 1;
    std::string firstText = "kesto";
    std::string secondText = "4.6.3";
    // Zero bytes the header carries after its fields (counted in its header size).
    uint32_t headerPadding = 0;
};

// The uncompressed data stream: the directory, then the files one after another.
std::vector<uint8_t> WriteWebFileData(const std::vector<WebFileInnerFile>& files);
std::vector<uint8_t> WriteWebFile(const std::vector<WebFileInnerFile>& files, const WebFileWriteOptions& options = {});
// The classic LZMA-alone layout: properties, 64-bit size, coded bytes.
std::vector<uint8_t> LzmaCompress(const std::vector<uint8_t>& data);
