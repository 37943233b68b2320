#include "Runtime/Textures/ProceduralTextureCache.h"

#include "Runtime/Foundation/Files/FileSystem.h"
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Utilities/PlatformServices.h"
#include "Runtime/Player/CacheEntryInfo.h"
#include "Runtime/Player/CachePaths.h"
#include "Runtime/Player/DownloadCache.h"
#include "Runtime/Textures/Image/ImageSize.h"
#include "Runtime/Textures/ProceduralMaterial.h"
#include "Runtime/Textures/ProceduralTexture.h"
#include "Runtime/Textures/SubstanceSystem.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kDescriptionSize = 16;
constexpr size_t kCachePixelAlignment = 16;

// The on-disk description: the buffer address when written (meaningless), width, height, the
// kit's format code, channel order, mip count (0: the full chain), one spare byte.
void EncodeDescription(const proceduralkit::OutputTexture& image, uint8_t bytes[kDescriptionSize])
{
    std::memset(bytes, 0, kDescriptionSize);
    const uint64_t address = reinterpret_cast<uintptr_t>(image.pixels);
    std::memcpy(bytes, &address, 8);
    std::memcpy(bytes + 8, &image.width, 2);
    std::memcpy(bytes + 10, &image.height, 2);
    bytes[12] = static_cast<uint8_t>(image.format);
    bytes[14] = image.mipCount;
}

int MipCountOf(int width, int height, int stored)
{
    return stored == 0 ? CalculateMipMapCount3D(width, height, 1) : stored;
}

bool IsCacheBehavior(const ProceduralMaterial& material)
{
    return material.GetLoadingBehavior() == 4 || material.GetLoadingBehavior() == 5;
}

void DropPath(std::vector<std::string>& list, const std::string& path)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

// The cache index learns the folder's bytes, so that eviction can make room from it later.
void RecordFolder(const std::string& folder, int64_t time)
{
    if (const std::shared_ptr<CacheFolder> index = GetDownloadCache().GetCurrentFolder())
    {
        index->AddEntry(folder, GetFolderSize(folder));
        index->Touch(folder, time);
    }
}
} // namespace

std::string GetProceduralCacheFolderName(const uint8_t hash[16])
{
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += std::to_string(static_cast<unsigned>(hash[i]));
    return name;
}

std::string GetProceduralCacheFolder(const ProceduralMaterial& material)
{
    return GetCachePath(GetProceduralCacheFolderName(material.GetHash()), true);
}

std::string GetProceduralCacheFilePath(const std::string& folder, const ProceduralTexture& texture)
{
    return folder + "/" + FormatString("%u.cache", texture.GetPackageUID());
}

bool ReadProceduralCacheFile(const std::string& path, int32_t textureFormat, proceduralkit::OutputTexture& output)
{
    output = proceduralkit::OutputTexture();
    // Retrying helps a file another holder has open, never one that is not there.
    StdioFile file;
    if (!IsRegularFile(path) || !file.Open(path, FileOpenMode::Read, kFileOpenSilent | kFileOpenRetry))
        return false;
    uint8_t header[kProceduralCacheHeaderSize] = {};
    bool read = file.ReadSequential(header, sizeof(header)) == static_cast<int64_t>(sizeof(header));
    uint16_t width = 0, height = 0;
    int32_t dataSize = 0;
    std::memcpy(&width, header + 8, 2);
    std::memcpy(&height, header + 10, 2);
    std::memcpy(&dataSize, header + kDescriptionSize, 4);
    const int mipCount = header[14];
    const int fullChain = read && width != 0 && height != 0 ? CalculateMipMapCount3D(width, height, 1) : 0;
    // Only a file whose data is exactly the chain its description names is taken.
    read = read && width != 0 && height != 0 && width <= kProceduralCacheMaxSide && height <= kProceduralCacheMaxSide &&
           mipCount <= fullChain && dataSize > 0 &&
           static_cast<size_t>(dataSize) == GetMipChainSize(width, height, textureFormat, MipCountOf(width, height, mipCount));
    void* block = read ? SubstanceSystem::OnMalloc(static_cast<size_t>(dataSize), kCachePixelAlignment) : nullptr;
    read = block != nullptr && file.ReadSequential(block, dataSize) == dataSize;
    uint8_t beyond = 0;
    read = read && file.ReadSequential(&beyond, 1) == 0;
    file.Close();
    if (!read)
    {
        SubstanceSystem::OnFree(block);
        return false;
    }
    output.pixels = block;
    output.width = width;
    output.height = height;
    output.format = header[12];
    output.mipCount = static_cast<uint8_t>(mipCount);
    output.byteSize = static_cast<size_t>(dataSize);
    return true;
}

