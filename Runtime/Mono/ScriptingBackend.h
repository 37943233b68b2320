#pragma once

#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeapWalk.h"
#include "Kits/Lintra/LintraMetadata.h"
#include "Kits/Lintra/LintraRuntime.h"
#include "Kits/Lintra/LintraThread.h"

#include <cstdint>
#include <string>
#include <vector>

// The engine's only way to the managed runtime: flat functions over plain handles (pointers
// to the runtime's records and objects). Native code never includes the runtime itself.

using ScriptingImage = lintra::Image*;
using ScriptingClass = lintra::ClassInfo*;
using ScriptingMethod = const lintra::MethodInfo*;
using ScriptingField = const lintra::FieldInfo*;
using ScriptingType = const lintra::TypeRecord*;
using ScriptingObject = lintra::Object*;
using ScriptingString = lintra::String*;
using ScriptingArray = lintra::Array*;
using ScriptingException = lintra::Object*;
using ScriptingDomain = lintra::Domain*;
using ScriptingThread = lintra::Thread*;
using ScriptingGCHandle = uint32_t;

// The method every search returns when it finds nothing.
inline constexpr ScriptingMethod kNullScriptingMethod = nullptr;

// Method search flags.
constexpr int kScriptingMethodSkipStatic = 1;
constexpr int kScriptingMethodSkipInstance = 2;
constexpr int kScriptingMethodSkipWithParameters = 4;
constexpr int kScriptingMethodNoBaseClasses = 8;

// Start-up: registers the internal calls, then starts the runtime's root domain and hands it
// the process arguments. Runs once, from the program entry.
void CreateRootScriptingDomain();

// Classes.
ScriptingClass ScriptingClassFromName(ScriptingImage image, const char* ns, const char* name);
const char* ScriptingClassGetName(ScriptingClass klass);
const char* ScriptingClassGetNamespace(ScriptingClass klass);
ScriptingClass ScriptingClassGetParent(ScriptingClass klass);
bool ScriptingClassIsSubclassOf(ScriptingClass klass, ScriptingClass other);
bool ScriptingClassIsValueType(ScriptingClass klass);
bool ScriptingClassIsEnum(ScriptingClass klass);
bool ScriptingClassIsAbstract(ScriptingClass klass);
bool ScriptingClassIsInterface(ScriptingClass klass);
bool ScriptingClassIsGeneric(ScriptingClass klass);
uint32_t ScriptingClassGetFlags(ScriptingClass klass);
int32_t ScriptingClassGetInstanceSize(ScriptingClass klass);
int32_t ScriptingClassArrayElementSize(ScriptingClass klass);
ScriptingType ScriptingClassGetType(ScriptingClass klass);
ScriptingObject ScriptingClassGetTypeObject(ScriptingClass klass);
ScriptingClass ScriptingClassFromTypeObject(ScriptingObject typeObject);
ScriptingType ScriptingClassGetElementType(ScriptingClass klass);
ScriptingImage ScriptingClassGetImage(ScriptingClass klass);
const char* ScriptingClassGetImageName(ScriptingClass klass);
bool ScriptingClassHasAttribute(ScriptingClass klass, ScriptingClass attributeClass);
void ScriptingClassGetFields(ScriptingClass klass, std::vector<ScriptingField>& fields);
ScriptingField ScriptingClassGetFieldFromName(ScriptingClass klass, const char* name);
void ScriptingClassGetMethods(ScriptingClass klass, std::vector<ScriptingMethod>& methods);
void CollectScriptingMethods(ScriptingClass klass, std::vector<ScriptingMethod>& methods, int flags);
ScriptingClass ScriptingArrayClassGet(ScriptingClass elementClass, int rank);
int32_t ScriptingArrayClassElementSize(ScriptingClass arrayClass);
ScriptingImage ScriptingGetCorlib();
// The loaded assembly of that name: a name ending in ".dll" or ".exe" is compared with the
// image file names, any other is tried with ".dll", then ".exe" appended. Null when none.
ScriptingImage ScriptingImageOpen(const char* assemblyName);
// The classes the image defines, in registration order.
void ScriptingImageGetClasses(ScriptingImage image, std::vector<ScriptingClass>& classes);
bool IsGenericListClass(ScriptingClass klass);
ScriptingField GetListItemsField(ScriptingClass klass);

