#include "Runtime/Player/WebFileReaderRegistry.h"

#include "Runtime/Foundation/Utilities/StartupTable.h"
#include "Runtime/Player/LzmaDecoderAlloc.h"
#include "Runtime/Player/SegmentPool.h"
#include "Runtime/Player/WebFileReader.h"

#include <vector>

namespace
{
struct ReaderList
{
    std::recursive_mutex lock;
    WebFileReader* first = nullptr;
    int count = 0;
};

// Never destroyed: a reader released during static destruction still unlinks itself.
ReaderList& GetReaderList()
{
    static ReaderList* list = new ReaderList();
    return *list;
}

const StartupShutdownRegistration s_WebFileReaderStartup(&StartWebFileReaders, &ShutdownWebFileReaders);
} // namespace

std::recursive_mutex& WebFileReaderRegistry::GetLock()
{
    return GetReaderList().lock;
}

void WebFileReaderRegistry::Link(WebFileReader& reader)
{
    ReaderList& list = GetReaderList();
    if (reader.m_Registered)
        return;
    reader.m_Previous = nullptr;
    reader.m_Next = list.first;
    if (list.first != nullptr)
        list.first->m_Previous = &reader;
    list.first = &reader;
    reader.m_Registered = true;
    ++list.count;
}

void WebFileReaderRegistry::Unlink(WebFileReader& reader)
{
    ReaderList& list = GetReaderList();
    if (!reader.m_Registered)
        return;
    if (reader.m_Previous != nullptr)
        reader.m_Previous->m_Next = reader.m_Next;
    else
        list.first = reader.m_Next;
    if (reader.m_Next != nullptr)
        reader.m_Next->m_Previous = reader.m_Previous;
    reader.m_Previous = reader.m_Next = nullptr;
    reader.m_Registered = false;
    --list.count;
}

int WebFileReaderRegistry::GetCount()
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    return GetReaderList().count;
}

bool WebFileReaderRegistry::Contains(const WebFileReader& reader)
{
    std::lock_guard<std::recursive_mutex> lock(GetLock());
    return reader.m_Registered;
}

void WebFileReaderRegistry::UpdateAll()
{
    ReaderList& list = GetReaderList();
    std::lock_guard<std::recursive_mutex> lock(list.lock);
    for (WebFileReader* reader = list.first; reader != nullptr;)
    {
        WebFileReader* next = reader->m_Next;
        reader->Update();
        reader = next;
    }
}

void WebFileReaderRegistry::StopAll()
{
    ReaderList& list = GetReaderList();
    std::vector<WebFileReader*> readers;
    {
        std::lock_guard<std::recursive_mutex> lock(list.lock);
        for (WebFileReader* reader = list.first; reader != nullptr; reader = reader->m_Next)
        {
            reader->RequestStop();
            readers.push_back(reader);
        }
    }
    for (WebFileReader* reader : readers)
        reader->JoinWorker();
    std::lock_guard<std::recursive_mutex> lock(list.lock);
    while (list.first != nullptr)
        Unlink(*list.first);
}

void UpdateAllWebFileReaders()
{
    WebFileReaderRegistry::UpdateAll();
}

void StartWebFileReaders()
{
    GetReaderList();
    CreateSegmentPool();
}

void ShutdownWebFileReaders()
{
    WebFileReaderRegistry::StopAll();
    DestroySegmentPool();
    ReleaseRetainedLzmaBlock();
}