bool ReadProceduralTextureCache(std::string& path, std::map<ProceduralTexture*, proceduralkit::OutputTexture>& outputs,
                                const std::string& folder, ProceduralTexture& texture)
{
    path = GetProceduralCacheFilePath(folder, texture);
    proceduralkit::OutputTexture image;
    if (!ReadProceduralCacheFile(path, texture.GetTextureFormat(), image))
        return false;
    proceduralkit::OutputTexture& slot = outputs[&texture];
    SubstanceSystem::OnFree(slot.pixels);
    slot = image;
    return true;
}

size_t GetProceduralCacheDataSize(int32_t textureFormat, const proceduralkit::OutputTexture& image)
{
    if (image.pixels == nullptr || image.width == 0 || image.height == 0)
        return 0;
    const size_t dataSize = GetMipChainSize(image.width, image.height, textureFormat,
                                            MipCountOf(image.width, image.height, image.mipCount));
    // The kit's block must hold what the header will promise.
    return dataSize <= image.byteSize && dataSize <= static_cast<size_t>(INT32_MAX) ? dataSize : 0;
}

bool WriteProceduralCacheFile(const std::string& path, int32_t textureFormat, const proceduralkit::OutputTexture& image)
{
    const size_t dataSize = GetProceduralCacheDataSize(textureFormat, image);
    StdioFile file;
    if (dataSize == 0 || !file.Open(path, FileOpenMode::Write, kFileOpenSilent | kFileOpenRetry))
        return false;
    uint8_t header[kDescriptionSize];
    EncodeDescription(image, header);
    const int32_t size = static_cast<int32_t>(dataSize);
    const bool written =
        file.Write(header, sizeof(header)) && file.Write(&size, sizeof(size)) && file.Write(image.pixels, size);
    file.Close();
    return written;
}

bool WriteProceduralTextureCache(std::string& path, const std::string& folder, ProceduralTexture& texture,
                                 const proceduralkit::OutputTexture& description)
{
    path = GetProceduralCacheFilePath(folder, texture);
    const int32_t state = texture.GetUploadState();
    if (IsRegularFile(path) &&
        (state == ProceduralTexture::kStateBaked || state == ProceduralTexture::kStateGenerated))
        return true;
    const size_t dataSize = GetProceduralCacheDataSize(texture.GetTextureFormat(), description);
    if (dataSize == 0)
        return false;
    const std::shared_ptr<CacheFolder> index = GetDownloadCache().GetCurrentFolder();
    if (index == nullptr || !index->FreeSpace(dataSize + kProceduralCacheHeaderSize))
        return false;
    const bool written = WriteProceduralCacheFile(path, texture.GetTextureFormat(), description);
    ExcludeFileFromBackup(path);
    return written;
}

bool ProceduralMaterial::ReadCachedTextures(std::set<uint32_t>& outputsReadFromCache)
{
    if (!IsCacheBehavior(*this) || HasFlag(kFlagCacheStale))
        return false;
    const std::string folder = GetProceduralCacheFolder(*this);
    std::vector<std::string> list;
    if (folder.empty() || !ReadCacheEntryInfo(folder, nullptr, &list) || list.empty())
        return false;
    bool result = true;
    std::map<ProceduralTexture*, proceduralkit::OutputTexture> images;
    for (ProceduralTexture* texture : m_Outputs)
    {
        if (texture == nullptr)
            continue;
        std::string path;
        if (ReadProceduralTextureCache(path, images, folder, *texture))
            outputsReadFromCache.insert(texture->GetPackageUID());
        else
        {
            DeleteCacheTree(path);
            DropPath(list, path);
            result = false;
        }
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetCurrentOutputs(images);
    else
        for (auto& [texture, image] : images)
            SubstanceSystem::OnFree(image.pixels);
    if (list.empty())
    {
        DeleteCacheTree(folder);
        return false;
    }
    const int64_t now = GetCacheTime();
    WriteCacheEntryInfo(folder, list, now);
    RecordFolder(folder, now);
    return result;
}

void ProceduralMaterial::WriteCachedTextures(SubstanceRequest& request, const std::set<uint32_t>& outputsReadFromCache)
{
    if (!IsCacheBehavior(*this) || HasFlag(kFlagCacheWritten) || HasFlag(kFlagCacheStale))
        return;
    const std::string folder = GetProceduralCacheFolder(*this);
    if (folder.empty())
        return;
    std::vector<std::string> list;
    ReadCacheEntryInfo(folder, nullptr, &list);
    for (auto& [texture, image] : request.outputs)
    {
        if (texture == nullptr || outputsReadFromCache.count(texture->GetPackageUID()) != 0)
            continue;
        std::string path;
        if (!WriteProceduralTextureCache(path, folder, *texture, image))
        {
            DeleteCacheTree(path);
            DropPath(list, path);
        }
        else if (std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
    }
    if (list.empty())
    {
        DeleteCacheTree(folder);
        return;
    }
    const int64_t now = GetCacheTime();
    WriteCacheEntryInfo(folder, list, now);
    RecordFolder(folder, now);
    m_Flags |= kFlagCacheWritten;
}
