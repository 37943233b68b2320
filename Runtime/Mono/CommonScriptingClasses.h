#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

// The managed classes and methods that native code needs, looked up once when MonoManager
// awakens. A null class or the null method means the build has no such class or method;
// every reader tests for that and skips its work. Read-only after it is built.
struct CommonScriptingClasses
{
    // Script base classes, value types and engine classes (namespace KestoEngine).
    ScriptingClass monoBehaviour = nullptr;
    ScriptingClass component = nullptr;
    ScriptingClass scriptableObject = nullptr;
    ScriptingClass vector2 = nullptr;
    ScriptingClass vector3 = nullptr;
    ScriptingClass vector4 = nullptr;
    ScriptingClass rect = nullptr;
    ScriptingClass rectOffset = nullptr;
    ScriptingClass quaternion = nullptr;
    ScriptingClass matrix4x4 = nullptr;
    ScriptingClass bounds = nullptr;
    ScriptingClass resolution = nullptr;
    ScriptingClass particle = nullptr;
    ScriptingClass color = nullptr;
    ScriptingClass color32 = nullptr;
    ScriptingClass raycastHit = nullptr;
    ScriptingClass raycastHit2D = nullptr;
    ScriptingClass animationState = nullptr;
    ScriptingClass collider = nullptr;
    ScriptingClass camera = nullptr;
    ScriptingClass renderTexture = nullptr;
    ScriptingClass layerMask = nullptr;
    ScriptingClass waitForSeconds = nullptr;
    ScriptingClass waitForFixedUpdate = nullptr;
    ScriptingClass waitForEndOfFrame = nullptr;
    ScriptingClass characterInfo = nullptr;
    ScriptingMethod fontInvokeTextureRebuilt = kNullScriptingMethod;
    ScriptingClass www = nullptr;
    ScriptingClass mesh = nullptr;
    ScriptingClass coroutine = nullptr;
    ScriptingClass collision = nullptr;
    ScriptingClass contactPoint = nullptr;
    ScriptingClass controllerColliderHit = nullptr;
    ScriptingClass collision2D = nullptr;
    ScriptingClass contactPoint2D = nullptr;
    // KestoEngine.Object.
    ScriptingClass engineObject = nullptr;
    ScriptingClass event = nullptr;
    ScriptingClass serializeField = nullptr;
    ScriptingClass serializePrivateVariables = nullptr;
    ScriptingClass hideInInspector = nullptr;
    ScriptingClass formerlySerializedAsAttribute = nullptr;
    ScriptingClass serializationCallbackReceiver = nullptr;
    ScriptingMethod onBeforeSerialize = kNullScriptingMethod;
    ScriptingMethod onAfterDeserialize = kNullScriptingMethod;
    ScriptingClass rpc = nullptr;
    ScriptingClass hostData = nullptr;
    ScriptingClass bitStream = nullptr;
    ScriptingClass networkPlayer = nullptr;
    ScriptingClass networkViewID = nullptr;
    ScriptingClass networkMessageInfo = nullptr;
    ScriptingClass guiStyle = nullptr;
    ScriptingClass textGenerator = nullptr;
    ScriptingClass animationCurve = nullptr;
    ScriptingClass boneWeight = nullptr;
    ScriptingClass terrain = nullptr;
    ScriptingClass detailPrototype = nullptr;
    ScriptingClass treePrototype = nullptr;
    ScriptingClass treeInstance = nullptr;
    ScriptingClass splatPrototype = nullptr;
    ScriptingClass animationEvent = nullptr;
    ScriptingClass assetBundleRequest = nullptr;
    ScriptingClass resourceRequest = nullptr;
    ScriptingClass asyncOperation = nullptr;
    ScriptingClass assetBundleCreateRequest = nullptr;
    ScriptingClass cacheIndex = nullptr;
    ScriptingClass cachedFile = nullptr;
    ScriptingClass keyframe = nullptr;
    // KestoEngine.Event once more: the GUI's entry looks it up on its own.
    ScriptingClass guiEvent = nullptr;
    ScriptingClass imageEffectOpaque = nullptr;
    ScriptingClass imageEffectTransformsToLDR = nullptr;

