#pragma once

#include "Kits/ProceduralTextures/ProceduralKit.h"

#include <cstdint>
#include <map>
#include <string>

class ProceduralMaterial;
class ProceduralTexture;

// Generated outputs kept on disk: one folder of the download cache per material, named after
// its hash, one file per output: the 16-byte image description, the data size and the data.
constexpr size_t kProceduralCacheHeaderSize = 20;
// The largest side a cached image may claim.
constexpr int kProceduralCacheMaxSide = 8192;

// The sixteen hash bytes as decimal numbers without separators.
std::string GetProceduralCacheFolderName(const uint8_t hash[16]);
// The material's folder, created when missing; empty when it cannot be.
std::string GetProceduralCacheFolder(const ProceduralMaterial& material);
std::string GetProceduralCacheFilePath(const std::string& folder, const ProceduralTexture& texture);

// Reads one cache file into texture's slot of outputs (pixels from the system's allocator). A
// file is taken only when it is exactly header + data long and its data is the mip chain of its
// shape in textureFormat; false otherwise, with nothing left allocated. path is set in any case.
bool ReadProceduralTextureCache(std::string& path, std::map<ProceduralTexture*, proceduralkit::OutputTexture>& outputs,
                                const std::string& folder, ProceduralTexture& texture);
// The file read itself, for a texture of textureFormat: the image with its pixels on success.
bool ReadProceduralCacheFile(const std::string& path, int32_t textureFormat, proceduralkit::OutputTexture& output);
// The bytes of image's mip chain in textureFormat; 0 when the image cannot hold them.
size_t GetProceduralCacheDataSize(int32_t textureFormat, const proceduralkit::OutputTexture& image);
bool WriteProceduralCacheFile(const std::string& path, int32_t textureFormat, const proceduralkit::OutputTexture& image);
// Reserves the room in the download cache first.
bool WriteProceduralTextureCache(std::string& path, const std::string& folder, ProceduralTexture& texture,
                                 const proceduralkit::OutputTexture& description);
