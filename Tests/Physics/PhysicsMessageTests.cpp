// The contact, trigger and joint-break messages of a step, as a table of what each game
// object's listener heard: which pairs report at all, the four trigger receivers with compound
// children, both sides of a contact with its normals, destruction inside a handler, and broken
// joints on active and inactive game objects.
#include "Tests/Physics/PhysicsMessageListener.h"
#include "Tests/Physics/PhysicsSceneFixture.h"

#include "Kits/PhysicsKit/NxActor.h"
#include "Kits/PhysicsKit/NxScene.h"
#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

std::function<void(PhysicsMessageListener&, const char*)>& OnHeard()
{
    static std::function<void(PhysicsMessageListener&, const char*)> onHeard;
    return onHeard;
}

std::string NameOf(Component* component)
{
    return component != nullptr && component->GetGameObject() != nullptr ? component->GetGameObject()->GetName()
                                                                          : "none";
}

void HearCollider(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    auto& listener = static_cast<PhysicsMessageListener&>(*receiver);
    const char* message = GetMessageHandlerTable()->GetMessageName(messageID);
    Heard().push_back(NameOf(&listener) + " " + message + " " + NameOf(static_cast<Collider*>(payload.value.pointer)));
    if (OnHeard())
        OnHeard()(listener, message);
}

void HearCollision(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    auto& listener = static_cast<PhysicsMessageListener&>(*receiver);
    const auto& contact = *static_cast<const RecordedContact*>(payload.value.pointer);
    const int s = contact.receiverSide;
    std::string line = NameOf(&listener) + " " + GetMessageHandlerTable()->GetMessageName(messageID) + " " +
                       NameOf(contact.colliders[1 - s]);
    if (contact.pointCount > 0)
    {
        // The receiver's view: its own collider is "this", the normal points towards it.
        const RecordedContactPoint& point = contact.points[0];
        const float ny = s == 0 ? point.normal.y : -point.normal.y;
        line += " this " + NameOf(point.colliders[s]) + (ny > 0.5f ? " up" : ny < -0.5f ? " down" : " side");
    }
    Heard().push_back(line);
    if (OnHeard())
        OnHeard()(listener, GetMessageHandlerTable()->GetMessageName(messageID));
}

void HearJointBreak(Object* receiver, int32_t, const MessagePayload& payload)
{
    Heard().push_back(NameOf(static_cast<Component*>(receiver)) + " OnJointBreak " +
                      std::to_string(payload.value.floatValue > 0.0f));
}

class PhysicsMessageTest : public PhysicsSceneTest
{
public:
    void SetUp() override
    {
        PhysicsSceneTest::SetUp();
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->Awaken(AwakeMode::ManagerFromCode);
        time->SetFixedDeltaTime(0.02f);
        Heard().clear();
        OnHeard() = nullptr;
    }
    void TearDown() override
    {
        OnHeard() = nullptr;
        PhysicsSceneTest::TearDown();
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    // A unit box, with a body when asked, under the parent when one is given, with a listener
    // that asks for the given collision messages.
    GameObject& MakeBox(const char* name, const Vector3f& position, bool body, int32_t listens,
                        Transform* parent = nullptr)
    {
        GameObject* gameObject =
            body ? CreateGameObjectWithComponents(name, "Transform", "BoxCollider", "Rigidbody", nullptr)
                 : CreateGameObjectWithComponents(name, "Transform", "BoxCollider", nullptr);
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent);
        else
            gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        auto* listener = NewUnawakenedEngineObject<PhysicsMessageListener>();
        listener->supported = listens;
        gameObject->AddComponentInternal(listener);
        if (Rigidbody* rigidbody = BodyOf(*gameObject))
            rigidbody->SetUseGravity(false);
        return *gameObject;
    }
    static Rigidbody* BodyOf(GameObject& gameObject)
    {
        return static_cast<Rigidbody*>(gameObject.FindComponentExact(Rigidbody::kClassID));
    }
    static Collider& ColliderOf(GameObject& gameObject)
    {
        return *static_cast<Collider*>(gameObject.FindComponentExact(BoxCollider::kClassID));
    }

    std::vector<std::string> Step()
    {
        Heard().clear();
        manager->FixedStep();
        return Heard();
    }

    TimeManager* time = nullptr;
};

using Lines = std::vector<std::string>;
} // namespace

