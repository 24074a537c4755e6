// The members of ovix::DList, instantiated and exported for std::wstring only, so that every
// node is allocated and freed inside the library.
#include <memory>
#include <string>

#include "qarvel.h"

namespace ovix {

template <typename T>
DList<T>::DList() {
    init();
}

template <typename T>
DList<T>::~DList() {
    clear();
    delete head;
    delete tail;
}

template <typename T>
void DList<T>::init() {
    count = 0;
    auto newHead = std::make_unique<ListNode<T>>();
    tail = new ListNode<T>();
    head = newHead.release();
    head->next = tail;
    tail->prev = head;
}

template <typename T>
void DList<T>::pushBack(const T& value) {
    insert(end(), value);
}

template <typename T>
void DList<T>::popFront() {
    erase(begin());
}

template <typename T>
ListItr<T> DList<T>::insert(ListItr<T> position, const T& value) {
    ListNode<T>* const after = position.current;
    // Only a head sentinel, this list's or another's, has no node before it.
    if (after == nullptr || after->prev == nullptr) {
        return end();
    }
    // The node exists with its copy before any link changes, so a failed copy leaves the list
    // as it was.
    auto* node = new ListNode<T>(value, after->prev, after);
    after->prev->next = node;
    after->prev = node;
    ++count;
    return ListItr<T>(node);
}

template <typename T>
ListItr<T> DList<T>::erase(ListItr<T> position) {
    ListNode<T>* const node = position.current;
    // Sentinels, this list's or another's, lack a neighbour on one side.
    if (node == nullptr || node->prev == nullptr || node->next == nullptr) {
        return end();
    }
    node->prev->next = node->next;
    node->next->prev = node->prev;
    --count;
    ListNode<T>* const following = node->next;
    delete node;
    return ListItr<T>(following);
}

template <typename T>
void DList<T>::clear() {
    while (count != 0) {
        erase(begin());
    }
}

template <typename T>
ListItr<T> DList<T>::begin() {
    return ListItr<T>(head->next);
}

template <typename T>
ListItr<T> DList<T>::end() {
    return ListItr<T>(tail);
}

template <typename T>
bool DList<T>::isEmpty() const {
    return count == 0;
}

template <typename T>
int DList<T>::size() const {
    return count;
}

// Exported through the attributes on the header's member declarations.
template class DList<std::wstring>;

}  // namespace ovix
