#pragma once

#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <cstdint>
#include <vector>

class GameObject;

// Native plug-ins talk back to the scripts by naming a game object, a method and a text, from
// any thread and at any time. The bridge queues the three strings; the player loop delivers the
// whole queue once per frame on the main thread.

// An owned copy of a C string; a null source gives length 0 and no block.
class PluginString
{
public:
    PluginString() = default;
    explicit PluginString(const char* text);
    PluginString(const PluginString& other);
    PluginString& operator=(const PluginString& other);
    ~PluginString();

    int32_t GetLength() const { return m_Length; }
    // Null when the source was null.
    const char* GetData() const { return m_Data; }
    // The text, the empty string for a null source.
    const char* c_str() const { return m_Data != nullptr ? m_Data : ""; }

private:
    void Assign(const char* text, int32_t length);
    void Free();

    int32_t m_Length = 0;
    char* m_Data = nullptr;
};

struct PluginMessage
{
    PluginString objectName;
    PluginString methodName;
    PluginString argument;
};

// Calls the method on every script of the game object with the text (bytes and length) as its
// one argument; false when no script has a method of that name.
using PluginMessageReceiver = bool (*)(GameObject& gameObject, const char* methodName, const char* text,
                                       int32_t length);

class PluginMessageQueue
{
public:
    void Push(const PluginMessage& message);
    // Delivers every pending message, also those appended during the pass from the main thread,
    // then empties the queue. Main thread only.
    void Deliver();
    size_t GetPendingCount();

private:
    RecursiveMutex m_Mutex;
    std::vector<PluginMessage> m_Pending;
};

// The queue, made on first use (also when two threads ask at once) and never destroyed.
PluginMessageQueue& GetPluginMessageQueue();

// Installed by the script runtime's start; with none, every message is reported as having no
// receiver.
void SetPluginMessageReceiver(PluginMessageReceiver receiver);

extern "C" {
// Queues one message. The names may be null (the empty name at delivery), and so may the text,
// which then arrives as the empty text.
void PluginSendMessage(const char* objectName, const char* methodName, const char* message);
}
