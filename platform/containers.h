#pragma once

#include "platform/variant.h"

#include <QByteArray>
#include <QHash>
#include <vector>

// A map from Variant keys to Variant values that enumerates its keys in the order they were
// first set. String keys are equal ignoring letter case; keys of different kinds never are;
// object keys are equal when they are the same object.
class Dictionary : public Object
{
public:
    Dictionary() = default;
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;
    // Releases nested containers one after another, not one inside another, so that no depth
    // of nesting can exhaust the stack.
    ~Dictionary() override;

    int Count() const { return int(m_entries.size()); }
    // The key at index (0-based, in insertion order); nil when index is out of range.
    Variant Key(int index) const;
    bool HasKey(const Variant& key) const;
    // The value under key; nil when there is none.
    Variant Value(const Variant& key) const;
    // Sets the value under key; a key already present keeps its place (and its first spelling).
    void SetValue(const Variant& key, const Variant& value);

private:
    friend struct NestedRelease;
    // Keys are compared by kind and by this text: case folded for Strings.
    static QString lookupText(const Variant& key);
    // The index of key's entry, or m_entries.size() when there is none.
    size_t find(int kind, const QString& text) const;

    std::vector<std::pair<Variant, Variant>> m_entries;
    std::vector<QString> m_lookup; // lookupText of each entry's key
    // Built only once a dictionary has kIndexFrom entries: a small one is searched in order,
    // and saves the hash table's memory (more than a kilobyte even for one entry).
    static constexpr size_t kIndexFrom = 8;
    QHash<std::pair<int, QString>, size_t> m_index;
};

// Values in order, counted from 1.
class Collection : public Object
{
public:
    Collection() = default;
    Collection(const Collection&) = default;
    Collection& operator=(const Collection&) = default;
    // As a Dictionary's: nested containers are released without recursion.
    ~Collection() override;

    int Count() const { return int(m_items.size()); }
    // The item at index (1-based); nil when index is out of range.
    Variant Item(int index) const;
    void Add(const Variant& value) { m_items.push_back(value); }

private:
    friend struct NestedRelease;
    std::vector<Variant> m_items;
};

// A block of bytes.
class MemoryBlock : public Object
{
public:
    MemoryBlock() = default;
    explicit MemoryBlock(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
