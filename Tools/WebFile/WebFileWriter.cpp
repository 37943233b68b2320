#include "Tools/WebFile/WebFileWriter.h"

#include <lzma/LzmaEnc.h>

#include <algorithm>
#include <cstdlib>

namespace
{
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

void PutString(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void* EncoderAlloc(void*, size_t size) { return std::malloc(size); }
void EncoderFree(void*, void* address) { std::free(address); }
ISzAlloc g_EncoderAllocator = {&EncoderAlloc, &EncoderFree};

// Inner files start on this boundary of the data stream: a serialized file read straight from the
// stream's blocks aligns its fields by their place in the block.
constexpr uint32_t kInnerFileAlignment = 16;

size_t DirectorySize(const std::vector<WebFileInnerFile>& files)
{
    size_t size = 4;
    for (const WebFileInnerFile& file : files)
        size += file.name.size() + 1 + 8;
    return size;
}

std::vector<uint32_t> InnerFileOffsets(const std::vector<WebFileInnerFile>& files)
{
    std::vector<uint32_t> offsets;
    uint32_t offset = uint32_t(DirectorySize(files));
    for (const WebFileInnerFile& file : files)
    {
        offset = (offset + kInnerFileAlignment - 1) / kInnerFileAlignment * kInnerFileAlignment;
        offsets.push_back(offset);
        offset += uint32_t(file.bytes.size());
    }
    return offsets;
}
} // namespace

std::vector<uint8_t> WriteWebFileData(const std::vector<WebFileInnerFile>& files)
{
    const std::vector<uint32_t> offsets = InnerFileOffsets(files);
    std::vector<uint8_t> data;
    PutU32(data, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
    {
        PutString(data, files[i].name);
        PutU32(data, offsets[i]);
        PutU32(data, uint32_t(files[i].bytes.size()));
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        data.resize(offsets[i], 0);
        data.insert(data.end(), files[i].bytes.begin(), files[i].bytes.end());
    }
    return data;
}

std::vector<uint8_t> LzmaCompress(const std::vector<uint8_t>& data)
{
    CLzmaEncProps properties;
    LzmaEncProps_Init(&properties);
    properties.level = 5;
    properties.dictSize = 1u << 20;
    std::vector<uint8_t> out(13 + data.size() + data.size() / 2 + 4096);
    SizeT propertiesSize = LZMA_PROPS_SIZE;
    SizeT codedSize = out.size() - 13;
    const SRes result = LzmaEncode(out.data() + 13, &codedSize, data.data(), data.size(), &properties, out.data(),
                                   &propertiesSize, 0, nullptr, &g_EncoderAllocator, &g_EncoderAllocator);
    if (result != SZ_OK)
        std::abort();
    const uint64_t size = data.size();
    for (int i = 0; i < 8; ++i)
        out[5 + i] = uint8_t(size >> (8 * i));
    out.resize(13 + codedSize);
    return out;
}

std::vector<uint8_t> WriteWebFile(const std::vector<WebFileInnerFile>& files, const WebFileWriteOptions& options)
{
    const std::vector<uint8_t> data = WriteWebFileData(files);
    const std::vector<uint8_t> stream = options.compressed ? LzmaCompress(data) : data;

    std::vector<uint8_t> header;
    PutString(header, options.compressed ? "KestoWeb" : "KestoRaw");
    PutU32(header, options.formatVersion);
    PutString(header, options.firstText);
    PutString(header, options.secondText);
    PutU32(header, 0);
    const size_t headerSizeAt = header.size();
    PutU32(header, 0);
    const uint32_t levelCount = uint32_t(std::max<size_t>(files.size(), 1));
    PutU32(header, std::min(options.levelsRequired, levelCount));
    PutU32(header, levelCount);
    // Without files the one level is the directory.
    const std::vector<uint32_t> offsets = InnerFileOffsets(files);
    uint32_t levelEnd = uint32_t(data.size());
    for (uint32_t level = 0; level < levelCount; ++level)
    {
        if (level < files.size())
            levelEnd = offsets[level] + uint32_t(files[level].bytes.size());
        PutU32(header, uint32_t(stream.size()));
        PutU32(header, levelEnd);
    }
    const size_t completeSizeAt = header.size();
    if (options.formatVersion >= 2)
        PutU32(header, 0);
    if (options.formatVersion >= 3)
        PutU32(header, 0);
    header.insert(header.end(), options.headerPadding, 0);
    const uint32_t headerSize = uint32_t(header.size());
    for (int i = 0; i < 4; ++i)
        header[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));
    if (options.formatVersion >= 2)
    {
        const uint32_t completeSize = uint32_t(header.size() + stream.size());
        for (int i = 0; i < 4; ++i)
            header[completeSizeAt + i] = uint8_t(completeSize >> (24 - 8 * i));
    }
    header.insert(header.end(), stream.begin(), stream.end());
    return header;
}
