#include "Runtime/Mono/CommonScriptingClasses.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
enum class Lookup : uint8_t
{
    Class,
    OptionalClass,
    BuiltinClass,
    OptionalBuiltinClass,
    Method,
    OptionalMethod,
};

constexpr const char* kEngineAssembly = "KestoEngine.dll";
constexpr const char* kEngineNamespace = "KestoEngine";
constexpr const char* kCoreAssembly = "mscorlib.dll";
constexpr const char* kGameCenterNamespace = "KestoEngine.SocialPlatforms.GameCenter";

using ClassEntry = ScriptingClass CommonScriptingClasses::*;
using MethodEntry = ScriptingMethod CommonScriptingClasses::*;

struct CommonLookup
{
    Lookup lookup;
    const char* assembly;
    const char* ns;
    const char* className;
    const char* methodName;
    ClassEntry classEntry;
    MethodEntry methodEntry;
};

constexpr CommonLookup Engine(ClassEntry entry, const char* name, Lookup lookup = Lookup::Class)
{
    return {lookup, kEngineAssembly, kEngineNamespace, name, nullptr, entry, nullptr};
}

constexpr CommonLookup Core(ClassEntry entry, const char* ns, const char* name)
{
    return {Lookup::Class, kCoreAssembly, ns, name, nullptr, entry, nullptr};
}

constexpr CommonLookup EngineMethod(MethodEntry entry, const char* className, const char* methodName,
                                    Lookup lookup = Lookup::Method)
{
    return {lookup, kEngineAssembly, kEngineNamespace, className, methodName, nullptr, entry};
}

constexpr CommonLookup CoreMethod(MethodEntry entry, const char* ns, const char* className, const char* methodName)
{
    return {Lookup::Method, kCoreAssembly, ns, className, methodName, nullptr, entry};
}

constexpr CommonLookup GameCenter(ClassEntry entry, const char* name)
{
    return {Lookup::Class, kEngineAssembly, kGameCenterNamespace, name, nullptr, entry, nullptr};
}

using C = CommonScriptingClasses;
constexpr Lookup kOptional = Lookup::OptionalClass;
constexpr Lookup kBuiltin = Lookup::BuiltinClass;

