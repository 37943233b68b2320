#pragma once

// An intrusive doubly linked list: the owner embeds the node, so linking and unlinking never
// allocate (the physics steps walk these every frame). An unlinked node holds two null pointers;
// an empty list's root points to itself both ways.
struct IntrusiveListNode
{
    IntrusiveListNode* prev = nullptr;
    IntrusiveListNode* next = nullptr;

    bool IsLinked() const { return next != nullptr; }
    void Unlink()
    {
        if (!IsLinked())
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

class IntrusiveList
{
public:
    IntrusiveList() { m_Root.prev = m_Root.next = &m_Root; }
    IntrusiveList(const IntrusiveList&) = delete;
    IntrusiveList& operator=(const IntrusiveList&) = delete;
    ~IntrusiveList() { Clear(); }

    bool IsEmpty() const { return m_Root.next == &m_Root; }
    // The first node, null when empty.
    IntrusiveListNode* Front() { return IsEmpty() ? nullptr : m_Root.next; }
    // Unlinks the node from any list first.
    void PushFront(IntrusiveListNode& node) { InsertAfter(m_Root, node); }
    void PushBack(IntrusiveListNode& node) { InsertAfter(*m_Root.prev, node); }
    void Clear()
    {
        while (!IsEmpty())
            m_Root.next->Unlink();
    }

    // Calls f on every node in order; f may unlink the node it is given.
    template <class Function>
    void ForEach(Function&& f)
    {
        for (IntrusiveListNode* node = m_Root.next; node != &m_Root;)
        {
            IntrusiveListNode* next = node->next;
            f(*node);
            node = next;
        }
    }

private:
    static void InsertAfter(IntrusiveListNode& position, IntrusiveListNode& node)
    {
        node.Unlink();
        node.prev = &position;
        node.next = position.next;
        position.next->prev = &node;
        position.next = &node;
    }

    IntrusiveListNode m_Root;
};
