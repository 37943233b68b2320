#include "Runtime/Objects/MessageDefinition.h"

// The engine's messages. Their order here is the order of the definition list; IDs come
// from the names, not from this order.

namespace
{
constexpr int32_t kGameObjectKind = 1;
constexpr int32_t kComponentKind = 2;
constexpr int32_t kMeshKind = 43;
constexpr int32_t kRigidbody2DKind = 50;
constexpr int32_t kCollider2DKind = 53;
constexpr int32_t kColliderKind = 56;
constexpr int32_t kScriptsIfEnabled = kMessageSendToScripts | kMessageDontSendToDisabled;
} // namespace

MessageDefinition kOnTriggerEnter("OnTriggerEnter", kMessageSendToScripts, kColliderKind);
MessageDefinition kOnTriggerExit("OnTriggerExit", kMessageSendToScripts, kColliderKind);
MessageDefinition kOnTriggerStay("OnTriggerStay", kMessageSendToScripts, kColliderKind);
MessageDefinition kOnCollisionEnter("OnCollisionEnter", kMessageSendToScripts, kMessageParameterCollision);
MessageDefinition kOnCollisionExit("OnCollisionExit", kMessageSendToScripts, kMessageParameterCollision);
MessageDefinition kOnCollisionStay("OnCollisionStay", kMessageSendToScripts, kMessageParameterCollision);
MessageDefinition kOnCollisionEnter2D("OnCollisionEnter2D", kMessageSendToScripts, kMessageParameterCollision2D);
MessageDefinition kOnCollisionExit2D("OnCollisionExit2D", kMessageSendToScripts, kMessageParameterCollision2D);
MessageDefinition kOnCollisionStay2D("OnCollisionStay2D", kMessageSendToScripts, kMessageParameterCollision2D);
MessageDefinition kOnTriggerEnter2D("OnTriggerEnter2D", kMessageSendToScripts, kCollider2DKind);
MessageDefinition kOnTriggerExit2D("OnTriggerExit2D", kMessageSendToScripts, kCollider2DKind);
MessageDefinition kOnTriggerStay2D("OnTriggerStay2D", kMessageSendToScripts, kCollider2DKind);
MessageDefinition kOnJointBreak("OnJointBreak", kMessageSendToScripts, kMessageParameterFloat);
MessageDefinition kOnTransformChanged("OnTransformChanged", kMessageOptionNone, kMessageParameterInt);
MessageDefinition kOnBeforeTransformParentChanged("OnBeforeTransformParentChanged", kMessageSendToScripts);
MessageDefinition kOnTransformParentChanged("OnTransformParentChanged", kMessageSendToScripts);
MessageDefinition kOnTransformChildrenChanged("OnTransformChildrenChanged", kMessageSendToScripts);
MessageDefinition kOnParticleCollision("OnParticleCollision", kMessageSendToScripts, kGameObjectKind);
MessageDefinition kOnDidModifyMeshValidity("OnDidModifyMeshValidity", kMessageOptionNone);
MessageDefinition kOnDidModifyMeshDelete("OnDidModifyMeshDelete", kMessageOptionNone, kMeshKind);
MessageDefinition kOnDidModifyMeshBounds("OnDidModifyMeshBounds", kMessageOptionNone);
MessageDefinition kOnDidModifyMesh("OnDidModifyMesh", kMessageOptionNone);
MessageDefinition kOnLayersChanged("OnLayersChanged", kMessageOptionNone);
MessageDefinition kOnDestroyedComponent("OnDestroyedComponent", kMessageNoID);
MessageDefinition kOnDidAddComponent("OnDidAddComponent", kMessageOptionNone, kComponentKind);
MessageDefinition kOnBecameVisible("OnBecameVisible", kMessageSendToScripts);
MessageDefinition kOnBecameInvisible("OnBecameInvisible", kMessageSendToScripts);
MessageDefinition kOnWillRenderObject("OnWillRenderObject", kScriptsIfEnabled);
MessageDefinition kOnPreCull("OnPreCull", kScriptsIfEnabled);
MessageDefinition kOnPostRender("OnPostRender", kScriptsIfEnabled);
MessageDefinition kOnPreRender("OnPreRender", kScriptsIfEnabled);
MessageDefinition kOnControllerColliderHit("OnControllerColliderHit", kMessageSendToScripts,
                                           kMessageParameterScriptObject);
