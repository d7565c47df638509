/*
 * Implements the Variant containers: Dictionary keeps entries in insertion order with a parallel
 * vector of lookup texts, searched in order below kIndexFrom entries and through a hash index from
 * then on; Collection is a vector read from index 1. Both destructors hand their values to
 * NestedRelease, which turns the release of nested containers into a loop.
 */
#include "platform/containers.h"

// Takes the values of containers that are going away. A Dictionary or Collection whose last
// reference is taken here gives its own values to the same list before it goes, so a chain of
// nested containers is released link by link, at constant stack depth.
struct NestedRelease
{
    std::vector<ObjectRef> pending;

    void take(Variant& value)
    {
        if (value.type() != Variant::TypeObject)
            return;
        // The slot is cleared first, so when nothing else holds the object the local copy is its
        // only reference and use_count is 1; an object shared elsewhere is merely dropped here.
        ObjectRef object = value.toObject();
        value = Variant();
        if (object.use_count() == 1)
            pending.push_back(std::move(object));
    }

    void takeValuesOf(Dictionary& dictionary)
    {
        for (auto& [key, value] : dictionary.m_entries) {
            // Keys can be objects too, so they are taken as well as values.
            take(key);
            take(value);
        }
    }

    void takeValuesOf(Collection& collection)
    {
        for (Variant& item : collection.m_items)
            take(item);
    }

    void releaseAll()
    {
        while (!pending.empty()) {
            // The object leaves the list before its values are taken, since taking them may push
            // more; when it goes out of scope its slots are already nil, so its own destructor
            // finds nothing nested.
            const ObjectRef object = std::move(pending.back());
            pending.pop_back();
            if (auto* dictionary = dynamic_cast<Dictionary*>(object.get()))
                takeValuesOf(*dictionary);
            else if (auto* collection = dynamic_cast<Collection*>(object.get()))
                takeValuesOf(*collection);
        } // each object goes here, holding nothing nested any more
    }
};

Dictionary::~Dictionary()
{
    NestedRelease release;
    release.takeValuesOf(*this);
    release.releaseAll();
}

Collection::~Collection()
{
    NestedRelease release;
    release.takeValuesOf(*this);
    release.releaseAll();
}

Variant Dictionary::Key(int index) const
{
    if (index < 0 || size_t(index) >= m_entries.size())
        return {};
    return m_entries[size_t(index)].first;
}

bool Dictionary::HasKey(const Variant& key) const
{
    return find(key.type(), lookupText(key)) < m_entries.size();
}

Variant Dictionary::Value(const Variant& key) const
{
    const size_t found = find(key.type(), lookupText(key));
    return found < m_entries.size() ? m_entries[found].second : Variant();
}

void Dictionary::SetValue(const Variant& key, const Variant& value)
{
    const QString text = lookupText(key);
    // A key already present keeps its entry, its place and its first spelling; only the value
    // changes.
    const size_t found = find(key.type(), text);
    if (found < m_entries.size()) {
        m_entries[found].second = value;
        return;
    }
    m_entries.emplace_back(key, value);
    m_lookup.push_back(text);
    // On reaching kIndexFrom (8) entries, the index is built from all eight lookup texts at once;
    // from the ninth on, each new key is added alone.
    if (m_entries.size() == kIndexFrom) {
        for (size_t i = 0; i < m_entries.size(); ++i)
            m_index.insert({int(m_entries[i].first.type()), m_lookup[i]}, i);
    } else if (m_entries.size() > kIndexFrom) {
        m_index.insert({int(key.type()), text}, m_entries.size() - 1);
    }
}

size_t Dictionary::find(int kind, const QString& text) const
{
    // A missing key gives the default value, m_entries.size(), the same not-found answer as the
    // linear search below.
    if (m_entries.size() >= kIndexFrom)
        return m_index.value({kind, text}, m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (int(m_entries[i].first.type()) == kind && m_lookup[i] == text)
            return i;
    }
    return m_entries.size();
}

QString Dictionary::lookupText(const Variant& key)
{
    switch (key.type()) {
    case Variant::TypeString:
        // Case folding makes "Name" and "NAME" one key.
        return key.toString().toCaseFolded();
    case Variant::TypeObject:
        // Objects compare by address, so two containers with equal contents are still different
        // keys.
        return QString::number(quintptr(key.toObject().get()));
    case Variant::TypeDouble:
        // Seventeen significant digits keep distinct doubles distinct as text, so two near values
        // never share a key.
        return QString::number(key.toDouble(), 'g', 17);
    default:
        return key.toString();
    }
}

Variant Collection::Item(int index) const
{
    // Index 1 is m_items[0]; 0 and Count() + 1 both give nil.
    if (index < 1 || size_t(index) > m_items.size())
        return {};
    return m_items[size_t(index) - 1];
}
