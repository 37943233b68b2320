#pragma once

#include <cstdint>
#include <list>

// The engine's component messages: one static definition per message, kept in a global list
// in construction order. Message IDs are given at engine start (MessageHandlerTable).

class Object;

// What a message carries. Values below kMessageParameterInt are class IDs: a pointer to an
// object of that class.
enum MessageParameterKind : int32_t
{
    kMessageParameterNone = 0,
    kMessageParameterInt = 100000,
    kMessageParameterBool = 100001,
    kMessageParameterFloat = 100002,
    kMessageParameterScriptObject = 100003,
    kMessageParameterCollision = 100004,
    kMessageParameterVelocity = 100005,
    kMessageParameterRootMotion = 100006,
    kMessageParameterCollision2D = 100007,
};

enum MessageOptions : int32_t
{
    kMessageOptionNone = 0,
    // The script component's general handler receives the message.
    kMessageSendToScripts = 1,
    // No ID, no entry in any handler table.
    kMessageNoID = 2,
    // Disabled script components do not receive it (tested on the script side).
    kMessageDontSendToDisabled = 4,
};

struct MessageDefinition
{
    MessageDefinition(const char* name, int32_t options, int32_t parameterKind = kMessageParameterNone,
                      const char* scriptParameterType = nullptr);
    // A definition that ends leaves the list, so the next message tables do not see it. Copies
    // (the message table's records) are plain values that were never in the list.
    ~MessageDefinition();
    MessageDefinition(const MessageDefinition&) = default;
    MessageDefinition& operator=(const MessageDefinition&) = default;

    const char* name;
    // Names the script enumeration or structure an integer parameter stands for.
    const char* scriptParameterType;
    int32_t messageID;
    int32_t parameterKind;
    int32_t options;
};

// What a sender hands to every handler.
struct MessagePayload
{
    int32_t kind = kMessageParameterNone;
    union
    {
        int32_t intValue;
        bool boolValue;
        float floatValue;
        void* pointer;
        uint64_t bits;
    } value = {0};
    void* scriptObject = nullptr;

    static MessagePayload None() { return MessagePayload(); }
    static MessagePayload Int(int32_t v);
    static MessagePayload Bool(bool v);
    static MessagePayload Float(float v);
    // An object parameter of the given class-ID kind.
    static MessagePayload ObjectPointer(Object* object, int32_t kind);
};

using MessageDefinitionList = std::list<MessageDefinition*>;

// Empty until the first definition is constructed.
const MessageDefinitionList& GetMessageDefinitionList();
// Frees the list (never the definitions) at shutdown.
void ReleaseMessageDefinitionList();

// The engine's definitions, in definition order.
extern MessageDefinition kOnTriggerEnter;
extern MessageDefinition kOnTriggerExit;
extern MessageDefinition kOnTriggerStay;
extern MessageDefinition kOnCollisionEnter;
extern MessageDefinition kOnCollisionExit;
extern MessageDefinition kOnCollisionStay;
extern MessageDefinition kOnCollisionEnter2D;
extern MessageDefinition kOnCollisionExit2D;
extern MessageDefinition kOnCollisionStay2D;
extern MessageDefinition kOnTriggerEnter2D;
extern MessageDefinition kOnTriggerExit2D;
extern MessageDefinition kOnTriggerStay2D;
extern MessageDefinition kOnJointBreak;
extern MessageDefinition kOnTransformChanged;
extern MessageDefinition kOnBeforeTransformParentChanged;
extern MessageDefinition kOnTransformParentChanged;
extern MessageDefinition kOnTransformChildrenChanged;
extern MessageDefinition kOnParticleCollision;
extern MessageDefinition kOnDidModifyMeshValidity;
extern MessageDefinition kOnDidModifyMeshDelete;
extern MessageDefinition kOnDidModifyMeshBounds;
extern MessageDefinition kOnDidModifyMesh;
extern MessageDefinition kOnLayersChanged;
extern MessageDefinition kOnDestroyedComponent;
extern MessageDefinition kOnDidAddComponent;
extern MessageDefinition kOnBecameVisible;
extern MessageDefinition kOnBecameInvisible;
extern MessageDefinition kOnWillRenderObject;
extern MessageDefinition kOnPreCull;
extern MessageDefinition kOnPostRender;
extern MessageDefinition kOnPreRender;
extern MessageDefinition kOnControllerColliderHit;
extern MessageDefinition kOnAnimatorMove;
extern MessageDefinition kOnAnimatorMoveBuiltin;
extern MessageDefinition kOnAnimatorIK;
extern MessageDefinition kForceRecreateCollider;
extern MessageDefinition kRecreateRigidBodyDependencies2D;
extern MessageDefinition kOnServerInitialized;
extern MessageDefinition kOnPlayerConnected;
extern MessageDefinition kOnConnectedToServer;
extern MessageDefinition kOnPlayerDisconnected;
extern MessageDefinition kOnDisconnectedFromServer;
extern MessageDefinition kOnFailedToConnect;
extern MessageDefinition kOnFailedToConnectToMasterServer;
extern MessageDefinition kOnDisconnectedFromMasterServer;
extern MessageDefinition kOnMasterServerEvent;
extern MessageDefinition kOnLevelWasLoaded;
extern MessageDefinition kOnApplicationPause;
extern MessageDefinition kOnApplicationFocus;
extern MessageDefinition kOnApplicationQuit;
extern MessageDefinition kOnTerrainChanged;
extern MessageDefinition kSetLightmapIndex;
extern MessageDefinition kShiftLightmapIndex;
extern MessageDefinition kOnDidModifyAnimatorController;
extern MessageDefinition kOnDidModifyMotion;
extern MessageDefinition kOnDidVelocityChange;
extern MessageDefinition kOnDidModifyAvatar;
extern MessageDefinition kOnRectTransformRemoved;
extern MessageDefinition kOnRectTransformDimensionsChange;
extern MessageDefinition kOnCanvasGroupChanged;
extern MessageDefinition kOnCanvasHierarchyChanged;

constexpr int32_t kEngineMessageDefinitionCount = 61;
