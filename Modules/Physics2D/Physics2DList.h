#pragma once

// An intrusive doubly linked list: a rigid body embeds its links, so moving it between the
// manager's lists never allocates. An unlinked node holds two null pointers; an empty list's
// root points to itself both ways.
struct Physics2DListNode
{
    Physics2DListNode* prev = nullptr;
    Physics2DListNode* next = nullptr;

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

class Physics2DList
{
public:
    Physics2DList() { m_Root.prev = m_Root.next = &m_Root; }
    Physics2DList(const Physics2DList&) = delete;
    Physics2DList& operator=(const Physics2DList&) = delete;
    ~Physics2DList() { Clear(); }

    bool IsEmpty() const { return m_Root.next == &m_Root; }
    // Unlinks the node from whatever list held it first.
    void PushBack(Physics2DListNode& node)
    {
        node.Unlink();
        node.prev = m_Root.prev;
        node.next = &m_Root;
        m_Root.prev->next = &node;
        m_Root.prev = &node;
    }
    void Clear()
    {
        while (!IsEmpty())
            m_Root.next->Unlink();
    }

    // Visits the nodes in insertion order; f may unlink the node it is given.
    template <class Function>
    void ForEach(Function&& f)
    {
        for (Physics2DListNode* node = m_Root.next; node != &m_Root;)
        {
            Physics2DListNode* next = node->next;
            f(*node);
            node = next;
        }
    }

private:
    Physics2DListNode m_Root;
};