    // Core library.
    ScriptingClass systemCollectionsIEnumerator = nullptr;
    ScriptingClass systemObject = nullptr;
    ScriptingClass systemString = nullptr;
    ScriptingClass systemInt32 = nullptr;
    ScriptingClass systemInt64 = nullptr;
    ScriptingClass systemSingle = nullptr;
    ScriptingClass systemDouble = nullptr;
    ScriptingClass systemByte = nullptr;
    ScriptingClass systemIntPtr = nullptr;
    ScriptingClass systemUInt16 = nullptr;
    ScriptingClass systemUInt32 = nullptr;
    ScriptingClass systemInt16 = nullptr;
    ScriptingClass systemBoolean = nullptr;
    ScriptingClass systemMulticastDelegate = nullptr;

    // Managed helpers the engine calls back.
    ScriptingMethod getRequiredComponents = kNullScriptingMethod;
    ScriptingMethod getParentTypeDisallowingMultipleInclusion = kNullScriptingMethod;
    ScriptingMethod invokeMember = kNullScriptingMethod;
    ScriptingMethod invokeStatic = kNullScriptingMethod;
    ScriptingMethod checkIsEditorScript = kNullScriptingMethod;
    ScriptingMethod extractStackTrace = kNullScriptingMethod;
    ScriptingMethod extractStringFromExceptionInternal = kNullScriptingMethod;
    ScriptingMethod postprocessStacktrace = kNullScriptingMethod;
    ScriptingMethod iEnumeratorMoveNext = kNullScriptingMethod;
    ScriptingMethod callLogCallback = kNullScriptingMethod;
    ScriptingMethod iEnumeratorGetCurrent = kNullScriptingMethod;
    ScriptingMethod iDisposableDispose = kNullScriptingMethod;
    ScriptingMethod beginGUI = kNullScriptingMethod;
    ScriptingMethod endGUI = kNullScriptingMethod;
    ScriptingMethod callWindowDelegate = kNullScriptingMethod;
    ScriptingMethod makeMasterEventCurrent = kNullScriptingMethod;
    ScriptingMethod doSendMouseEvents = kNullScriptingMethod;
    ScriptingMethod sendReapplyDrivenProperties = kNullScriptingMethod;
    ScriptingMethod sendWillRenderCanvases = kNullScriptingMethod;
    ScriptingMethod setProjectFolder = kNullScriptingMethod;

    ScriptingClass systemEnum = nullptr;
    // float[], from systemSingle.
    ScriptingClass floatSingleArray = nullptr;

    ScriptingClass gradient = nullptr;
    ScriptingClass gradientColorKey = nullptr;
    ScriptingClass gradientAlphaKey = nullptr;
    ScriptingClass proceduralPropertyDescription = nullptr;
    ScriptingClass animatorStateInfo = nullptr;
    ScriptingClass animatorTransitionInfo = nullptr;
    ScriptingClass animationInfo = nullptr;
    ScriptingClass skeletonBone = nullptr;
    ScriptingClass humanBone = nullptr;
    ScriptingClass uiVertex = nullptr;
    ScriptingClass uiCharInfo = nullptr;
    ScriptingClass uiLineInfo = nullptr;

    // Namespace KestoEngine.SocialPlatforms.GameCenter.
    ScriptingClass gameCenterPlatform = nullptr;
    ScriptingClass gcAchievementData = nullptr;
    ScriptingClass gcAchievementDescriptionData = nullptr;
    ScriptingClass gcScoreData = nullptr;
    ScriptingClass gcUserProfileData = nullptr;

    ScriptingClass webCamDevice = nullptr;
    ScriptingClass display = nullptr;
    ScriptingMethod recreateDisplayList = kNullScriptingMethod;
    ScriptingMethod fireDisplaysUpdated = kNullScriptingMethod;
    ScriptingClass adBannerView = nullptr;
    ScriptingClass adInterstitialAd = nullptr;
    ScriptingMethod fireBannerWasClicked = kNullScriptingMethod;
    ScriptingMethod fireBannerWasLoaded = kNullScriptingMethod;
    ScriptingMethod fireInterstitialWasLoaded = kNullScriptingMethod;
    ScriptingClass localNotification = nullptr;
    ScriptingClass remoteNotification = nullptr;
};

class MonoManager;

// Looks every entry up, in a fixed order, logging one error for each missing required entry.
// Classes come from the core library first and then the manager's script images.
void FillCommonScriptingClasses(CommonScriptingClasses& table, MonoManager& manager);

// The table of the running manager; every entry null when there is no manager.
const CommonScriptingClasses& GetCommonScriptingClasses();
