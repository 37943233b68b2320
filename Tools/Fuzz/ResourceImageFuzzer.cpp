// libFuzzer driver for arrays that a serialized object keeps in a resource image: the stream
// holds (count, offset) pairs into the image, both from the file. The input is split into the
// stream and the image bytes; any pair must give an array inside the image or an empty array
// with a logged error, and the fields after an image array read from the stream again.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TaggedPPtr.h"
#include "Tools/Fixtures/TransferSample.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct ImageFields
{
    DynamicArray<float> floats;
    DynamicArray<uint32_t> words;
    DynamicArray<TaggedPPtr<Object>> references;
    std::string text;
    std::vector<float> streamed;
    static const char* GetTypeString() { return "ImageFields"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetActiveResourceImage(ResourceImageKind::Resource);
        transfer.Transfer(floats, "floats");
        transfer.SetActiveResourceImage(ResourceImageKind::Gpu);
        transfer.Transfer(words, "words");
        transfer.SetActiveResourceImage(ResourceImageKind::Resource);
        transfer.Transfer(references, "references");
        transfer.SetActiveResourceImage(ResourceImageKind::Gpu);
        transfer.Transfer(text, "text");
        transfer.Transfer(streamed, "streamed");
    }
};

template <class T, size_t Alignment>
bool InsideImage(const DynamicArray<T, Alignment>& array, const ResourceImage& image)
{
    if (array.OwnsStorage() || array.empty())
        return true;
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(array.data());
    return begin >= image.GetData() && begin + array.size() * sizeof(T) <= image.GetData() + image.GetSize();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte says how many 4-byte words of the rest are the stream.
    if (size == 0)
        return 0;
    const size_t streamLength = std::min<size_t>(size - 1, static_cast<size_t>(data[0]) * 4);
    std::vector<uint8_t> stream(data + 1, data + 1 + streamLength);
    ResourceImage image("fuzz.res", data + 1 + streamLength, static_cast<uint32_t>(size - 1 - streamLength));
    ResourceImage gpu("fuzz.resG", data + 1 + streamLength, static_cast<uint32_t>(size - 1 - streamLength));
    const ResourceImageGroup images = {&gpu, &image, nullptr};

    std::vector<uint8_t*> blocks;
    // Small blocks so that values cross block ends.
    constexpr uint64_t kBlockSize = 64;
    for (size_t offset = 0; offset < stream.size(); offset += kBlockSize)
        blocks.push_back(stream.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(stream.size()), kBlockSize);
    ImageFields fields;
    ReadFromSource(fields, source, stream.size(), 0, images);
    if (!InsideImage(fields.floats, image) || !InsideImage(fields.words, gpu))
        __builtin_trap();
    for (const TaggedPPtr<Object>& reference : fields.references)
        if (reference.IsResolved() && !reference.IsNull())
            __builtin_trap();
    return 0;
}
