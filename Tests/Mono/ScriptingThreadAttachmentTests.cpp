#include "Kits/Lintra/LintraThread.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "Tests/Mono/MonoManagerFixture.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// A thread that runs the steps it is handed, one at a time, and waits for the next.
class StepThread
{
public:
    StepThread() : m_Thread([this] { Loop(); }) {}
    ~StepThread()
    {
        Run([this] { m_Quit = true; });
        m_Thread.join();
    }

    void Run(const std::function<void()>& step)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Step = step;
        m_Done = false;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Done; });
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        while (!m_Quit)
        {
            m_Changed.wait(lock, [this] { return static_cast<bool>(m_Step); });
            std::function<void()> step = std::move(m_Step);
            m_Step = nullptr;
            step();
            m_Done = true;
            m_Changed.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<void()> m_Step;
    bool m_Done = false;
    bool m_Quit = false;
    std::thread m_Thread;
};
} // namespace

TEST(ScriptingThreadAttachment, NestedAttachCountsAndOnlyTheLastDetachDetaches)
{
    StepThread thread;
    thread.Run([] {
        EXPECT_FALSE(DetachThreadFromScripting()) << "never attached";
        EXPECT_EQ(lintra::ThreadCurrent(), nullptr);
        const ThreadID first = AttachThreadToScripting();
        EXPECT_TRUE(pthread_equal(first, CurrentThreadID()));
        EXPECT_NE(lintra::ThreadCurrent(), nullptr);
        EXPECT_TRUE(pthread_equal(AttachThreadToScripting(), first));
        EXPECT_TRUE(DetachThreadFromScripting());
        EXPECT_NE(lintra::ThreadCurrent(), nullptr) << "still attached after the first detach";
        EXPECT_TRUE(DetachThreadFromScripting());
        EXPECT_EQ(lintra::ThreadCurrent(), nullptr);
        EXPECT_FALSE(DetachThreadFromScripting());
    });
}

TEST(ScriptingThreadAttachment, AFifthThreadGetsNoSlotUntilOneIsFreed)
{
    std::vector<std::unique_ptr<StepThread>> holders;
    for (int i = 0; i < kScriptingThreadSlotCount; ++i)
    {
        holders.push_back(std::make_unique<StepThread>());
        holders.back()->Run([] { EXPECT_NE(AttachThreadToScripting(), ThreadID{}); });
    }

    StepThread fifth;
    LogEntryCapture log;
    fifth.Run([] {
        EXPECT_EQ(AttachThreadToScripting(), ThreadID{});
        EXPECT_FALSE(DetachThreadFromScripting());
        EXPECT_EQ(lintra::ThreadCurrent(), nullptr);
        // A scope reports "not attached" and logs once per thread.
        for (int i = 0; i < 2; ++i)
        {
            ScriptingThreadScope scope;
            EXPECT_FALSE(scope.IsAttached());
        }
    });
    EXPECT_EQ(log.Messages(LogType::Error).size(), 1u);

    holders[2]->Run([] { EXPECT_TRUE(DetachThreadFromScripting()); });
    fifth.Run([] {
        {
            ScriptingThreadScope scope;
            EXPECT_TRUE(scope.IsAttached());
            EXPECT_NE(lintra::ThreadCurrent(), nullptr);
        }
        EXPECT_EQ(lintra::ThreadCurrent(), nullptr) << "the scope detached at its end";
    });
    for (auto& holder : holders)
        holder->Run([] { DetachThreadFromScripting(); });
}

TEST(ScriptingThreadAttachment, MainThreadScopeTakesNoSlot)
{
    ScriptingThreadScope scope;
    EXPECT_TRUE(scope.IsAttached());
    EXPECT_FALSE(DetachThreadFromScripting());
}
