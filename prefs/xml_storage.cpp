/*
 * Lets the readers count, index, look up and fill a container that is either a Dictionary or a
 * Collection; any other Variant, nil included, counts as empty and takes nothing. Indexes are
 * zero-based for both kinds: a Collection numbers its items from one, so index 0 reads Item(1).
 */
#include "prefs/xml_dictionary.h"

namespace XMLDictionary {

int StorageCount(const Variant& container)
{
    if (const auto dictionary = container.objectAs<Dictionary>())
        return dictionary->Count();
    if (const auto collection = container.objectAs<Collection>())
        return collection->Count();
    return 0;
}

Variant StorageKey(const Variant& container, int index)
{
    if (const auto dictionary = container.objectAs<Dictionary>())
        return dictionary->Key(index);
    return {};
}

Variant StorageValue(const Variant& container, int index)
{
    if (const auto dictionary = container.objectAs<Dictionary>())
        return dictionary->Value(dictionary->Key(index));
    if (const auto collection = container.objectAs<Collection>())
        return collection->Item(index + 1);
    return {};
}

Variant StorageByKey(const Variant& container, const Variant& key)
{
    if (const auto dictionary = container.objectAs<Dictionary>())
        return dictionary->HasKey(key) ? dictionary->Value(key) : Variant();
    return {};
}

void StoreValue(const Variant& key, const Variant& value, const Variant& container)
{
    if (const auto dictionary = container.objectAs<Dictionary>()) {
        // A Dictionary takes no entry without a key, so a value with no key before it is dropped;
        // a Collection ignores the key.
        if (!key.isNil())
            dictionary->SetValue(key, value);
    } else if (const auto collection = container.objectAs<Collection>()) {
        collection->Add(value);
    }
}

} // namespace XMLDictionary
