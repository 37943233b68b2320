#include "Runtime/Player/PluginMessageBridge.h"

#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/Transform.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
PluginMessageReceiver s_Receiver = nullptr;
}

PluginString::PluginString(const char* text)
{
    if (text != nullptr)
        Assign(text, static_cast<int32_t>(std::strlen(text)));
}

PluginString::PluginString(const PluginString& other)
{
    if (other.m_Data != nullptr)
        Assign(other.m_Data, other.m_Length);
}

PluginString& PluginString::operator=(const PluginString& other)
{
    if (this == &other)
        return *this;
    Free();
    if (other.m_Data != nullptr)
        Assign(other.m_Data, other.m_Length);
    return *this;
}

PluginString::~PluginString()
{
    Free();
}

void PluginString::Assign(const char* text, int32_t length)
{
    m_Data = new char[static_cast<size_t>(length) + 1];
    std::memcpy(m_Data, text, static_cast<size_t>(length));
    m_Data[length] = '\0';
    m_Length = length;
}

void PluginString::Free()
{
    delete[] m_Data;
    m_Data = nullptr;
    m_Length = 0;
}

void PluginMessageQueue::Push(const PluginMessage& message)
{
    RecursiveMutexAutoLock lock(m_Mutex);
    m_Pending.push_back(message);
}

size_t PluginMessageQueue::GetPendingCount()
{
    RecursiveMutexAutoLock lock(m_Mutex);
    return m_Pending.size();
}

void PluginMessageQueue::Deliver()
{
    RecursiveMutexAutoLock lock(m_Mutex);
    // The count is read again after every message: a receiver on this thread may send at once.
    for (size_t i = 0; i < m_Pending.size(); ++i)
    {
        // Copies: the array may grow (and move) during the call.
        const std::string objectName = m_Pending[i].objectName.c_str();
        const std::string methodName = m_Pending[i].methodName.c_str();
        const PluginString argument = m_Pending[i].argument;
        Transform* transform = FindGameObjectByPath(objectName.c_str());
        GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
        if (gameObject == nullptr)
        {
            ConsolePrintf("SendMessage: object %s not found!\n", objectName.c_str());
            continue;
        }
        const bool received =
            s_Receiver != nullptr && s_Receiver(*gameObject, methodName.c_str(), argument.c_str(), argument.GetLength());
        if (!received)
            ConsolePrintf("SendMessage: object %s does not have receiver for function %s!\n", objectName.c_str(),
                          methodName.c_str());
    }
    m_Pending.clear();
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // A function-local static is made exactly once, also under concurrent first use.
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

void SetPluginMessageReceiver(PluginMessageReceiver receiver)
{
    s_Receiver = receiver;
}

extern "C" void PluginSendMessage(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage pending;
    pending.objectName = PluginString(objectName);
    pending.methodName = PluginString(methodName);
    // A null text is taken as the empty text rather than read.
    pending.argument = PluginString(message != nullptr ? message : "");
    GetPluginMessageQueue().Push(pending);
}