// In the order of the start-up messages. The float[] entry is made after this list.
const CommonLookup kCommonLookups[] = {
    Engine(&C::monoBehaviour, "MonoBehaviour"),
    Engine(&C::component, "Component"),
    Engine(&C::scriptableObject, "ScriptableObject"),
    Engine(&C::vector2, "Vector2"),
    Engine(&C::vector3, "Vector3"),
    Engine(&C::vector4, "Vector4"),
    Engine(&C::rect, "Rect"),
    Engine(&C::rectOffset, "RectOffset"),
    Engine(&C::quaternion, "Quaternion"),
    Engine(&C::matrix4x4, "Matrix4x4"),
    Engine(&C::bounds, "Bounds"),
    Engine(&C::resolution, "Resolution"),
    Engine(&C::particle, "Particle"),
    Engine(&C::color, "Color"),
    Engine(&C::color32, "Color32"),
    Engine(&C::raycastHit, "RaycastHit", kOptional),
    Engine(&C::raycastHit2D, "RaycastHit2D", kOptional),
    Engine(&C::animationState, "AnimationState", kOptional),
    Engine(&C::collider, "Collider", kOptional),
    Engine(&C::camera, "Camera"),
    Engine(&C::renderTexture, "RenderTexture"),
    Engine(&C::layerMask, "LayerMask"),
    Engine(&C::waitForSeconds, "WaitForSeconds"),
    Engine(&C::waitForFixedUpdate, "WaitForFixedUpdate"),
    Engine(&C::waitForEndOfFrame, "WaitForEndOfFrame"),
    Engine(&C::characterInfo, "CharacterInfo"),
    EngineMethod(&C::fontInvokeTextureRebuilt, "Font", "InvokeTextureRebuilt_Internal"),
    Engine(&C::www, "WWW", kOptional),
    Engine(&C::mesh, "Mesh", kOptional),
    Engine(&C::coroutine, "Coroutine"),
    Engine(&C::collision, "Collision", kOptional),
    Engine(&C::contactPoint, "ContactPoint", kOptional),
    Engine(&C::controllerColliderHit, "ControllerColliderHit", kOptional),
    Engine(&C::collision2D, "Collision2D", kOptional),
    Engine(&C::contactPoint2D, "ContactPoint2D", kOptional),
    Engine(&C::engineObject, "Object"),
    Engine(&C::event, "Event"),
    Engine(&C::serializeField, "SerializeField"),
    Engine(&C::serializePrivateVariables, "SerializePrivateVariables", kBuiltin),
    Engine(&C::hideInInspector, "HideInInspector", kBuiltin),
    Engine(&C::formerlySerializedAsAttribute, "FormerlySerializedAsAttribute", Lookup::OptionalBuiltinClass),
    Engine(&C::serializationCallbackReceiver, "ISerializationCallbackReceiver"),
    EngineMethod(&C::onBeforeSerialize, "ISerializationCallbackReceiver", "OnBeforeSerialize"),
    EngineMethod(&C::onAfterDeserialize, "ISerializationCallbackReceiver", "OnAfterDeserialize"),
    Engine(&C::rpc, "RPC", kOptional),
    Engine(&C::hostData, "HostData", kOptional),
    Engine(&C::bitStream, "BitStream", kOptional),
    Engine(&C::networkPlayer, "NetworkPlayer", kOptional),
    Engine(&C::networkViewID, "NetworkViewID", kOptional),
    Engine(&C::networkMessageInfo, "NetworkMessageInfo", kOptional),
    Engine(&C::guiStyle, "GUIStyle"),
    Engine(&C::textGenerator, "TextGenerator"),
    Engine(&C::animationCurve, "AnimationCurve"),
    Engine(&C::boneWeight, "BoneWeight"),
    Engine(&C::terrain, "Terrain", kOptional),
    Engine(&C::detailPrototype, "DetailPrototype", kOptional),
    Engine(&C::treePrototype, "TreePrototype", kOptional),
    Engine(&C::treeInstance, "TreeInstance", kOptional),
    Engine(&C::splatPrototype, "SplatPrototype", kOptional),
    Engine(&C::animationEvent, "AnimationEvent"),
    Engine(&C::assetBundleRequest, "AssetBundleRequest"),
    Engine(&C::resourceRequest, "ResourceRequest"),
    Engine(&C::asyncOperation, "AsyncOperation"),
    Engine(&C::assetBundleCreateRequest, "AssetBundleCreateRequest"),
    Engine(&C::cacheIndex, "CacheIndex"),
    Engine(&C::cachedFile, "CachedFile", kOptional),
    Engine(&C::keyframe, "Keyframe"),
    Engine(&C::guiEvent, "Event"),
    Engine(&C::imageEffectOpaque, "ImageEffectOpaque", kOptional),
    Engine(&C::imageEffectTransformsToLDR, "ImageEffectTransformsToLDR", kOptional),
    Core(&C::systemCollectionsIEnumerator, "System.Collections", "IEnumerator"),
    Core(&C::systemObject, "System", "Object"),
    Core(&C::systemString, "System", "String"),
    Core(&C::systemInt32, "System", "Int32"),
    Core(&C::systemInt64, "System", "Int64"),
    Core(&C::systemSingle, "System", "Single"),
    Core(&C::systemDouble, "System", "Double"),
    Core(&C::systemByte, "System", "Byte"),
    Core(&C::systemIntPtr, "System", "IntPtr"),
    Core(&C::systemUInt16, "System", "UInt16"),
    Core(&C::systemUInt32, "System", "UInt32"),
    Core(&C::systemInt16, "System", "Int16"),
    Core(&C::systemBoolean, "System", "Boolean"),
    Core(&C::systemMulticastDelegate, "System", "MulticastDelegate"),
    EngineMethod(&C::getRequiredComponents, "AttributeHelperEngine", "GetRequiredComponents"),
    EngineMethod(&C::getParentTypeDisallowingMultipleInclusion, "AttributeHelperEngine",
                 "GetParentTypeDisallowingMultipleInclusion"),
    EngineMethod(&C::invokeMember, "SetupCoroutine", "InvokeMember"),
    EngineMethod(&C::invokeStatic, "SetupCoroutine", "InvokeStatic"),
    EngineMethod(&C::checkIsEditorScript, "AttributeHelperEngine", "CheckIsEditorScript"),
    EngineMethod(&C::extractStackTrace, "StackTraceUtility", "ExtractStackTrace"),
    EngineMethod(&C::extractStringFromExceptionInternal, "StackTraceUtility", "ExtractStringFromExceptionInternal"),
    EngineMethod(&C::postprocessStacktrace, "StackTraceUtility", "PostprocessStacktrace"),
    CoreMethod(&C::iEnumeratorMoveNext, "System.Collections", "IEnumerator", "MoveNext"),
    EngineMethod(&C::callLogCallback, "Application", "CallLogCallback"),
    CoreMethod(&C::iEnumeratorGetCurrent, "System.Collections", "IEnumerator", "get_Current"),
    CoreMethod(&C::iDisposableDispose, "System", "IDisposable", "Dispose"),
    EngineMethod(&C::beginGUI, "GUIUtility", "BeginGUI"),
    EngineMethod(&C::endGUI, "GUIUtility", "EndGUI"),
    EngineMethod(&C::callWindowDelegate, "GUI", "CallWindowDelegate"),
    EngineMethod(&C::makeMasterEventCurrent, "Event", "Internal_MakeMasterEventCurrent"),
    EngineMethod(&C::doSendMouseEvents, "SendMouseEvents", "DoSendMouseEvents"),
    EngineMethod(&C::sendReapplyDrivenProperties, "RectTransform", "SendReapplyDrivenProperties"),
    EngineMethod(&C::sendWillRenderCanvases, "Canvas", "SendWillRenderCanvases"),
    EngineMethod(&C::setProjectFolder, "StackTraceUtility", "SetProjectFolder"),
    Core(&C::systemEnum, "System", "Enum"),
    Engine(&C::gradient, "Gradient"),
    Engine(&C::gradientColorKey, "GradientColorKey"),
    Engine(&C::gradientAlphaKey, "GradientAlphaKey"),
    Engine(&C::proceduralPropertyDescription, "ProceduralPropertyDescription", kOptional),
    Engine(&C::animatorStateInfo, "AnimatorStateInfo"),
    Engine(&C::animatorTransitionInfo, "AnimatorTransitionInfo"),
    Engine(&C::animationInfo, "AnimationInfo"),
    Engine(&C::skeletonBone, "SkeletonBone"),
    Engine(&C::humanBone, "HumanBone"),
    Engine(&C::uiVertex, "UIVertex"),
    Engine(&C::uiCharInfo, "UICharInfo"),
    Engine(&C::uiLineInfo, "UILineInfo"),
    GameCenter(&C::gameCenterPlatform, "GameCenterPlatform"),
    GameCenter(&C::gcAchievementData, "GcAchievementData"),
    GameCenter(&C::gcAchievementDescriptionData, "GcAchievementDescriptionData"),
    GameCenter(&C::gcScoreData, "GcScoreData"),
    GameCenter(&C::gcUserProfileData, "GcUserProfileData"),
    Engine(&C::webCamDevice, "WebCamDevice", kOptional),
    Engine(&C::display, "Display"),
    EngineMethod(&C::recreateDisplayList, "Display", "RecreateDisplayList"),
    EngineMethod(&C::fireDisplaysUpdated, "Display", "FireDisplaysUpdated"),
    Engine(&C::adBannerView, "ADBannerView", kOptional),
    Engine(&C::adInterstitialAd, "ADInterstitialAd", kOptional),
    EngineMethod(&C::fireBannerWasClicked, "ADBannerView", "FireBannerWasClicked", Lookup::OptionalMethod),
    EngineMethod(&C::fireBannerWasLoaded, "ADBannerView", "FireBannerWasLoaded", Lookup::OptionalMethod),
    EngineMethod(&C::fireInterstitialWasLoaded, "ADInterstitialAd", "FireInterstitialWasLoaded", Lookup::OptionalMethod),
    Engine(&C::localNotification, "LocalNotification", kOptional),
    Engine(&C::remoteNotification, "RemoteNotification", kOptional),
};