MessageDefinition kOnAnimatorMove("OnAnimatorMove", kScriptsIfEnabled);
MessageDefinition kOnAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", kMessageOptionNone, kMessageParameterRootMotion);
MessageDefinition kOnAnimatorIK("OnAnimatorIK", kScriptsIfEnabled, kMessageParameterInt);
MessageDefinition kForceRecreateCollider("ForceRecreateCollider", kMessageOptionNone);
MessageDefinition kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", kMessageOptionNone,
                                                   kRigidbody2DKind);
MessageDefinition kOnServerInitialized("OnServerInitialized", kMessageSendToScripts, kMessageParameterInt,
                                       "NetworkPlayer");
MessageDefinition kOnPlayerConnected("OnPlayerConnected", kMessageSendToScripts, kMessageParameterInt,
                                     "NetworkPlayer");
MessageDefinition kOnConnectedToServer("OnConnectedToServer", kMessageSendToScripts);
MessageDefinition kOnPlayerDisconnected("OnPlayerDisconnected", kMessageSendToScripts, kMessageParameterInt,
                                        "NetworkPlayer");
MessageDefinition kOnDisconnectedFromServer("OnDisconnectedFromServer", kMessageSendToScripts, kMessageParameterInt,
                                            "NetworkDisconnection");
MessageDefinition kOnFailedToConnect("OnFailedToConnect", kMessageSendToScripts, kMessageParameterInt,
                                     "NetworkConnectionError");
MessageDefinition kOnFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", kMessageSendToScripts,
                                                   kMessageParameterInt, "NetworkConnectionError");
MessageDefinition kOnDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", kMessageSendToScripts,
                                                  kMessageParameterInt, "NetworkDisconnection");
MessageDefinition kOnMasterServerEvent("OnMasterServerEvent", kMessageSendToScripts, kMessageParameterInt,
                                       "MasterServerEvent");
MessageDefinition kOnLevelWasLoaded("OnLevelWasLoaded", kMessageSendToScripts, kMessageParameterInt);
MessageDefinition kOnApplicationPause("OnApplicationPause", kMessageSendToScripts, kMessageParameterBool);
MessageDefinition kOnApplicationFocus("OnApplicationFocus", kMessageSendToScripts, kMessageParameterBool);
MessageDefinition kOnApplicationQuit("OnApplicationQuit", kMessageSendToScripts);
MessageDefinition kOnTerrainChanged("OnTerrainChanged", kMessageSendToScripts, kMessageParameterInt,
                                    "TerrainChangedFlags");
MessageDefinition kSetLightmapIndex("SetLightmapIndex", kMessageSendToScripts, kMessageParameterInt);
MessageDefinition kShiftLightmapIndex("ShiftLightmapIndex", kMessageSendToScripts, kMessageParameterInt);
MessageDefinition kOnDidModifyAnimatorController("OnDidModifyAnimatorController", kMessageOptionNone);
MessageDefinition kOnDidModifyMotion("OnDidModifyMotion", kMessageOptionNone);
MessageDefinition kOnDidVelocityChange("OnDidVelocityChange", kMessageDontSendToDisabled, kMessageParameterVelocity);
MessageDefinition kOnDidModifyAvatar("OnDidModifyAvatar", kMessageOptionNone);
MessageDefinition kOnRectTransformRemoved("OnRectTransformRemoved", kMessageSendToScripts);
MessageDefinition kOnRectTransformDimensionsChange("OnRectTransformDimensionsChange", kMessageSendToScripts);
MessageDefinition kOnCanvasGroupChanged("OnCanvasGroupChanged", kMessageSendToScripts);
MessageDefinition kOnCanvasHierarchyChanged("OnCanvasHierarchyChanged", kMessageOptionNone);
