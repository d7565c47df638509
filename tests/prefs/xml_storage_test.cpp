/*
 * Tests the storage layer that lets XMLDictionary treat any Variant as a possible container:
 * StorageCount, StorageKey, StorageValue, StorageByKey and StoreValue. The helpers build a
 * three-entry Dictionary and a two-item Collection, and keysOf walks StorageCount and StorageKey
 * to turn a container's keys into text, so tests can compare key order directly. The tests check
 * that among the kinds tried only Dictionary, Collection and their subclasses report entries, and
 * that text keys match without regard to letter case while object keys match by identity. They
 * also check that StoreValue appends to a Collection and inserts or replaces in a Dictionary. Each
 * test builds fresh containers, because StoreValue changes the object a Variant refers to.
 */
#include "prefs/xml_dictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace XMLDictionary;

namespace {

// An object of a class the storage operations know nothing about.
class Unrelated : public Object
{
};

// Adds nothing to Dictionary, so the tests can show that the storage functions recognise a
// Dictionary through a subclass.
class SubDictionary : public Dictionary
{
};

// Adds nothing to Collection; a value of this class must still count, enumerate and take stored
// items as a Collection does.
class SubCollection : public Collection
{
};

// Inserts alpha, beta, gamma in that order, and the tests rely on it: StorageKey at indexes 0, 1
// and 2 gives alpha, beta and gamma, with an Integer, a String and a Boolean as their values.
std::shared_ptr<Dictionary> threeEntries()
{
    auto d = std::make_shared<Dictionary>();
    d->SetValue("alpha", Variant(int32_t(1)));
    d->SetValue("beta", Variant("two"));
    d->SetValue("gamma", Variant(true));
    return d;
}

// Gives a Collection whose StorageValue at index 0 is "first" and at index 1 is the Integer 2;
// neither item has a key.
std::shared_ptr<Collection> twoItems()
{
    auto c = std::make_shared<Collection>();
    for (const Variant& item : {Variant("first"), Variant(int32_t(2))})
        c->Add(item);
    return c;
}

// The keys of a container in StorageKey order, as text ("<nil>" for a nil key).
std::vector<std::string> keysOf(const Variant& container)
{
    // Stays empty for any value with a StorageCount of 0, so a non-container gives an empty list
    // rather than an error.
    std::vector<std::string> keys;
    for (int i = 0; i < StorageCount(container); ++i) {
        const Variant key = StorageKey(container, i);
        // Converts non-text keys to their text, so an Integer key 5 shows as "5" beside text keys
        // in the same list.
        keys.push_back(key.isNil() ? "<nil>" : key.toString().toStdString());
    }
    return keys;
}

// --- The module's view of a Dictionary.

TEST(XmlStorage, DictionaryEnumeratesInInsertionOrder)
{
    // Inserting zulu before alpha shows that enumeration follows insertion order, not alphabetical
    // order.
    auto d = std::make_shared<Dictionary>();
    d->SetValue("zulu", Variant(int32_t(1)));
    d->SetValue("alpha", Variant(int32_t(2)));
    d->SetValue("mike", Variant(int32_t(3)));
    EXPECT_EQ(keysOf(Variant(d)), (std::vector<std::string>{"zulu", "alpha", "mike"}));

    // Setting a key again, in any letter case, replaces the value in its old place and keeps
    // the first spelling.
    d->SetValue("ALPHA", Variant(int32_t(20)));
    // "ALPHA" matches the existing "alpha", so no fourth entry is made.
    EXPECT_EQ(d->Count(), 3);
    EXPECT_EQ(keysOf(Variant(d)), (std::vector<std::string>{"zulu", "alpha", "mike"}));
    // Index 1 is still alpha's slot, and it now holds 20: the value was replaced in place and the
    // entry did not move to the end.
    EXPECT_EQ(StorageValue(Variant(d), 1), Variant(int32_t(20)));
}

TEST(XmlStorage, DictionaryKeyEquality)
{
    // One object used as both the stored and the looked-up key, to show that object keys match
    // when they are the same object.
    auto shared = std::make_shared<Unrelated>();
    struct Case
    {
        const char* what;
        Variant stored, looked_up;
        bool same;
    };
    // Text keys compare ignoring letter case, including letters outside ASCII. An Integer and a
    // String with the same text are different keys, and two objects of one class are different
    // keys unless they are the same object.
    const Case cases[] = {
        {"same text", Variant("Key"), Variant("Key"), true},
        {"letter case ignored", Variant("sourceFolder"), Variant("SOURCEFOLDER"), true},
        {"non-ASCII letter case ignored", Variant("Ärger"), Variant("äRGER"), true},
        {"different text", Variant("Key"), Variant("Key "), false},
        {"Integer and String of the same text", Variant(int32_t(5)), Variant("5"), false},
        {"Integers", Variant(int32_t(5)), Variant(int32_t(5)), true},
        {"same object", Variant(shared), Variant(shared), true},
        {"different objects of one class", Variant(shared), Variant(std::make_shared<Unrelated>()),
         false},
    };
    for (const Case& c : cases) {
        auto d = std::make_shared<Dictionary>();
        d->SetValue(c.stored, Variant("value"));
        EXPECT_EQ(d->HasKey(c.looked_up), c.same) << c.what;
        // A missed key gives nil, which looks the same as a stored nil value; see
        // ByKeyFindsANilValueAsNil.
        EXPECT_EQ(StorageByKey(Variant(d), c.looked_up), c.same ? Variant("value") : Variant())
            << c.what;
        // Storing under the looked-up key either replaces the one entry (count stays 1) or adds a
        // second one. For example, Integer 5 then String "5" leaves 2 entries.
        d->SetValue(c.looked_up, Variant("other"));
        EXPECT_EQ(d->Count(), c.same ? 1 : 2) << c.what;
    }
}

// --- StorageCount, StorageKey, StorageValue.

TEST(XmlStorage, CountOfEveryKind)
{
    // Empty containers must report 0, the same as non-containers, so they are kept separate from
    // the filled ones.
    auto emptyDictionary = std::make_shared<Dictionary>();
    auto emptyCollection = std::make_shared<Collection>();
    // One item in a Collection subclass, so a count of 1 proves the subclass is counted as a
    // Collection.
    auto sub = std::make_shared<SubCollection>();
    sub->Add(Variant(int32_t(1)));
    struct Case
    {
        const char* what;
        Variant container;
        int count;
    };
    // Every scalar kind, and every object that is neither a Dictionary nor a Collection, reports 0
    // entries. Only the last three cases hold entries.
    const Case cases[] = {
        {"nil", Variant(), 0},
        {"Integer", Variant(int32_t(7)), 0},
        {"Double", Variant(2.5), 0},
        {"String", Variant("three"), 0},
        {"Boolean", Variant(true), 0},
        {"Color", Variant(Color{0xFF}), 0},
        {"Date", Variant(Date::fromSecondsSinceEpoch(86400)), 0},
        {"MemoryBlock", Variant(std::make_shared<MemoryBlock>(QByteArray("bytes"))), 0},
        {"FolderItem", Variant(std::make_shared<FolderItem>("/tmp")), 0},
        {"object of another class", Variant(std::make_shared<Unrelated>()), 0},
        {"empty Dictionary", Variant(emptyDictionary), 0},
        {"empty Collection", Variant(emptyCollection), 0},
        {"Dictionary", Variant(threeEntries()), 3},
        {"Collection", Variant(twoItems()), 2},
        {"Collection subclass", Variant(sub), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageCount(c.container), c.count) << c.what;
}

TEST(XmlStorage, DictionaryEntriesByIndex)
{
    // Index order equals insertion order, so index i pairs expectedKeys[i] with expectedValues[i].
    const Variant d(threeEntries());
    const Variant expectedKeys[] = {Variant("alpha"), Variant("beta"), Variant("gamma")};
    const Variant expectedValues[] = {Variant(int32_t(1)), Variant("two"), Variant(true)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(StorageKey(d, i), expectedKeys[i]) << i;
        EXPECT_EQ(StorageValue(d, i), expectedValues[i]) << i;
    }
}

TEST(XmlStorage, CollectionEntriesHaveNoKeys)
{
    // Collection values come back by position, starting from 0 for StorageValue.
    const Variant c(twoItems());
    EXPECT_EQ(StorageValue(c, 0), Variant("first"));
    EXPECT_EQ(StorageValue(c, 1), Variant(int32_t(2)));
    // A Collection has no keys, so StorageKey gives nil at every index.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(StorageKey(c, i).isNil()) << i;
}

TEST(XmlStorage, NonContainersHaveNeitherKeysNorValues)
{
    // Index 0 is past the end of each of these values: they must give nil for both key and value
    // rather than fail.
    const Variant others[] = {
        Variant(),
        Variant("text"),
        Variant(int32_t(3)),
        Variant(std::make_shared<MemoryBlock>(QByteArray("abc"))),
        Variant(std::make_shared<Unrelated>()),
    };
    for (const Variant& other : others) {
        EXPECT_TRUE(StorageKey(other, 0).isNil()) << VarType(other);
        EXPECT_TRUE(StorageValue(other, 0).isNil()) << VarType(other);
    }
}

TEST(XmlStorage, DictionarySubclassIsADictionary)
{
    // Stored under lowercase "k" so that the lookup by "K" below also checks case-insensitive
    // matching through a subclass.
    auto sub = std::make_shared<SubDictionary>();
    sub->SetValue("k", Variant(int32_t(9)));
    const Variant v(sub);
    EXPECT_EQ(StorageCount(v), 1);
    EXPECT_EQ(StorageKey(v, 0), Variant("k"));
    EXPECT_EQ(StorageValue(v, 0), Variant(int32_t(9)));
    EXPECT_EQ(StorageByKey(v, Variant("K")), Variant(int32_t(9)));
}

// --- StorageByKey.

TEST(XmlStorage, ByKey)
{
    struct Case
    {
        const char* what;
        Variant container, key, expected;
    };
    // A Collection is never searched by key, so even an Integer that would be a valid position
    // gives nil. A String whose text equals the key is not a container, and it gives nil as well.
    const Case cases[] = {
        {"present key", Variant(threeEntries()), Variant("beta"), Variant("two")},
        {"present key in another case", Variant(threeEntries()), Variant("GAMMA"), Variant(true)},
        {"missing key", Variant(threeEntries()), Variant("delta"), Variant()},
        {"nil key", Variant(threeEntries()), Variant(), Variant()},
        {"Collection, index-like key", Variant(twoItems()), Variant(int32_t(1)), Variant()},
        {"Collection, key 0", Variant(twoItems()), Variant(int32_t(0)), Variant()},
        {"String", Variant("beta"), Variant("beta"), Variant()},
        {"nil", Variant(), Variant("beta"), Variant()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageByKey(c.container, c.key), c.expected) << c.what;
}

TEST(XmlStorage, ByKeyFindsANilValueAsNil)
{
    // A nil value is still an entry: HasKey sees it, while StorageByKey cannot tell it from a
    // missing key.
    auto d = std::make_shared<Dictionary>();
    d->SetValue("empty", Variant());
    EXPECT_TRUE(d->HasKey(Variant("empty")));
    EXPECT_TRUE(StorageByKey(Variant(d), Variant("empty")).isNil());
}

// --- StoreValue.

TEST(XmlStorage, StoreIntoDictionary)
{
    // Each case stores one key and value into a fresh threeEntries Dictionary, then compares the
    // whole key order and one lookup.
    struct Case
    {
        const char* what;
        Variant key, value;
        std::vector<std::string> keys; // afterwards
        Variant lookup, expected;
    };
    // A nil key is dropped without a change, while a nil value is stored as a real entry. An
    // Integer key is added after the text keys and is found again by an Integer.
    const Case cases[] = {
        {"new key goes last",
         Variant("delta"),
         Variant(int32_t(4)),
         {"alpha", "beta", "gamma", "delta"},
         Variant("delta"),
         Variant(int32_t(4))},
        {"existing key keeps its place",
         Variant("BETA"),
         Variant("new"),
         {"alpha", "beta", "gamma"},
         Variant("beta"),
         Variant("new")},
        {"nil key changes nothing",
         Variant(),
         Variant("lost"),
         {"alpha", "beta", "gamma"},
         Variant("beta"),
         Variant("two")},
        {"nil value is stored",
         Variant("delta"),
         Variant(),
         {"alpha", "beta", "gamma", "delta"},
         Variant("delta"),
         Variant()},
        {"Integer key",
         Variant(int32_t(5)),
         Variant("five"),
         {"alpha", "beta", "gamma", "5"},
         Variant(int32_t(5)),
         Variant("five")},
    };
    for (const Case& c : cases) {
        // A fresh Dictionary for each case, because StoreValue changes the object even through a
        // const Variant.
        const Variant d(threeEntries());
        // The order of arguments is key, value, then the container to store into.
        StoreValue(c.key, c.value, d);
        EXPECT_EQ(keysOf(d), c.keys) << c.what;
        EXPECT_EQ(StorageByKey(d, c.lookup), c.expected) << c.what;
    }
}

TEST(XmlStorage, StoreIntoCollectionAppendsAndIgnoresTheKey)
{
    // Three stores with a nil key, a text key and an Integer key: all three are appended after the
    // two existing items.
    const Variant c(twoItems());
    StoreValue(Variant(), Variant("third"), c);
    StoreValue(Variant("ignored"), Variant("fourth"), c);
    StoreValue(Variant(int32_t(1)), Variant("fifth"), c); // not a position
    // ASSERT, not EXPECT, so that the loop below never reads past the end when the count is wrong.
    ASSERT_EQ(StorageCount(c), 5);
    const Variant expected[] = {Variant("first"), Variant(int32_t(2)), Variant("third"),
                                Variant("fourth"), Variant("fifth")};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StorageValue(c, i), expected[i]) << i;
        EXPECT_TRUE(StorageKey(c, i).isNil()) << i;
    }
}

TEST(XmlStorage, StoreIntoAnythingElseDoesNothing)
{
    // The block is kept outside the Variant so its bytes can be checked afterwards: a store must
    // not touch a MemoryBlock.
    auto block = std::make_shared<MemoryBlock>(QByteArray("abc"));
    const Variant targets[] = {Variant(), Variant("text"), Variant(int32_t(1)), Variant(block),
                               Variant(std::make_shared<Unrelated>())};
    for (const Variant& target : targets) {
        // Each target is a non-container, so the store must leave it with a count of 0.
        StoreValue(Variant("k"), Variant("v"), target);
        EXPECT_EQ(StorageCount(target), 0) << VarType(target);
    }
    EXPECT_EQ(block->bytes(), QByteArray("abc"));
}

// A container nested in another is stored by reference: changes made through the outer one's
// value reach the inner object itself.
TEST(XmlStorage, NestedContainersAreShared)
{
    // An empty inner Dictionary stored into outer; any entry that turns up in it later can only
    // have come through outer.
    auto inner = std::make_shared<Dictionary>();
    auto outer = std::make_shared<Dictionary>();
    StoreValue(Variant("inner"), Variant(inner), Variant(outer));
    // StorageByKey returns a Variant that refers to the inner object itself, so StoreValue through
    // it changes inner.
    StoreValue(Variant("k"), Variant(int32_t(1)), StorageByKey(Variant(outer), Variant("inner")));
    EXPECT_EQ(inner->Value(Variant("k")), Variant(int32_t(1)));
}

} // namespace
