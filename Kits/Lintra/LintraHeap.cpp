#include "Kits/Lintra/LintraHeap.h"

#include "Kits/Lintra/BoehmGC.h"
#include <gc/javaxfc.h>
#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraException.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraCallbackGuard.h"
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Utilities/UnicodeConversion.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace lintra
{
namespace
{
bool s_HeapInitialized = false;

void* AllocateZeroed(size_t size, bool scanned)
{
    if (scanned)
        return GC_MALLOC(size); // the collector clears scanned blocks
    void* memory = GC_MALLOC_ATOMIC(size);
    if (memory != nullptr)
        std::memset(memory, 0, size);
    return memory;
}

void RaiseOutOfMemory()
{
    Raise(ExceptionKind::OutOfMemory, "Out of memory.");
}

// Runs on the thread that called RunPendingFinalizers, never on a collector thread.
void FinalizeObject(void* object, void*)
{
    Object* managed = static_cast<Object*>(object);
    GuardCallback([managed] { managed->Finalize(); });
}

void ReportHeapError(const char* message, const ClassInfo* klass)
{
    ReportLogMessage(FormatString(message, klass != nullptr && klass->name != nullptr ? klass->name : "(null)").c_str(), 0,
                     __FILE__, __LINE__, 1, 0);
}
} // namespace

void InitializeHeap()
{
    if (s_HeapInitialized)
        return;
    s_HeapInitialized = true;
    GC_set_finalize_on_demand(1);
    GC_INIT();
    GC_allow_register_threads();
}

bool IsHeapInitialized()
{
    return s_HeapInitialized;
}

void* AllocateScannedBlock(size_t size)
{
    void* memory = AllocateZeroed(size, true);
    if (memory == nullptr)
        RaiseOutOfMemory();
    return memory;
}

Object* NewObject(ClassInfo* klass)
{
    if (klass == nullptr)
        return nullptr;
    if (!klass->finalized || !s_HeapInitialized)
    {
        ReportHeapError("Lintra: cannot create an object of '%s' before the runtime has linked it", klass);
        return nullptr;
    }
    if (klass->isArray || klass == &ClassStorage<String>())
    {
        ReportHeapError("Lintra: objects of '%s' are created with their own length", klass);
        return nullptr;
    }
    // Instances are scanned conservatively: every word of an object may be a reference.
    void* memory = AllocateZeroed(static_cast<size_t>(klass->instanceSize), true);
    if (memory == nullptr)
        RaiseOutOfMemory();
    klass->rawConstruct(memory);
    Object* object = static_cast<Object*>(memory);
    object->klass = klass;
    if (klass->hasFinalizer)
        GC_REGISTER_FINALIZER_NO_ORDER(memory, &FinalizeObject, nullptr, nullptr, nullptr);
    return object;
}

String* NewString(const char16_t* chars, int32_t length)
{
    if (length < 0 || !s_HeapInitialized)
        return nullptr;
    const size_t size = String::kCharsOffset + (static_cast<size_t>(length) + 1) * sizeof(char16_t);
    void* memory = AllocateZeroed(size, false);
    if (memory == nullptr)
        RaiseOutOfMemory();
    String* string = new (memory) String(RawInit{});
    string->klass = &ClassStorage<String>();
    string->length = length;
    if (chars != nullptr && length > 0)
        std::memcpy(string->Chars(), chars, static_cast<size_t>(length) * sizeof(char16_t));
    return string;
}

String* NewStringUTF8(const char* bytes, size_t byteCount)
{
    if (bytes == nullptr || byteCount > static_cast<size_t>(INT_MAX))
        return nullptr;
    // ASCII (most engine text) is widened straight into the string, with no buffer between.
    const auto* first = reinterpret_cast<const unsigned char*>(bytes);
    if (std::all_of(first, first + byteCount, [](unsigned char byte) { return byte < 0x80; }))
    {
        String* string = NewString(nullptr, static_cast<int32_t>(byteCount));
        if (string != nullptr)
            std::copy(first, first + byteCount, string->Chars());
        return string;
    }
    std::vector<char16_t> units(byteCount);
    const int count = ConvertUTF8ToUTF16(bytes, static_cast<int>(byteCount), units.data());
    return NewString(units.data(), count);
}

String* NewStringUTF8(const char* text)
{
    return text != nullptr ? NewStringUTF8(text, std::strlen(text)) : nullptr;
}

Array* NewArray(ClassInfo* elementClass, intptr_t length)
{
    if (length < 0)
        Raise(ExceptionKind::Overflow, "Arithmetic operation resulted in an overflow.");
    if (elementClass == nullptr || !s_HeapInitialized)
        return nullptr;
    ClassInfo* arrayClass = ArrayClassGet(elementClass);
    const int32_t elementSize = ElementSizeOfType(elementClass->type);
    if (elementSize <= 0)
    {
        ReportHeapError("Lintra: '%s' cannot be an array element", elementClass);
        return nullptr;
    }
    if (length > INT32_MAX || static_cast<size_t>(length) > (SIZE_MAX - Array::kDataOffset) / elementSize)
        RaiseOutOfMemory();
    const size_t size = Array::kDataOffset + static_cast<size_t>(length) * static_cast<size_t>(elementSize);
    void* memory = AllocateZeroed(size, arrayClass->hasReferences);
    if (memory == nullptr)
        RaiseOutOfMemory();
    arrayClass->rawConstruct(memory);
    Array* array = static_cast<Array*>(memory);
    array->klass = arrayClass;
    array->max_length = static_cast<uintptr_t>(length);
    return array;
}

Object* Box(ClassInfo* klass, const void* value, size_t size)
{
    Object* object = NewObject(klass);
    if (object == nullptr)
        return nullptr;
    const size_t capacity = static_cast<size_t>(klass->instanceSize) - sizeof(Object);
    std::memcpy(reinterpret_cast<char*>(object) + sizeof(Object), value, size < capacity ? size : capacity);
    return object;
}

size_t ObjectSize(const Object* object)
{
    if (object == nullptr)
        return 0;
    const ClassInfo* klass = object->klass;
    if (klass == &ClassStorage<String>())
        return String::kCharsOffset + (static_cast<size_t>(static_cast<const String*>(object)->length) + 1) * 2;
    if (klass->isArray)
        return Array::kDataOffset + static_cast<const Array*>(object)->max_length *
                                        static_cast<size_t>(ElementSizeOfType(klass->element));
    return static_cast<size_t>(klass->instanceSize);
}

void CollectGarbage()
{
    GC_gcollect();
}

int RunPendingFinalizers()
{
    return GC_invoke_finalizers();
}

void FinalizeEveryObject()
{
    if (s_HeapInitialized)
        GC_finalize_all();
}

bool HasPendingFinalizers()
{
    return GC_should_invoke_finalizers() != 0;
}

size_t HeapSize()
{
    return GC_get_heap_size();
}
} // namespace lintra