TEST_F(PhysicsMessageTest, EnterAndExitReachBothSidesWithTheirOwnNormalsAndStayOnlyWhenAsked)
{
    // The ground is made first: it is side 0 of the pair, the falling box side 1.
    MakeBox("Ground", Vector3f(0.0f, 0.0f, 0.0f), false, kListensEnterExit);
    GameObject& box = MakeBox("Box", Vector3f(0.0f, 0.995f, 0.0f), true, kListensEnterExit);
    EXPECT_EQ(BodyOf(box)->GetActor()->getGroup(), 1);
    // Each side's normal points from the other towards itself.
    const Lines enter = {"Ground OnCollisionEnter Box this Ground down", "Box OnCollisionEnter Ground this Box up"};
    EXPECT_EQ(Step(), enter);
    // Neither side asks for stay.
    EXPECT_EQ(Step(), Lines{});
    box.GetTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    EXPECT_EQ(Step(), (Lines{"Ground OnCollisionExit Box", "Box OnCollisionExit Ground"}));

    // A body that asks for stay makes its pairs report it, to both sides; the floor asks for
    // nothing and hears it all the same.
    GameObject& stayer = MakeBox("Stayer", Vector3f(3.0f, 0.995f, 0.0f), true, kListensStay);
    MakeBox("Floor", Vector3f(3.0f, 0.0f, 0.0f), false, 0);
    EXPECT_EQ(BodyOf(stayer)->GetActor()->getGroup(), 2);
    EXPECT_EQ(Step(), (Lines{"Stayer OnCollisionEnter Floor this Stayer up", "Floor OnCollisionEnter Stayer this Floor down"}));
    EXPECT_EQ(Step(), (Lines{"Stayer OnCollisionStay Floor this Stayer up", "Floor OnCollisionStay Stayer this Floor down"}));
}

TEST_F(PhysicsMessageTest, TriggersTellTheTriggerTheOtherAndTheBodiesOfCompoundChildren)
{
    // A static trigger entered by a body.
    GameObject& gate = MakeBox("Gate", Vector3f(0.0f, 0.0f, 0.0f), false, 0);
    ColliderOf(gate).SetIsTrigger(true);
    MakeBox("Runner", Vector3f(0.2f, 0.0f, 0.0f), true, 0);
    EXPECT_EQ(Step(), (Lines{"Gate OnTriggerEnter Runner", "Runner OnTriggerEnter Gate"}));
    EXPECT_EQ(Step(), (Lines{"Gate OnTriggerStay Runner", "Runner OnTriggerStay Gate"}));

    // A trigger child of a body entered by a child of another body: both children and both
    // bodies are told (steps 3 and 4).
    GameObject& holder = MakeBox("Holder", Vector3f(20.0f, 0.0f, 0.0f), true, 0);
    ColliderOf(holder).SetEnabled(false);
    GameObject& sensor = MakeBox("Sensor", Vector3f(20.0f, 0.0f, 0.0f), false, 0, holder.GetTransform());
    ColliderOf(sensor).SetIsTrigger(true);
    GameObject& carrier = MakeBox("Carrier", Vector3f(20.4f, 5.0f, 0.0f), true, 0);
    ColliderOf(carrier).SetEnabled(false);
    GameObject& probe = MakeBox("Probe", Vector3f(20.4f, 5.0f, 0.0f), false, 0, carrier.GetTransform());
    ColliderOf(probe).SetIsTrigger(true);
    manager->FixedStep();
    carrier.GetTransform()->SetPosition(Vector3f(20.4f, 0.0f, 0.0f));
    Lines heard = Step();
    std::erase_if(heard, [](const std::string& line) { return line.find("Stay") != std::string::npos; });
    const Lines expected = {"Sensor OnTriggerEnter Probe", "Carrier OnTriggerEnter Sensor", "Probe OnTriggerEnter Sensor",
                            "Holder OnTriggerEnter Probe"};
    EXPECT_EQ(heard, expected);
}

// A body standing on the ground with a trigger child reaching into it: the trigger reports its
// touch of the ground while the body's solid box keeps its contact and holds the body up.
TEST_F(PhysicsMessageTest, ATriggerChildLeavesItsBodysContactsAsTheyWere)
{
    MakeBox("Ground", Vector3f(0.0f, 0.0f, 0.0f), false, kListensEnterExit);
    GameObject& cart = MakeBox("Cart", Vector3f(0.0f, 0.995f, 0.0f), true, kListensEnterExit);
    BodyOf(cart)->SetUseGravity(true);
    GameObject& sensor = MakeBox("Sensor", Vector3f(0.0f, 0.4f, 0.0f), false, 0, cart.GetTransform());
    ColliderOf(sensor).SetIsTrigger(true);
    Lines heard;
    for (int i = 0; i < 30; ++i)
    {
        const Lines step = Step();
        heard.insert(heard.end(), step.begin(), step.end());
    }
    for (const char* line : {"Cart OnCollisionEnter Ground this Cart up", "Ground OnCollisionEnter Cart this Ground down",
                             "Sensor OnTriggerEnter Ground", "Cart OnTriggerEnter Ground", "Ground OnTriggerEnter Sensor"})
        EXPECT_NE(std::find(heard.begin(), heard.end(), line), heard.end()) << line;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Cart OnCollisionExit Ground"), 0);
    EXPECT_NEAR(cart.GetTransform()->GetPosition().y, 1.0f, 0.02f) << "held up by its box";
}

