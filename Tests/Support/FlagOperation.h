#pragma once

#include "Runtime/Player/AsyncOperation.h"

// An asynchronous operation the test finishes by setting `done`; it has no loading work.
class FlagOperation : public AsyncOperation
{
public:
    bool done = false;
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    void Perform() override {}
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
    bool MustCompleteNextFrame() const override { return false; }
};
