// The exported doubly linked list of wide strings, walked with the header's iterator.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "qarvel.h"

namespace {

using List = ovix::DList<std::wstring>;
using Iterator = ovix::ListItr<std::wstring>;

// Follows only the next links, from the first element up to the tail sentinel that end() names.
// ExpectElements pairs it with Backward, since a list can read correctly in one direction while a
// link in the other is wrong.
std::vector<std::wstring> Forward(List& list) {
    std::vector<std::wstring> elements;
    for (Iterator it = list.begin(); it != list.end(); ++it) {
        elements.push_back(*it);
    }
    return elements;
}

// Walks the prev links from the tail sentinel back to the head sentinel, which has no prev.
std::vector<std::wstring> Backward(List& list) {
    std::vector<std::wstring> elements;
    // On an empty list the tail's prev is the head sentinel itself, so the loop ends before its
    // first pass and no sentinel's data is read.
    for (ovix::ListNode<std::wstring>* node = list.end().current->prev; node->prev != nullptr;
         node = node->prev) {
        // Inserting at the front undoes the reversed walk: visiting c, b, a builds a, b, c, so one
        // expected vector serves both directions.
        elements.insert(elements.begin(), node->data);
    }
    return elements;
}

// Checks the whole visible state after an operation. An insert or erase that mends next but
// forgets prev passes the first comparison and fails the second.
void ExpectElements(List& list, const std::vector<std::wstring>& expected) {
    EXPECT_EQ(Forward(list), expected);
    EXPECT_EQ(Backward(list), expected);
    EXPECT_EQ(list.size(), static_cast<int>(expected.size()));
    EXPECT_EQ(list.isEmpty(), expected.empty());
}

// Host and library hand iterators to each other by value, laid out as one node pointer: one the
// host makes from a node pointer is taken by the library, and the library's read back as the
// pointers of their nodes, also side by side in an array.
TEST(WideStringList, IteratorIsOneNodePointer) {
    List list;
    list.pushBack(L"a");
    list.pushBack(L"c");
    // The list is a, c here, so the node after the first is c. Insert puts the new element in
    // front of the given position, which makes a, b, c.
    ovix::ListNode<std::wstring>* const nodeOfC = list.begin().current->next;
    const Iterator b = list.insert(Iterator(nodeOfC), L"b");

    const Iterator iterators[] = {list.begin(), b, list.end()};
    ovix::ListNode<std::wstring>* nodes[3] = {};
    // The copy fills exactly three pointers. If an iterator held more than its node pointer,
    // nodes[1] and nodes[2] would receive other bytes than the second and third iterators' nodes.
    std::memcpy(nodes, iterators, sizeof nodes);
    EXPECT_EQ(nodes[0]->data, L"a");
    EXPECT_EQ(nodes[1]->data, L"b");
    EXPECT_EQ(nodes[1]->next, nodeOfC);
    EXPECT_EQ(nodes[2], nodeOfC->next) << "the end is the tail sentinel";

    // The way back: a node pointer read out of the array becomes an iterator that the library
    // accepts. That node is gone after the call, so only the returned position is used further on.
    const Iterator afterB = list.erase(Iterator(nodes[1]));
    ovix::ListNode<std::wstring>* node = nullptr;
    std::memcpy(&node, &afterB, sizeof node);
    EXPECT_EQ(node, nodeOfC);
    ExpectElements(list, {L"a", L"c"});
}

TEST(WideStringList, NewListIsEmpty) {
    List list;
    ExpectElements(list, {});
    EXPECT_EQ(list.begin(), list.end());
    EXPECT_EQ(list.end().current->prev->next, list.end().current);  // sentinels linked
    EXPECT_EQ(list.end().current->next, nullptr);
}

TEST(WideStringList, PushBackKeepsOrderDuplicatesAndEmptyStrings) {
    List list;
    list.pushBack(L"a");
    // With a single element, the node after the first is already the tail sentinel.
    EXPECT_EQ(list.begin().current->next, list.end().current);
    list.pushBack(L"b");
    list.pushBack(L"a");
    list.pushBack(L"");
    // The second a and the empty string are elements like the others, so the size is 4.
    ExpectElements(list, {L"a", L"b", L"a", L""});
}

TEST(WideStringList, PushBackStoresACopy) {
    List list;
    std::wstring value = L"original";
    list.pushBack(value);
    value = L"changed";
    ExpectElements(list, {L"original"});
}

TEST(WideStringList, InsertAtBeginEndAndInTheMiddle) {
    List list;
    // Taken while the list is empty and compared again after three inserts: the tail sentinel
    // stays the same node while elements come and go.
    const Iterator end = list.end();
    Iterator c = list.insert(list.end(), L"c");
    EXPECT_EQ(*c, L"c");
    Iterator a = list.insert(list.begin(), L"a");
    EXPECT_EQ(a, list.begin());
    // The iterator to c was taken before a was inserted and still names c, so inserting elsewhere
    // must not move or replace existing nodes.
    Iterator b = list.insert(c, L"b");
    EXPECT_EQ(*b, L"b");
    ExpectElements(list, {L"a", L"b", L"c"});
    EXPECT_EQ(end, list.end());
}

TEST(WideStringList, EraseReturnsTheFollowingNode) {
    List list;
    for (const wchar_t* value : {L"a", L"b", L"c"}) {
        list.pushBack(value);
    }
    const Iterator end = list.end();
    Iterator b = list.begin();
    ++b;
    // b names a removed node from here on. A loop that erases while walking must go on from the
    // returned iterator.
    Iterator afterB = list.erase(b);
    EXPECT_EQ(*afterB, L"c");
    ExpectElements(list, {L"a", L"c"});
    // Nothing follows c, so the following node is the tail sentinel.
    EXPECT_EQ(list.erase(afterB), list.end());
    ExpectElements(list, {L"a"});
    EXPECT_EQ(list.erase(list.begin()), list.end());
    ExpectElements(list, {});
    // Removing the last element has to join the two sentinels again, as in a new list.
    EXPECT_EQ(list.end().current->prev->next, list.end().current);
    EXPECT_EQ(end, list.end());
}

TEST(WideStringList, PopFrontRemovesTheFirstElement) {
    List list;
    list.pushBack(L"a");
    list.pushBack(L"b");
    list.popFront();
    ExpectElements(list, {L"b"});
    list.popFront();
    ExpectElements(list, {});
}

TEST(WideStringList, ClearEmptiesAndTheListStaysUsable) {
    List list;
    list.clear();
    ExpectElements(list, {});
    list.pushBack(L"a");
    list.pushBack(L"b");
    list.clear();
    ExpectElements(list, {});
    // Adding after clear works only if clear leaves both sentinels in place and linked to each
    // other.
    list.pushBack(L"c");
    ExpectElements(list, {L"c"});
}

TEST(WideStringList, OperationsOutsideTheirPreconditionsDoNothing) {
    List list;
    list.popFront();  // empty list
    ExpectElements(list, {});
    list.pushBack(L"a");
    EXPECT_EQ(list.erase(list.end()), list.end());  // the tail sentinel
    // The node before the first element is the head sentinel. It is reached through the raw prev
    // pointer.
    Iterator head(list.begin().current->prev);
    EXPECT_EQ(list.erase(head), list.end());         // the head sentinel
    EXPECT_EQ(list.insert(head, L"x"), list.end());  // in front of the head sentinel
    // An iterator made without a node names no position. Both calls answer end(), and the check
    // below shows that x was not stored.
    EXPECT_EQ(list.insert(Iterator(), L"x"), list.end());
    EXPECT_EQ(list.erase(Iterator()), list.end());
    ExpectElements(list, {L"a"});

    List other;
    other.pushBack(L"b");
    Iterator otherHead(other.begin().current->prev);
    // The answer is the end of the list that was called, not of the list the sentinel belongs to,
    // and both lists keep their elements.
    EXPECT_EQ(list.erase(other.end()), list.end());  // another list's sentinels
    EXPECT_EQ(list.erase(otherHead), list.end());
    EXPECT_EQ(list.insert(otherHead, L"x"), list.end());
    ExpectElements(list, {L"a"});
    ExpectElements(other, {L"b"});
}

TEST(WideStringList, PostIncrementAndDecrementStep) {
    List list;
    list.pushBack(L"a");
    list.pushBack(L"b");
    Iterator it = list.begin();
    // Post-increment hands back the old position, so a is read while the iterator already stands
    // on b.
    EXPECT_EQ(*it++, L"a");
    EXPECT_EQ(*it, L"b");
    EXPECT_EQ(it->size(), 1u);
    --it;
    EXPECT_EQ(*it, L"a");
}

}  // namespace