void LogStartupError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", 0, kLogModeError, 0);
}

// The first method of that name in the class or, failing that, its bases, nearest first.
ScriptingMethod FindMethodInClassOrBases(ScriptingClass klass, const char* name)
{
    for (; klass != nullptr; klass = ScriptingClassGetParent(klass))
    {
        if (ScriptingMethod method = FindScriptingMethod(klass, name, -1, 0))
            return method;
    }
    return kNullScriptingMethod;
}

void RunLookup(const CommonLookup& lookup, CommonScriptingClasses& table, MonoManager& manager)
{
    switch (lookup.lookup)
    {
    case Lookup::Class:
    case Lookup::OptionalClass:
        table.*lookup.classEntry = manager.FindScriptingClassInAssemblies(lookup.assembly, lookup.ns, lookup.className);
        if (table.*lookup.classEntry == nullptr && lookup.lookup == Lookup::Class)
            LogStartupError(FormatString("Unable to find type [%s]%s.%s", lookup.assembly, lookup.ns, lookup.className));
        break;
    case Lookup::BuiltinClass:
    case Lookup::OptionalBuiltinClass:
        table.*lookup.classEntry =
            manager.FindBuiltinScriptingClass(lookup.className, lookup.lookup == Lookup::OptionalBuiltinClass);
        break;
    case Lookup::Method:
    case Lookup::OptionalMethod:
    {
        ScriptingClass klass = manager.FindScriptingClassInAssemblies(lookup.assembly, lookup.ns, lookup.className);
        table.*lookup.methodEntry = FindMethodInClassOrBases(klass, lookup.methodName);
        if (table.*lookup.methodEntry == kNullScriptingMethod && lookup.lookup == Lookup::Method)
            LogStartupError(FormatString("Unable to find method %s in [%s]%s.%s", lookup.methodName, lookup.assembly,
                                         lookup.ns, lookup.className));
        break;
    }
    }
}
} // namespace

void FillCommonScriptingClasses(CommonScriptingClasses& table, MonoManager& manager)
{
    for (const CommonLookup& lookup : kCommonLookups)
    {
        RunLookup(lookup, table, manager);
        // float[] is made right after System.Enum, from the System.Single entry.
        if (lookup.classEntry == &C::systemEnum)
            table.floatSingleArray =
                table.systemSingle != nullptr ? ScriptingArrayClassGet(table.systemSingle, 1) : nullptr;
    }
}

const CommonScriptingClasses& GetCommonScriptingClasses()
{
    static const CommonScriptingClasses s_Empty;
    MonoManager* manager = MonoManagerSingletonIfExists();
    return manager != nullptr ? manager->GetCommonClasses() : s_Empty;
}
