#pragma once

#include "Kits/Lintra/LintraObject.h"

#include <cstddef>
#include <cstdint>

// The managed heap on the collector. Objects are allocated zeroed and get no managed
// constructor. The collector scans the stacks of attached threads, the C++ static data of
// the program and the managed heap itself; it does NOT scan native heap memory (engine
// allocators, std containers): native structures keep managed objects through GC handles.
namespace lintra
{
struct ClassInfo;

// Starts the collector (first call only); the runtime's Initialize calls it.
void InitializeHeap();
bool IsHeapInitialized();

// A zeroed instance of `klass` with its C++ vtable and class set; null for a null class.
Object* NewObject(ClassInfo* klass);
// A string of `length` UTF-16 units copied from `chars` (zeroed when chars is null).
String* NewString(const char16_t* chars, int32_t length);
// A string from UTF-8 bytes; invalid sequences become U+FFFD.
String* NewStringUTF8(const char* bytes, size_t byteCount);
String* NewStringUTF8(const char* text);
// An array of `length` zeroed elements; a negative length raises System.OverflowException.
Array* NewArray(ClassInfo* elementClass, intptr_t length);
// An array typed as translated code sees it (ArrayOf<E>).
template <class E>
ArrayOf<E>* NewArrayOf(ClassInfo* elementClass, intptr_t length);

// A zeroed collector block that is not a managed object but is scanned like one (the frames
// of translated coroutines, the captures of lambdas made delegates): what it points to stays
// alive while the block is reachable, and the collector frees it once it is not. Raises
// System.OutOfMemoryException when the heap is exhausted.
void* AllocateScannedBlock(size_t size);

// A boxed copy of a value of a value-type class.
Object* Box(ClassInfo* klass, const void* value, size_t size);

template <class T>
T* New(ClassInfo* klass)
{
    return static_cast<T*>(NewObject(klass));
}

template <class E>
void RegisterArrayTypeOf();

template <class E>
ArrayOf<E>* NewArrayOf(ClassInfo* elementClass, intptr_t length)
{
    RegisterArrayTypeOf<E>();
    return static_cast<ArrayOf<E>*>(NewArray(elementClass, length));
}

// Size of the managed object in bytes (header included).
size_t ObjectSize(const Object* object);

// A full collection. Finalizers found pending are queued, not run.
void CollectGarbage();
// Runs the finalizers queued by collections, on the calling thread (the engine calls it on
// the main thread once per frame and at shutdown); returns how many ran. A managed exception
// thrown by a finalizer is logged and does not stop the others.
int RunPendingFinalizers();
bool HasPendingFinalizers();
// Runs the finalizer of every object that still has one, reachable or not, on the calling thread,
// until none is left (a finalizer may make another finalizable object). Only for shutdown, when
// no managed object is used again: the collector finalizes nothing at process exit, and the
// native records that only finalizers free would outlive the process's last check. Finalizers run
// in no particular order, so one may find objects it refers to finalized already.
void FinalizeEveryObject();
size_t HeapSize();
} // namespace lintra