TEST_F(PhysicsMessageTest, AHandlerThatDestroysTheOtherObjectDoesNotStopTheBatch)
{
    MakeBox("Ground", Vector3f(0.0f, 0.0f, 0.0f), false, kListensEnterExit);
    MakeBox("Left", Vector3f(-3.0f, 0.0f, 0.0f), false, 0);
    MakeBox("Right", Vector3f(3.0f, 0.0f, 0.0f), false, 0);
    GameObject& first = MakeBox("First", Vector3f(-3.0f, 0.995f, 0.0f), true, kListensEnterExit);
    MakeBox("Second", Vector3f(3.0f, 0.995f, 0.0f), true, kListensEnterExit);
    const int32_t firstID = first.GetInstanceID();
    GameObject& left = *gameObjects[1];
    const int32_t leftID = left.GetInstanceID();
    // First's handler tries to destroy what it hit at once.
    OnHeard() = [&left](PhysicsMessageListener& listener, const char* message) {
        if (std::string(message) == "OnCollisionEnter" && listener.GetGameObject()->GetName() == std::string("First"))
            DestroyObjectChecked(&left, true);
    };
    ConsoleCapture console;
    const Lines heard = Step();
    EXPECT_EQ(heard, (Lines{"Left OnCollisionEnter First this Left down", "First OnCollisionEnter Left this First up",
                            "Right OnCollisionEnter Second this Right down", "Second OnCollisionEnter Right this Second up"}));
    // Not while the batch is sent: the objects its records name stay valid to its end.
    EXPECT_TRUE(console.Contains("Destroy"));
    EXPECT_NE(FindObjectByInstanceID(leftID), nullptr);
    EXPECT_NE(FindObjectByInstanceID(firstID), nullptr);
    EXPECT_FALSE(IsImmediateDestroyForbidden());
}

TEST_F(PhysicsMessageTest, ABrokenJointIsReportedOnAnActiveGameObjectAndDestroyedEitherWay)
{
    struct Case
    {
        const char* name;
        bool active;
        Lines heard;
    };
    const Case cases[] = {
        // The joint's own game object hears it, the stand-in and the box's listener alike.
        {"Active", true, {"Active OnJointBreak 1", "Active OnJointBreak 1"}},
        {"Inactive", false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& holder = MakeBox(c.name, Vector3f(0.0f, 30.0f, 0.0f), true, 0);
        BodyOf(holder)->SetUseGravity(true);
        // A joint component stands in: the kit joint names it in its break link.
        auto* joint = NewUnawakenedEngineObject<PhysicsMessageListener>();
        holder.AddComponentInternal(joint);
        NxJoint* kitJoint = nullptr;
        JointBreakLink link{joint->GetInstanceID(), &kitJoint};
        NxPointJointDesc desc;
        desc.actors[0] = BodyOf(holder)->GetActor();
        desc.globalAnchor = NxVec3{0.0f, 30.0f, 0.0f};
        desc.maxForce = 0.001f;
        desc.userData = &link;
        kitJoint = GetDynamicsScene()->createJoint(desc);
        ASSERT_NE(kitJoint, nullptr);
        const int32_t jointID = joint->GetInstanceID();
        if (!c.active)
            holder.SetActive(false);
        // A parked body is not simulated: its joint breaks in the main scene only.
        if (!c.active)
        {
            manager->RecordJointBreak(RecordedJointBreak{1.0f, jointID});
            GetDynamicsScene()->releaseJoint(*kitJoint);
            kitJoint = nullptr;
        }
        Lines heard;
        for (int i = 0; i < 3 && FindObjectByInstanceID(jointID) != nullptr; ++i)
        {
            const Lines step = Step();
            heard.insert(heard.end(), step.begin(), step.end());
        }
        EXPECT_EQ(kitJoint, nullptr);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(FindObjectByInstanceID(jointID), nullptr);
        EXPECT_EQ(GetDynamicsScene()->getNbJoints(), 0u);
    }
}

void RegisterPhysicsMessageListener()
{
    for (const MessageDefinition* message : {&kOnTriggerEnter, &kOnTriggerStay, &kOnTriggerExit})
        RegisterMessageHandler(PhysicsMessageListener::kClassID, *message, &HearCollider, message->parameterKind);
    for (const MessageDefinition* message : {&kOnCollisionEnter, &kOnCollisionStay, &kOnCollisionExit})
        RegisterMessageHandler(PhysicsMessageListener::kClassID, *message, &HearCollision, message->parameterKind);
    RegisterMessageHandler(PhysicsMessageListener::kClassID, kOnJointBreak, &HearJointBreak,
                           kOnJointBreak.parameterKind);
    RegisterControllerHitListener();
}
