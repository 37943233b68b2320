#include "Runtime/Foundation/Utilities/CopyBuffer.h"
#include "Runtime/Foundation/Utilities/UserAuthorization.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string s_OperationCalls;
void Complete(AsyncOperation*) { s_OperationCalls += "complete;"; }
void Release(AsyncOperation*) { s_OperationCalls += "release;"; }
} // namespace

TEST(UserAuthorization, StartsGrantedAndAReplyCompletesThePendingRequestOnce)
{
    UserAuthorizationState& state = GetUserAuthorizationState();
    EXPECT_EQ(state.grantedKinds, 3u);
    EXPECT_EQ(state.requestedKinds, 0u);
    EXPECT_EQ(state.pendingOperation, nullptr);

    const UserAuthorizationState saved = state;
    s_OperationCalls.clear();
    SetUserAuthorizationOperationFunctions(Complete, Release);
    state.grantedKinds = 0;
    state.requestedKinds = 2;
    state.pendingOperation = reinterpret_cast<AsyncOperation*>(&s_OperationCalls);
    ReplyToUserAuthorizationRequest(true);
    EXPECT_EQ(state.grantedKinds, 2u);
    EXPECT_EQ(state.requestedKinds, 0u);
    EXPECT_EQ(state.pendingOperation, nullptr);
    EXPECT_EQ(s_OperationCalls, "complete;release;");

    state.requestedKinds = 1;
    ReplyToUserAuthorizationRequest(false);
    EXPECT_EQ(state.grantedKinds, 2u);
    EXPECT_EQ(s_OperationCalls, "complete;release;");

    SetUserAuthorizationOperationFunctions(nullptr, nullptr);
    state = saved;
}

TEST(CopyBuffer, HoldsACopyOfTheLastText)
{
    EXPECT_EQ(GetCopyBuffer(), "");
    std::string text = "clip";
    SetCopyBuffer(text);
    text = "changed";
    EXPECT_EQ(GetCopyBuffer(), "clip");
    SetCopyBuffer("");
}
