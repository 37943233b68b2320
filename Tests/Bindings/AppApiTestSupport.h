#pragma once

// The engine state the application, input, time and platform-service bindings read: an input
// manager and a time manager on a clock the test drives, in their slots for the test's length,
// plus the raise catcher for what the bindings throw at scripts.
#include "Tests/Support/ManagedRaise.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Platform/iOS/InputManager.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

// Resolves a binding by the full signature a translated caller uses.
template <class Function>
Function ResolveBinding(const char* signature)
{
    return lintra::resolve_internal_call_as<Function>(signature);
}

class AppApiTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the test clock and steps the time manager once.
    void StepFrame(double seconds);

    InputManager* m_Input = nullptr;
    TimeManager* m_Time = nullptr;
    double m_Now = 100.0;

private:
    Object* m_PreviousInput = nullptr;
    Object* m_PreviousTime = nullptr;
};
