#include "Platform/iOS/GameCenter/GameCenterCallbacks.h"

#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "ScriptingAPI/SocialPlatforms/GameCenter/GameCenterPlatform.h"

#include <deque>
#include <mutex>
#include <vector>

namespace
{
struct QueuedCallback
{
    const char* methodName;
    int32_t argument;
};

// Created with its mutex before any code runs. Recursive: the callback that runs with it held
// may queue another answer on the same thread (a script that asks again at once).
std::recursive_mutex g_QueueMutex;
std::deque<QueuedCallback> g_Queue;

std::mutex g_CompletionMutex;
std::vector<std::function<void()>> g_Completions;

ScriptingClass GameCenterPlatformClass()
{
    ScriptingClass klass = GetCommonScriptingClasses().gameCenterPlatform;
    return klass != nullptr ? klass
                            : &lintra::ClassStorage<KestoEngine::SocialPlatforms::GameCenter::GameCenterPlatform>();
}
} // namespace

void InvokeGameCenterCallback(const char* methodName, const std::function<void(ScriptingInvocation&)>& addArguments,
                              ScriptingObject owner)
{
    ScriptingThreadScope attach;
    if (!attach.IsAttached())
        return;
    ScriptingClass klass = owner != nullptr ? ScriptingObjectGetClass(owner) : GameCenterPlatformClass();
    ScriptingInvocation invocation(klass, methodName);
    invocation.object = owner;
    if (addArguments)
        addArguments(invocation);
    if (invocation.method == kNullScriptingMethod)
    {
        const std::string message = std::string("Game Center callback ") + methodName + " not found";
        ReportLogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeError, 0);
        return;
    }
    // The invocation logs a managed exception itself and returns.
    ScriptingException exception = nullptr;
    invocation.Invoke(&exception);
}

void InvokeGameCenterCallback(const char* methodName, int32_t argument)
{
    InvokeGameCenterCallback(methodName, [argument](ScriptingInvocation& invocation) {
        if (argument != kGameCenterNoArgument)
            invocation.AddInt(argument);
    });
}

void QueueGameCenterCallback(const char* methodName, int32_t argument)
{
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    g_Queue.push_back({methodName, argument});
}

size_t GetQueuedGameCenterCallbackCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    return g_Queue.size();
}

void RunGameCenterCompletionOnMainThread(std::function<void()> work)
{
    std::lock_guard<std::mutex> lock(g_CompletionMutex);
    g_Completions.push_back(std::move(work));
}

void RunGameCenterCallbacks()
{
    std::vector<std::function<void()>> completions;
    {
        std::lock_guard<std::mutex> lock(g_CompletionMutex);
        completions.swap(g_Completions);
    }
    for (std::function<void()>& completion : completions)
        completion();

    // At most one per frame; it runs with the queue locked, so an answer it queues (a
    // completion on another thread) waits for the call to end.
    std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
    if (g_Queue.empty())
        return;
    const QueuedCallback next = g_Queue.front();
    g_Queue.pop_front();
    InvokeGameCenterCallback(next.methodName, [next](ScriptingInvocation& invocation) {
        if (next.argument != kGameCenterNoArgument)
            invocation.AddInt(next.argument);
    });
}

void ClearGameCenterCallbacks()
{
    {
        std::lock_guard<std::recursive_mutex> lock(g_QueueMutex);
        g_Queue.clear();
    }
    std::lock_guard<std::mutex> lock(g_CompletionMutex);
    g_Completions.clear();
}
