#include "Tools/DataTool/WebFileCommands.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Player/Crc32.h"
#include "Runtime/Player/WebFileStreams.h"
#include "Tools/WebFile/WebFileWriter.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace
{
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
    return !input.bad();
}
} // namespace

int WriteWebFileCommand(const std::string& output, const std::vector<std::string>& arguments, std::string& problem)
{
    WebFileWriteOptions options;
    std::vector<WebFileInnerFile> files;
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        if (argument == "--raw")
            options.compressed = false;
        else if (argument == "--levels-required" && i + 1 < arguments.size())
        {
            const std::string& number = arguments[++i];
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), options.levelsRequired);
            if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size())
            {
                problem = "--levels-required needs a number, not \"" + number + "\"";
                return 2;
            }
        }
        else
        {
            const size_t equals = argument.find('=');
            if (equals == std::string::npos)
            {
                problem = "\"" + argument + "\" is not name=path";
                return 2;
            }
            WebFileInnerFile file{argument.substr(0, equals), {}};
            if (!ReadWholeFile(argument.substr(equals + 1), file.bytes))
            {
                std::fprintf(stderr, "kesto-data: cannot read %s\n", argument.substr(equals + 1).c_str());
                return 1;
            }
            files.push_back(std::move(file));
        }
    }
    const std::vector<uint8_t> container = WriteWebFile(files, options);
    std::ofstream stream(output, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(container.data()), std::streamsize(container.size()));
    if (!stream)
    {
        std::fprintf(stderr, "kesto-data: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("wrote %s (%zu bytes, %zu files)\n", output.c_str(), container.size(), files.size());
    return 0;
}

bool DumpWebFile(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
    {
        text = "cannot read " + path + "\n";
        return false;
    }
    WebFileHeader header;
    const int parsed = ParseWebFileHeader(header, bytes.data(), bytes.data() + bytes.size());
    if (parsed != kWebFileHeaderComplete)
    {
        text = parsed == kWebFileHeaderNotAContainer ? "not a web-file container\n"
                                                     : "Invalid Kesto Web File (Can't parse header).\n";
        return false;
    }
    text = FormatString("%s format %u, \"%s\", \"%s\", header %u bytes, complete size %u, levels required %u of %zu\n",
                        header.compressed ? "KestoWeb" : "KestoRaw", header.formatVersion, header.firstText.c_str(),
                        header.secondText.c_str(), header.headerSize, header.completeFileSize, header.levelsRequired,
                        header.levelEnds.size());
    for (size_t level = 0; level < header.levelEnds.size(); ++level)
        text += FormatString("level %zu ends at %u\n", level, header.GetUncompressedLevelEnd(level));
    std::string error;
    std::unique_ptr<FileStream> stream = CreateMemoryFileStream(header, 0, error);
    if (stream == nullptr)
    {
        text += error + "\n";
        return false;
    }
    stream->Feed(bytes.data() + header.headerSize, bytes.size() - header.headerSize);
    stream->Complete();
    if (stream->HasError())
    {
        text += stream->GetError() + "\n";
        return false;
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebFileEntry& entry : stream->GetFiles())
    {
        std::vector<uint8_t> file;
        stream->ReadFileBytes(entry, file);
        crc = Crc32Update(crc, file.data(), file.size());
        text += FormatString("\"%s\" at %u, %u bytes\n", entry.name.c_str(), entry.start, entry.end - entry.start);
    }
    text += FormatString("CRC of the inner files %08x\n", ~crc);
    return true;
}
