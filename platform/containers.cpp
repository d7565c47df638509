#include "platform/containers.h"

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
