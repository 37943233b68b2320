#include "Runtime/Gfx/GLES/GlslProgramBinaryCacheGLES.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Gfx/GLES/GLESCaps.h"
#include "Runtime/Gfx/GLES/GLESDispatch.h"
#include "Runtime/Gfx/GLES/GLESEntryPoints.h"
#include "Runtime/Gfx/GraphicsCaps.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kFormatWordSize = 4;
// A program binary larger than this is not a binary any driver here writes.
constexpr long kMaxProgramBinaryFileSize = 64L * 1024 * 1024;

void HashPart(EVP_MD_CTX* context, const std::string& part)
{
    // Each part is prefixed with its length, so that no two different lists hash alike.
    const uint64_t length = part.size();
    EVP_DigestUpdate(context, &length, sizeof(length));
    EVP_DigestUpdate(context, part.data(), part.size());
}

std::string HashHex(int fogMode, const std::string& vertexText, const std::string& fragmentText)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (context == nullptr)
        return std::string();
    bool made = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    if (made)
    {
        HashPart(context, std::to_string(fogMode));
        HashPart(context, vertexText);
        HashPart(context, fragmentText);
        HashPart(context, caps.rendererString);
        HashPart(context, caps.versionString);
        made = EVP_DigestFinal_ex(context, digest, &digestLength) == 1;
    }
    EVP_MD_CTX_free(context);
    if (!made)
        return std::string();
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < digestLength; ++i)
    {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    bool read = std::fseek(file, 0, SEEK_END) == 0;
    const long size = read ? std::ftell(file) : -1;
    read = read && size >= 0 && size <= kMaxProgramBinaryFileSize && std::fseek(file, 0, SEEK_SET) == 0;
    if (read)
    {
        out.resize(static_cast<size_t>(size));
        read = out.empty() || std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return read;
}

// Errors a refused binary leaves behind belong to nobody who could report them.
void DrainGLErrors()
{
    const GLESDispatch& gl = GLES();
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}
} // namespace

std::string ProgramBinaryCachePath(int fogMode, const std::string& vertexText, const std::string& fragmentText)
{
    const std::string& folder = GetProgramBinaryCacheFolder();
    if (!GetGraphicsCaps().gles.hasBinaryShaders || folder.empty())
        return std::string();
    const std::string hex = HashHex(fogMode, vertexText, fragmentText);
    if (hex.empty())
        return std::string();
    return folder + (folder.back() == '/' ? "" : "/") + hex + ".bin";
}

bool LoadProgramBinary(GLuint program, const std::string& path)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (path.empty() || entries.ProgramBinary == nullptr)
        return false;
    std::vector<uint8_t> content;
    if (!ReadWholeFile(path, content) || content.size() < kFormatWordSize)
        return false;
    uint32_t format = 0;
    std::memcpy(&format, content.data(), kFormatWordSize);
    entries.ProgramBinary(program, format, content.data() + kFormatWordSize,
                          static_cast<GLint>(content.size() - kFormatWordSize));
    GLint linked = GL_FALSE;
    GLES().GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
        DrainGLErrors();
    return linked == GL_TRUE;
}

void StoreProgramBinary(GLuint program, const std::string& path)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (path.empty() || entries.GetProgramBinary == nullptr)
        return;
    GLint length = 0;
    GLES().GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0 || length > kMaxProgramBinaryFileSize)
        return;
    std::vector<uint8_t> content(kFormatWordSize + static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    entries.GetProgramBinary(program, length, &written, &format, content.data() + kFormatWordSize);
    if (written <= 0 || written > length)
    {
        DrainGLErrors();
        return;
    }
    const uint32_t formatWord = format;
    std::memcpy(content.data(), &formatWord, kFormatWordSize);
    content.resize(kFormatWordSize + static_cast<size_t>(written));

    // A reader never sees a half-written file: it appears whole under its name or not at all.
    const std::string temporary = path + "." + std::to_string(getpid()) + ".partial";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return;
    const bool complete = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool closed = std::fclose(file) == 0;
    if (!complete || !closed || !RenameFile(temporary, path))
        std::remove(temporary.c_str());
}