// Methods.
ScriptingMethod FindScriptingMethod(ScriptingClass klass, const char* name, int parameterCount, int flags);
const char* ScriptingMethodGetName(ScriptingMethod method);
int ScriptingMethodGetParamCount(ScriptingMethod method);
ScriptingType ScriptingMethodGetParamType(ScriptingMethod method, int index);
ScriptingType ScriptingMethodGetReturnType(ScriptingMethod method);
ScriptingClass ScriptingMethodGetClass(ScriptingMethod method);
bool ScriptingMethodIsInstance(ScriptingMethod method);
bool ScriptingMethodHasAttribute(ScriptingMethod method, ScriptingClass attributeClass);
bool ScriptingMethodMatchesFlags(int flags, bool isInstance, int parameterCount);
ScriptingMethod ScriptingObjectGetVirtualMethod(ScriptingObject object, ScriptingMethod method);

// Fields and types.
const char* ScriptingFieldGetName(ScriptingField field);
int ScriptingFieldGetFlags(ScriptingField field);
bool IsPublicFieldFlags(int flags);
ScriptingClass ScriptingFieldGetParent(ScriptingField field);
int ScriptingFieldGetOffset(ScriptingField field);
ScriptingType ScriptingFieldGetType(ScriptingField field);
bool ScriptingFieldHasAttribute(ScriptingField field, ScriptingClass attributeClass);
int ScriptingTypeGetTypeCode(ScriptingType type);
// The type code of System.Boolean.
constexpr int kScriptingTypeCodeBoolean = 0x02;
// The type code of single-dimension arrays (T[]).
constexpr int kScriptingTypeCodeArray = 0x1d;
// A boxed value's bytes start right after the managed object header.
constexpr size_t kScriptingBoxedValueOffset = 16;
ScriptingClass ScriptingTypeGetClass(ScriptingType type);
ScriptingClass ScriptingTypeGetClassOrElementClass(ScriptingType type);
std::string ScriptingTypeGetName(ScriptingType type);
std::string FormatUnsupportedEnumMessage(ScriptingField field);
// A field whose engine value (curve, gradient, rect offset, GUI style) has no transfer installed.
std::string FormatMissingEngineValueMessage(ScriptingField field);

// Objects, calls, strings, arrays and handles.
ScriptingObject ScriptingObjectNew(ScriptingClass klass);
void ScriptingObjectRunDefaultConstructor(ScriptingObject object, ScriptingException* exception);
void ScriptingObjectRunDefaultConstructorLogged(ScriptingObject object);
ScriptingClass ScriptingObjectGetClass(ScriptingObject object);
// A value-type result goes into `result` when it is given (and null is returned), else it is boxed.
ScriptingObject ScriptingInvokeMethod(ScriptingMethod method, ScriptingObject target, void** arguments,
                                      ScriptingException* exception, void* result = nullptr);
ScriptingString ScriptingStringNew(const char* text);
ScriptingString ScriptingStringNewWithLength(const char* bytes, int byteCount);
std::string ScriptingStringToEngineString(ScriptingString string);
bool ScriptingStringIsNull(ScriptingString string);
std::string ScriptingStringToUTF8(ScriptingString string);
// A null string reads as the empty one.
std::string ScriptingStringToUTF8OrEmpty(ScriptingString string);
ScriptingArray ScriptingArrayNew(ScriptingClass elementClass, int length);
int ScriptingArrayLength(ScriptingArray array);
void* ScriptingArrayElementAddress(ScriptingArray array, int index, int elementSize);
ScriptingObject* ScriptingArrayElementAddressOfReference(ScriptingArray array, int index);
ScriptingObject ScriptingArrayGetObject(ScriptingArray array, int index);
void ScriptingArraySetObject(ScriptingArray array, int index, ScriptingObject object);
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObject object);
// A handle that does not keep its object alive and answers null once it is collected.
ScriptingGCHandle ScriptingGCHandleNewWeak(ScriptingObject object);
ScriptingObject ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
// Defined by the object model's runtime seam, which CreateRootScriptingDomain points at the runtime.
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingDomain ScriptingGetDomain();
ScriptingThread ScriptingThreadAttach();
void ScriptingThreadDetach(ScriptingThread thread);
// Runs the finalizers of objects found dead by collections; the main thread calls it once
// per frame at end-of-frame housekeeping and once at shutdown.
int ScriptingRunPendingFinalizers();

// The managed-heap walk of the unloading of unused assets.
using ScriptingLivenessCallback = void (*)(ScriptingObject* objects, int count, void* userData);
lintra::HeapWalk* ScriptingLivenessBegin(ScriptingClass reportedClass, int capacityHint,
                                         ScriptingLivenessCallback callback, void* userData);
void ScriptingLivenessFromStatics(lintra::HeapWalk* state);
void ScriptingLivenessFromRoot(lintra::HeapWalk* state, ScriptingObject root);
void ScriptingLivenessEnd(lintra::HeapWalk* state);
