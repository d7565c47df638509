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
        ObjectRef object = value.toObject();
        value = Variant();
        if (object.use_count() == 1)
            pending.push_back(std::move(object));
    }

    void takeValuesOf(Dictionary& dictionary)
    {
        for (auto& [key, value] : dictionary.m_entries) {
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
    return m_index.contains(lookupKey(key));
}

Variant Dictionary::Value(const Variant& key) const
{
    const auto found = m_index.constFind(lookupKey(key));
    return found == m_index.constEnd() ? Variant() : m_entries[found.value()].second;
}

void Dictionary::SetValue(const Variant& key, const Variant& value)
{
    const QString lookup = lookupKey(key);
    const auto found = m_index.constFind(lookup);
    if (found != m_index.constEnd()) {
        m_entries[found.value()].second = value;
        return;
    }
    m_index.insert(lookup, m_entries.size());
    m_entries.emplace_back(key, value);
}

QString Dictionary::lookupKey(const Variant& key)
{
    // The kind's code keeps keys of different kinds apart.
    const QString kind = QString::number(key.type()) + QLatin1Char(':');
    switch (key.type()) {
    case Variant::TypeString:
        return kind + key.toString().toCaseFolded();
    case Variant::TypeObject:
        return kind + QString::number(quintptr(key.toObject().get()));
    case Variant::TypeDouble:
        return kind + QString::number(key.toDouble(), 'g', 17);
    default:
        return kind + key.toString();
    }
}

Variant Collection::Item(int index) const
{
    if (index < 1 || size_t(index) > m_items.size())
        return {};
    return m_items[size_t(index) - 1];
}
