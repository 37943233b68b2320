#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Modules/Animator/Kinetra/ControllerConstantValidation.h"
#include "Tests/Animator/RuntimeFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace controllerconstantvalidationtests
{
using namespace kinetra;
using namespace kinetra::fixtures;

// The sample controller of four states (state 1 a 1D tree of three leaves) with state 3 playing
// a cartesian tree of two: seven clips.
constexpr uint32_t kClipCount = 7;

ControllerConstant* BuildChecked(memory::Allocator& allocator)
{
    builder::ControllerDescription description = builder::SampleControllerDescription(4);
    description.stateMachines[0].states[3].blendTrees[0] =
        TreeOverLeaves(kBlend2dFreeformCartesian, "Speed", "Speed", {}, {{0, 0}, {1, 0}}, {"L", "R"});
    return builder::BuildControllerConstant(description, allocator);
}

StateMachineConstant& Machine(ControllerConstant& c)
{
    return *c.m_StateMachineArray[0];
}
StateConstant& State(ControllerConstant& c, uint32_t s)
{
    return *Machine(c).m_StateConstantArray[s];
}
BlendTreeNodeConstant& Node(ControllerConstant& c, uint32_t s, uint32_t n)
{
    return *State(c, s).m_BlendTreeConstantArray[0]->m_NodeArray[n];
}

TEST(ControllerConstantValidation, EveryIndexFollowedWhileSteppingIsChecked)
{
    struct Case
    {
        const char* what;
        std::function<void(ControllerConstant&)> damage;
        uint32_t clipCount;
        const char* fault;
    };
    const Case cases[] = {
        {"the default state", [](ControllerConstant& c) { Machine(c).m_DefaultState = 4; }, kClipCount,
         "state machine 0 names default state 4 of 4"},
        {"a destination state",
         [](ControllerConstant& c) { State(c, 2).m_TransitionConstantArray[0]->m_DestinationState = 9; }, kClipCount,
         "state machine 0 state 2 transition 0 names destination state 9 of 4"},
        {"an any-state destination",
         [](ControllerConstant& c) { Machine(c).m_AnyStateTransitionConstantArray[0]->m_DestinationState = 4; },
         kClipCount, "any-state transition 0 names destination state 4 of 4"},
        {"a missing state", [](ControllerConstant& c) { Machine(c).m_StateConstantArray[1].Reset(); }, kClipCount,
         "has no record for state 1"},
        {"a blend tree index", [](ControllerConstant& c) { State(c, 0).m_BlendTreeConstantIndexArray[0] = 3; },
         kClipCount, "state 0 names blend tree 3 of 1 in motion set 0"},
        {"leaf positions beyond the clips", [](ControllerConstant&) {}, kClipCount - 1,
         "state 3 places the leaves of motion set 0 beyond the 6 clips"},
        {"a child before its parent", [](ControllerConstant& c) { Node(c, 1, 0).m_ChildIndices[1] = 0; }, kClipCount,
         "state 1 blend tree 0 node 0 names child node 0"},
        {"a child beyond the nodes", [](ControllerConstant& c) { Node(c, 1, 0).m_ChildIndices[2] = 4; }, kClipCount,
         "names child node 4"},
        {"thresholds short of the children",
         [](ControllerConstant& c) { Node(c, 1, 0).m_Blend1dData->m_ChildCount = 2; }, kClipCount,
         "node 0 has no threshold for every child"},
        {"a 2D node without tables", [](ControllerConstant& c) { Node(c, 1, 0).m_BlendType = kBlend2dSimpleDirectional; },
         kClipCount, "node 0 has 2D tables that do not match its children"},
        {"a neighbour beyond the children",
         [](ControllerConstant& c) { Node(c, 3, 0).m_Blend2dData->m_ChildNeighborListArray[0].m_NeighborArray[0] = 5; },
         kClipCount, "names neighbour 5 of child 0"},
        {"a motion set beyond the machine's", [](ControllerConstant& c) { Machine(c).m_MotionSetCount = 0; },
         kClipCount, "state 0 has 1 motion sets of the machine's 0"},
        {"more motion sets than layers", [](ControllerConstant& c) { Machine(c).m_MotionSetCount = 2; }, kClipCount,
         "state machine 0 has 2 motion sets for 1 layers"},
        {"a layer's state machine", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 3; },
         kClipCount, "layer 0 names state machine 3 of 1"},
        {"a layer's motion set", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; },
         kClipCount, "layer 0 names motion set 1 of 1"},
    };
    {
        memory::ChainedAllocator allocator;
        ControllerConstant* sound = BuildChecked(allocator);
        EXPECT_EQ(FindControllerConstantFault(*sound, kClipCount), "");
        // A layer without a state machine is allowed.
        sound->m_LayerArray[0]->m_StateMachineIndex = kNoIndex;
        EXPECT_EQ(FindControllerConstantFault(*sound, kClipCount), "");
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        memory::ChainedAllocator allocator;
        ControllerConstant* constant = BuildChecked(allocator);
        c.damage(*constant);
        const std::string fault = FindControllerConstantFault(*constant, c.clipCount);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

TEST(ControllerConstantValidation, ARefusedConstantIsReportedOnceNamingTheController)
{
    memory::ChainedAllocator allocator;
    ControllerConstant* constant = BuildChecked(allocator);
    {
        ConsoleCapture console;
        EXPECT_TRUE(ValidateControllerConstant(*constant, kClipCount, "Tile"));
        EXPECT_TRUE(console.Prints().empty());
    }
    Machine(*constant).m_DefaultState = 7;
    ConsoleCapture console;
    EXPECT_FALSE(ValidateControllerConstant(*constant, kClipCount, "Tile"));
    ASSERT_EQ(console.Prints().size(), 1u);
    EXPECT_EQ(console.Prints()[0].level, ConsoleLevel::Error);
    EXPECT_TRUE(console.Contains("The animator controller 'Tile' is refused and its animators stay unbound: state "
                                 "machine 0 names default state 7 of 4."))
        << console.Text();
}
} // namespace controllerconstantvalidationtests
