// libFuzzer driver for the binary read of cube maps, volumes and sparse textures: the first byte
// picks the class, the rest is read as one. Reads end within the input with at most logged
// errors and write back to the same bytes; a cube or volume that kept pixels then rebuilds its
// mips, extracts an image and uploads (to no device), all inside its pixel block.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/SparseTexture.h"
#include "Runtime/Textures/Texture3D.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

namespace
{
constexpr int kLargestChecked = 256;

template <class T>
void ReadInto(T& texture, const uint8_t* data, size_t size, std::vector<uint8_t>& bytes)
{
    bytes.assign(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ReadFromSource(texture, source, size);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int kind = data[0] % 3;
    ++data;
    --size;
    std::vector<uint8_t> bytes, small(8 * 8 * 4);
    ImageView view(8, 8, 32, kTexFormatRGBA32, small.data());
    if (kind == 0)
    {
        fuzz_object_read::ReadWriteRead<Cubemap>(data, size);
        Cubemap cube(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(cube, data, size, bytes);
        if (!cube.HasPixelData() || cube.GetDataWidth() > kLargestChecked || cube.GetDataHeight() > kLargestChecked)
            return 0;
        cube.RebuildMipMap();
        cube.ExtractImage(view, 5);
        cube.UploadTexture(true);
    }
    else if (kind == 1)
    {
        fuzz_object_read::ReadWriteRead<Texture3D>(data, size);
        Texture3D volume(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(volume, data, size, bytes);
        if (volume.GetRawImageData() == nullptr || volume.GetDataSize() > 1u << 20)
            return 0;
        volume.RebuildMipMap();
        volume.ExtractImage(view);
        volume.UploadTexture(true);
    }
    else
    {
        fuzz_object_read::ReadWriteRead<SparseTexture>(data, size);
        SparseTexture sparse(kMemBaseObject, ObjectCreationMode::Default);
        ReadInto(sparse, data, size, bytes);
        sparse.ExtractImage(view);
    }
    return 0;
}
