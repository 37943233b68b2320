// libFuzzer driver for the scripts' JSON tree reader: any text, read as UTF-8 and as UTF-16,
// gives a tree or an empty node with a reason, never a raise or a fault; a tree answers every
// index its counts promise, and indexes past them answer empty nodes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Kits/ClassLibrary/System/Exceptions.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraRuntime.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// Visits the tree to a bounded number of nodes, checking what each reading promises.
void Walk(Json::JsonNode* node, int& budget)
{
    if (--budget < 0)
        return;
    if (node == nullptr || node->get_Value() == nullptr)
        __builtin_trap();
    const int32_t count = node->get_Count();
    if (count < 0 || (count > 0 && node->get_IsNull()))
        __builtin_trap();
    if (!node->get_Item(count)->get_IsNull() || !node->get_Item(-1)->get_IsNull())
        __builtin_trap();
    node->get_AsInt();
    node->get_AsBool();
    node->get_AsFloat();
    for (int32_t i = 0; i < count && budget > 0; ++i)
        Walk(node->get_Item(i), budget);
}

void Check(lintra::String* text)
{
    Json::JsonNode* root = Json::JsonNode::Parse(text);
    if (root == nullptr)
        __builtin_trap();
    if (root->get_Error() != nullptr && !root->get_IsNull())
        __builtin_trap();
    int budget = 10000;
    Walk(root, budget);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    Json::LinkJsonClasses();
    System::RegisterClassLibrary();
    lintra::Initialize("Json Fuzzing Domain");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(lintra::NewStringUTF8(reinterpret_cast<const char*>(data), size));
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    Check(lintra::NewString(units.data(), static_cast<int32_t>(units.size())));
    return 0;
}
