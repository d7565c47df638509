/*
 * Tests the writer of XMLDictionary. ExportXML builds a pugixml document, ExportXMLString and
 * ExportXMLUtf8 give its text with a DOCTYPE line, and SaveXML writes that text to a file, in
 * either the xmldict dialect or the plist dialect. Expected documents are assembled from the
 * header constants and lines(), which puts each line after its own line end, so an entries list
 * reads as the lines between the root tags. The tests cover the element chosen for each kind and
 * class of value, how shared and cyclic containers are cut, the depth limit shared with the
 * reader, and characters XML cannot carry. They also cover how SaveXML replaces files, links and
 * special files. The last group checks the text forms that XMLTextForms gives reals, colors and
 * Base64 data.
 */
#include "prefs/xml_dictionary.h"

#include "prefs/xml_text_forms.h"
#include "tests/support/test_support.h"

#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace XMLDictionary;
using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// First line of every exported text; serializedModel inserts the DOCTYPE right after this line.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
// DOCTYPE of the xmldict dialect, written on the second line of every xmldict text export.
const std::string kXmldictDoctype =
    R"(<!DOCTYPE xmldict PUBLIC "-//Orrendel//DTD XMLDICT 1.1//EN" )"
    R"("http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd">)";
// DOCTYPE of the plist dialect, written on the second line whenever asPlist is true.
const std::string kPlistDoctype =
    R"(<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" )"
    R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd">)";

// Document lines, each one preceded by its line end.
std::string lines(const std::vector<std::string>& each)
{
    // An empty list gives an empty string, so xmldictDocument("") yields the open and close root
    // tags on adjacent lines, as EmptyDictionary expects.
    std::string text;
    for (const std::string& line : each)
        text += "\n" + line;
    return text;
}

// A whole document around entries (as made by lines()).
std::string xmldictDocument(const std::string& entries)
{
    // The xmldict root holds the entries directly, one tab deep.
    return kDeclaration + "\n" + kXmldictDoctype + "\n<xmldict version=\"1.1\">" + entries +
           "\n</xmldict>\n";
}

std::string plistDocument(const std::string& entries)
{
    // The plist root wraps the entries in a dict element, but the entries are still written with
    // one tab, the same as in xmldict.
    return kDeclaration + "\n" + kPlistDoctype + "\n<plist version=\"1.0\">\n<dict>" + entries +
           "\n</dict>\n</plist>\n";
}

std::string document(bool asPlist, const std::string& entries)
{
    return asPlist ? plistDocument(entries) : xmldictDocument(entries);
}

std::string exported(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    // Shorthand that turns ExportXMLString's QString into std::string, so EXPECT_EQ can compare it
    // with the expected document.
    return ExportXMLString(dictionary, asPlist).toStdString();
}

const char* dialect(bool asPlist)
{
    return asPlist ? "plist" : "xmldict";
}

// Bytes 0, 1, …, count-1 in order, so the Base64 expected in the tests depends only on the count.
QByteArray firstBytes(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(i));
    return bytes;
}

// An object of a class the format has no element for.
class Unrelated : public Object
{
};

// Derives from Dictionary with nothing added; the writer must still choose the dict element for
// it.
class SubDictionary : public Dictionary
{
};

// Derives from Collection with nothing added; the writer must still write it as an array.
class SubCollection : public Collection
{
};

// Takes MemoryBlock's constructors so it can be built from bytes like its base class.
class SubMemoryBlock : public MemoryBlock
{
public:
    using MemoryBlock::MemoryBlock;
};

// Takes FolderItem's constructors so it can be built from a path like its base class.
class SubFolderItem : public FolderItem
{
public:
    using FolderItem::FolderItem;
};

// Both a block of bytes and a list; the MemoryBlock test comes first.
class BlockAndCollection : public MemoryBlock, public Collection
{
public:
    using MemoryBlock::MemoryBlock;
};

// --- Whole documents.

TEST(XmlWriter, SmallDocumentLayout)
{
    // A nested Dictionary gives the expected text one more tab of indentation for its entries and
    // its own closing tag.
    auto window = std::make_shared<Dictionary>();
    window->SetValue("left", Variant(int32_t(40)));
    auto d = std::make_shared<Dictionary>();
    d->SetValue("name", Variant("Marrowind"));
    d->SetValue("window", Variant(window));

    EXPECT_EQ(exported(d, false), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<!DOCTYPE xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\" "
                                  "\"http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd\">\n"
                                  "<xmldict version=\"1.1\">\n"
                                  "\t<key>name</key>\n"
                                  "\t<string>Marrowind</string>\n"
                                  "\t<key>window</key>\n"
                                  "\t<dict>\n"
                                  "\t\t<key>left</key>\n"
                                  "\t\t<integer>40</integer>\n"
                                  "\t</dict>\n"
                                  "</xmldict>\n");
    EXPECT_EQ(exported(d, true), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                 "<plist version=\"1.0\">\n"
                                 "<dict>\n"
                                 "\t<key>name</key>\n"
                                 "\t<string>Marrowind</string>\n"
                                 "\t<key>window</key>\n"
                                 "\t<dict>\n"
                                 "\t\t<key>left</key>\n"
                                 "\t\t<integer>40</integer>\n"
                                 "\t</dict>\n"
                                 "</dict>\n"
                                 "</plist>\n");
}

// An empty Dictionary still writes the full header and root, with the close tag on the line after
// the open tag.
TEST(XmlWriter, EmptyDictionary)
{
    const auto d = std::make_shared<Dictionary>();
    EXPECT_EQ(exported(d, false),
              kDeclaration + "\n" + kXmldictDoctype + "\n<xmldict version=\"1.1\">\n</xmldict>\n");
    EXPECT_EQ(exported(d, true), kDeclaration + "\n" + kPlistDoctype +
                                     "\n<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n");
}

// One entry per kind of value, with the lines of its value element in each dialect.
TEST(XmlWriter, EveryKindOfValue)
{
    // The list mixes a string, an integer, a nested Dictionary, a MemoryBlock and a nil, so one
    // array shows each of them indented two tabs deep.
    auto nested = std::make_shared<Dictionary>();
    nested->SetValue("deep", Variant(true));
    auto list = std::make_shared<Collection>();
    list->Add(Variant("a.txt"));
    list->Add(Variant(int32_t(3)));
    list->Add(Variant(nested));
    list->Add(Variant(std::make_shared<MemoryBlock>(QByteArray("abc"))));
    list->Add(Variant());
    // 2024-05-01 12:00 at UTC+2.
    const Date saved(QDateTime(QDate(2024, 5, 1), QTime(12, 0, 0), QTimeZone(7200)));

    struct Entry
    {
        std::string key;
        Variant value;
        std::vector<std::string> xmldict, plist;
    };
    // The plist dialect has no element for nil, Color, FolderItem or other objects, and writes
    // false for each. Reals drop the zero before the point, and dates are converted to UTC with a
    // Z. The 34 bytes of blob give 48 Base64 characters, split into a first line of 45 and a
    // second line of 3.
    const std::vector<Entry> entries = {
        {"nothing", Variant(), {"\t<null/>"}, {"\t<false/>"}},
        {"count", Variant(int32_t(42)), {"\t<integer>42</integer>"}, {"\t<integer>42</integer>"}},
        {"offset", Variant(int32_t(-7)), {"\t<integer>-7</integer>"}, {"\t<integer>-7</integer>"}},
        {"lowest",
         Variant(std::numeric_limits<int32_t>::min()),
         {"\t<integer>-2147483648</integer>"},
         {"\t<integer>-2147483648</integer>"}},
        {"ratio", Variant(-0.25), {"\t<real>-.25</real>"}, {"\t<real>-.25</real>"}},
        {"saved",
         Variant(saved),
         {"\t<date>2024-05-01T10:00:00Z</date>"},
         {"\t<date>2024-05-01T10:00:00Z</date>"}},
        {"title",
         Variant(" Fish & Chips <b> "),
         {"\t<string> Fish &amp; Chips &lt;b&gt; </string>"},
         {"\t<string> Fish &amp; Chips &lt;b&gt; </string>"}},
        {"empty", Variant(""), {"\t<string></string>"}, {"\t<string></string>"}},
        {"on", Variant(true), {"\t<true/>"}, {"\t<true/>"}},
        {"off", Variant(false), {"\t<false/>"}, {"\t<false/>"}},
        {"tint",
         Variant(Color::fromRgb(0x0A, 0xBC, 0xDE)),
         {"\t<color>#ABCDE</color>"},
         {"\t<false/>"}},
        {"blob",
         Variant(std::make_shared<MemoryBlock>(firstBytes(34))),
         {"\t<data>", "\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gI", "\tQ==", "\t</data>"},
         {"\t<data>", "\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gI", "\tQ==", "\t</data>"}},
        {"recent",
         Variant(list),
         {"\t<array>", "\t\t<string>a.txt</string>", "\t\t<integer>3</integer>", "\t\t<dict>",
          "\t\t\t<key>deep</key>", "\t\t\t<true/>", "\t\t</dict>", "\t\t<data>", "\t\tYWJj",
          "\t\t</data>", "\t\t<null/>", "\t</array>"},
         {"\t<array>", "\t\t<string>a.txt</string>", "\t\t<integer>3</integer>", "\t\t<dict>",
          "\t\t\t<key>deep</key>", "\t\t\t<true/>", "\t\t</dict>", "\t\t<data>", "\t\tYWJj",
          "\t\t</data>", "\t\t<false/>", "\t</array>"}},
        // The save information is the absolute path: 65 bytes, 88 Base64 characters.
        {"settings",
         Variant(std::make_shared<FolderItem>(
             "/Users/someone/Library/Application Support/Marrowind/settings.xml")),
         {"\t<file>", "\tL1VzZXJzL3NvbWVvbmUvTGlicmFyeS9BcHBsaWNhdGlvb",
          "\tiBTdXBwb3J0L01hcnJvd2luZC9zZXR0aW5ncy54bWw=", "\t</file>"},
         {"\t<false/>"}},
        {"other", Variant(std::make_shared<Unrelated>()), {"\t<null/>"}, {"\t<false/>"}},
    };

    // Entries go in the table's order, since insertion order is the order of the exported keys.
    auto d = std::make_shared<Dictionary>();
    std::vector<std::string> xmldictLines, plistLines;
    for (const Entry& e : entries) {
        // The key text is taken from the table, so the key lines built below match the keys set
        // here.
        d->SetValue(QString::fromStdString(e.key), e.value);
        xmldictLines.push_back("\t<key>" + e.key + "</key>");
        xmldictLines.insert(xmldictLines.end(), e.xmldict.begin(), e.xmldict.end());
        plistLines.push_back("\t<key>" + e.key + "</key>");
        plistLines.insert(plistLines.end(), e.plist.begin(), e.plist.end());
    }
    EXPECT_EQ(exported(d, false), xmldictDocument(lines(xmldictLines)));
    EXPECT_EQ(exported(d, true), plistDocument(lines(plistLines)));
}

TEST(XmlWriter, KeysOfEveryKindAreWrittenByTheirText)
{
    auto d = std::make_shared<Dictionary>();
    // Integer 5 and String "5" are different keys in the Dictionary, yet both are written as
    // <key>5</key>: the document cannot tell them apart.
    d->SetValue(Variant(int32_t(5)), Variant("Integer five"));
    d->SetValue(Variant("5"), Variant("String five")); // a different key
    d->SetValue(Variant(int32_t(-3)), Variant(int32_t(0)));
    d->SetValue(Variant("a<b & c"), Variant(true));
    // A Date key is written in the same UTC text form as a date value.
    d->SetValue(Variant(Date::fromSecondsSinceEpoch(0)), Variant(false));
    for (const bool asPlist : {false, true}) {
        EXPECT_EQ(exported(d, asPlist),
                  document(asPlist, lines({"\t<key>5</key>", "\t<string>Integer five</string>",
                                           "\t<key>5</key>", "\t<string>String five</string>",
                                           "\t<key>-3</key>", "\t<integer>0</integer>",
                                           "\t<key>a&lt;b &amp; c</key>", "\t<true/>",
                                           "\t<key>1970-01-01T00:00:00Z</key>", "\t<false/>"})))
            << dialect(asPlist);
    }
}

TEST(XmlWriter, ElementsFollowTheClassOfAnObject)
{
    auto subDictionary = std::make_shared<SubDictionary>();
    subDictionary->SetValue("k", Variant(int32_t(1)));
    auto subCollection = std::make_shared<SubCollection>();
    subCollection->Add(Variant(int32_t(1)));
    // Holds bytes "abc" and one item, so the written element shows which of the two checks the
    // writer makes first.
    auto both = std::make_shared<BlockAndCollection>(QByteArray("abc"));
    both->Add(Variant(int32_t(1)));
    struct Case
    {
        const char* what;
        Variant value;
        std::vector<std::string> xmldict, plist;
    };
    // Each subclass is written with its base class's element. The object that is both kinds is
    // passed as a Collection pointer and is still written as data. The two-byte path "/a" gives
    // four Base64 characters with padding.
    const Case cases[] = {
        {"Dictionary subclass",
         Variant(subDictionary),
         {"\t<dict>", "\t\t<key>k</key>", "\t\t<integer>1</integer>", "\t</dict>"},
         {"\t<dict>", "\t\t<key>k</key>", "\t\t<integer>1</integer>", "\t</dict>"}},
        {"Collection subclass",
         Variant(subCollection),
         {"\t<array>", "\t\t<integer>1</integer>", "\t</array>"},
         {"\t<array>", "\t\t<integer>1</integer>", "\t</array>"}},
        {"MemoryBlock subclass",
         Variant(std::make_shared<SubMemoryBlock>(QByteArray("abc"))),
         {"\t<data>", "\tYWJj", "\t</data>"},
         {"\t<data>", "\tYWJj", "\t</data>"}},
        {"FolderItem subclass",
         Variant(std::make_shared<SubFolderItem>("/a")),
         {"\t<file>", "\tL2E=", "\t</file>"},
         {"\t<false/>"}},
        {"MemoryBlock that is also a Collection",
         Variant(std::static_pointer_cast<Collection>(both)),
         {"\t<data>", "\tYWJj", "\t</data>"},
         {"\t<data>", "\tYWJj", "\t</data>"}},
    };
    for (const Case& c : cases) {
        auto d = std::make_shared<Dictionary>();
        d->SetValue("v", c.value);
        for (const bool asPlist : {false, true}) {
            std::vector<std::string> expected = {"\t<key>v</key>"};
            const auto& value = asPlist ? c.plist : c.xmldict;
            expected.insert(expected.end(), value.begin(), value.end());
            EXPECT_EQ(exported(d, asPlist), document(asPlist, lines(expected)))
                << c.what << ", " << dialect(asPlist);
        }
    }
}

// An empty block has no Base64 lines; its element still spans two lines.
TEST(XmlWriter, EmptyMemoryBlock)
{
    // Zero bytes give no Base64 line between the open and close tags of the data element.
    auto d = std::make_shared<Dictionary>();
    d->SetValue("none", Variant(std::make_shared<MemoryBlock>()));
    EXPECT_EQ(exported(d, false),
              xmldictDocument(lines({"\t<key>none</key>", "\t<data>", "\t</data>"})));
}

// --- Shared and cyclic containers.

TEST(XmlWriter, SharedContainersAreWrittenInFullOnlyTheFirstTime)
{
    struct Case
    {
        const char* what;
        std::function<std::shared_ptr<Dictionary>()> build;
        std::vector<std::string> entries;
    };
    // The second time a container is met it is written as an empty element of its own kind,
    // whether the first meeting was at the top or deeper down. Equal but distinct Dictionaries are
    // each written in full, since the writer goes by identity. MemoryBlocks are not cut at all.
    const Case cases[] = {
        {"Dictionary twice",
         [] {
             auto inner = std::make_shared<Dictionary>();
             inner->SetValue("v", Variant(int32_t(1)));
             auto d = std::make_shared<Dictionary>();
             d->SetValue("first", Variant(inner));
             d->SetValue("second", Variant(inner));
             return d;
         },
         {"\t<key>first</key>", "\t<dict>", "\t\t<key>v</key>", "\t\t<integer>1</integer>",
          "\t</dict>", "\t<key>second</key>", "\t<dict>", "\t</dict>"}},
        {"Collection twice",
         [] {
             auto list = std::make_shared<Collection>();
             list->Add(Variant("x"));
             auto d = std::make_shared<Dictionary>();
             d->SetValue("first", Variant(list));
             d->SetValue("second", Variant(list));
             return d;
         },
         {"\t<key>first</key>", "\t<array>", "\t\t<string>x</string>", "\t</array>",
          "\t<key>second</key>", "\t<array>", "\t</array>"}},
        {"first met deeper down",
         [] {
             auto inner = std::make_shared<Dictionary>();
             inner->SetValue("v", Variant(int32_t(1)));
             auto list = std::make_shared<Collection>();
             list->Add(Variant(inner));
             auto d = std::make_shared<Dictionary>();
             d->SetValue("list", Variant(list));
             d->SetValue("again", Variant(inner));
             return d;
         },
         {"\t<key>list</key>", "\t<array>", "\t\t<dict>", "\t\t\t<key>v</key>",
          "\t\t\t<integer>1</integer>", "\t\t</dict>", "\t</array>", "\t<key>again</key>",
          "\t<dict>", "\t</dict>"}},
        {"one Collection inside two Dictionaries",
         [] {
             auto list = std::make_shared<Collection>();
             list->Add(Variant(int32_t(7)));
             auto a = std::make_shared<Dictionary>();
             a->SetValue("list", Variant(list));
             auto b = std::make_shared<Dictionary>();
             b->SetValue("list", Variant(list));
             auto d = std::make_shared<Dictionary>();
             d->SetValue("a", Variant(a));
             d->SetValue("b", Variant(b));
             return d;
         },
         {"\t<key>a</key>", "\t<dict>", "\t\t<key>list</key>", "\t\t<array>",
          "\t\t\t<integer>7</integer>", "\t\t</array>", "\t</dict>", "\t<key>b</key>", "\t<dict>",
          "\t\t<key>list</key>", "\t\t<array>", "\t\t</array>", "\t</dict>"}},
        {"equal but distinct Dictionaries",
         [] {
             auto d = std::make_shared<Dictionary>();
             for (const char* key : {"a", "b"}) {
                 auto inner = std::make_shared<Dictionary>();
                 inner->SetValue("v", Variant(int32_t(1)));
                 d->SetValue(key, Variant(inner));
             }
             return d;
         },
         {"\t<key>a</key>", "\t<dict>", "\t\t<key>v</key>", "\t\t<integer>1</integer>", "\t</dict>",
          "\t<key>b</key>", "\t<dict>", "\t\t<key>v</key>", "\t\t<integer>1</integer>",
          "\t</dict>"}},
        {"one MemoryBlock twice",
         [] {
             auto block = std::make_shared<MemoryBlock>(QByteArray("abc"));
             auto d = std::make_shared<Dictionary>();
             d->SetValue("a", Variant(block));
             d->SetValue("b", Variant(block));
             return d;
         },
         {"\t<key>a</key>", "\t<data>", "\tYWJj", "\t</data>", "\t<key>b</key>", "\t<data>",
          "\tYWJj", "\t</data>"}},
    };
    // Each case builds its own Dictionary, so the shared objects of one case cannot affect
    // another.
    for (const Case& c : cases) {
        const auto d = c.build();
        EXPECT_EQ(exported(d, false), xmldictDocument(lines(c.entries))) << c.what;
        // Nothing is remembered from one export to the next.
        EXPECT_EQ(exported(d, false), xmldictDocument(lines(c.entries))) << c.what << ", again";
    }
}

TEST(XmlWriter, CyclesAreCut)
{
    {
        // The Dictionary holds itself; the inner reference is written as an empty dict, the same
        // as a shared container met a second time.
        auto d = std::make_shared<Dictionary>();
        d->SetValue("name", Variant("x"));
        d->SetValue("self", Variant(d));
        const std::string entries = lines({"\t<key>name</key>", "\t<string>x</string>",
                                           "\t<key>self</key>", "\t<dict>", "\t</dict>"});
        EXPECT_EQ(exported(d, false), xmldictDocument(entries));
        EXPECT_EQ(exported(d, true), plistDocument(entries));
        d->SetValue("self", Variant()); // break the cycle so the objects are released
    }
    {
        auto d = std::make_shared<Dictionary>();
        // The child refers back to its parent, so the parent appears again inside the child and is
        // cut there.
        auto child = std::make_shared<Dictionary>();
        child->SetValue("name", Variant("c"));
        child->SetValue("parent", Variant(d));
        d->SetValue("child", Variant(child));
        EXPECT_EQ(exported(d, false),
                  xmldictDocument(lines({"\t<key>child</key>", "\t<dict>", "\t\t<key>name</key>",
                                         "\t\t<string>c</string>", "\t\t<key>parent</key>",
                                         "\t\t<dict>", "\t\t</dict>", "\t</dict>"})));
        child->SetValue("parent", Variant());
    }
    {
        // A Collection that holds itself through a Dictionary.
        auto list = std::make_shared<Collection>();
        // The list reaches itself through inner; the inner reference is written as an empty array
        // two levels down.
        auto inner = std::make_shared<Dictionary>();
        inner->SetValue("list", Variant(list));
        list->Add(Variant(int32_t(1)));
        list->Add(Variant(inner));
        auto d = std::make_shared<Dictionary>();
        d->SetValue("list", Variant(list));
        EXPECT_EQ(
            exported(d, false),
            xmldictDocument(lines({"\t<key>list</key>", "\t<array>", "\t\t<integer>1</integer>",
                                   "\t\t<dict>", "\t\t\t<key>list</key>", "\t\t\t<array>",
                                   "\t\t\t</array>", "\t\t</dict>", "\t</array>"})));
        inner->SetValue("list", Variant());
    }
}

// --- The document and its building blocks.

TEST(XmlWriter, ExportXMLDocumentHasNoDoctype)
{
    // ExportXML's document has no DOCTYPE node in either dialect; only the text exports add that
    // line.
    auto d = std::make_shared<Dictionary>();
    d->SetValue("k", Variant(int32_t(1)));
    for (const bool asPlist : {false, true}) {
        const auto doc = ExportXML(d, asPlist);
        ASSERT_NE(doc, nullptr);
        for (pugi::xml_node child : doc->children())
            EXPECT_NE(child.type(), pugi::node_doctype) << dialect(asPlist);
        const pugi::xml_node root = doc->document_element();
        EXPECT_STREQ(root.name(), asPlist ? "plist" : "xmldict");
        EXPECT_STREQ(root.attribute("version").value(), asPlist ? "1.0" : "1.1");
        // In the plist dialect the entries are children of the dict element inside the root; in
        // xmldict they are children of the root itself.
        const pugi::xml_node entries = asPlist ? root.child("dict") : root;
        EXPECT_STREQ(entries.child_value("key"), "k") << dialect(asPlist);
        EXPECT_STREQ(entries.child_value("integer"), "1") << dialect(asPlist);
        // The final line end follows the root.
        EXPECT_EQ(doc->last_child().type(), pugi::node_pcdata) << dialect(asPlist);
        EXPECT_STREQ(doc->last_child().value(), "\n") << dialect(asPlist);
    }
}

// format_raw adds no whitespace of its own, so the text shows only what IndentNode put in.
std::string raw(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

TEST(XmlWriter, IndentNode)
{
    struct Case
    {
        int depth;
        bool closing;
        std::string expected;
    };
    // IndentNode puts a line end and depth tabs before e; with closing it also puts them before
    // e's end tag. A depth of -1 gives no tabs, the same as 0. Nodes a, x and z show that nothing
    // else is touched.
    const Case cases[] = {
        {0, false, "<r><a/>\n<e><x/></e><z/></r>"},
        {2, false, "<r><a/>\n\t\t<e><x/></e><z/></r>"},
        {-1, false, "<r><a/>\n<e><x/></e><z/></r>"},
        {0, true, "<r><a/>\n<e><x/>\n</e><z/></r>"},
        {3, true, "<r><a/>\n\t\t\t<e><x/>\n\t\t\t</e><z/></r>"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node r = doc.append_child("r");
        r.append_child("a");
        pugi::xml_node e = r.append_child("e");
        e.append_child("x");
        r.append_child("z");
        IndentNode(e, c.depth, c.closing);
        EXPECT_EQ(raw(r), c.expected) << c.depth << " " << c.closing;
    }
    // An element without content gets an end tag on a line of its own.
    pugi::xml_document doc;
    // A dict with no children gets its end tag on its own line, so the empty containers in the
    // tests above print as open and close tags on two lines.
    pugi::xml_node empty = doc.append_child("r").append_child("dict");
    IndentNode(empty, 1, true);
    EXPECT_EQ(raw(doc.document_element()), "<r>\n\t<dict>\n\t</dict></r>");
}

TEST(XmlWriter, ParseStorageWalksEitherContainer)
{
    auto list = std::make_shared<Collection>();
    list->Add(Variant(int32_t(1)));
    list->Add(Variant());
    auto d = std::make_shared<Dictionary>();
    d->SetValue("k", Variant("v"));
    struct Case
    {
        const char* what;
        Variant value;
        bool asPlist;
        std::string expected;
    };
    // ParseStorage puts each entry on a new line one tab deep, but puts no line end before the
    // node's own end tag. A nil item is null in xmldict and false in plist. Non-containers add
    // nothing, leaving <node/>.
    const Case cases[] = {
        {"Collection", Variant(list), false, "<node>\n\t<integer>1</integer>\n\t<null/></node>"},
        {"Collection as plist", Variant(list), true,
         "<node>\n\t<integer>1</integer>\n\t<false/></node>"},
        {"Dictionary", Variant(d), false, "<node>\n\t<key>k</key>\n\t<string>v</string></node>"},
        {"String", Variant("text"), false, "<node/>"},
        {"nil", Variant(), false, "<node/>"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        pugi::xml_node node = doc.append_child("node");
        ParseStorage(c.value, node, c.asPlist);
        EXPECT_EQ(raw(node), c.expected) << c.what;
    }
}

// --- What the writer writes, the reader reads.

// A dictionary whose document stands levels deep, counting the element that holds the
// top-level entries as level 1, as the reader counts: containers (dicts or arrays) nested in
// each other, the innermost holding one true.
std::shared_ptr<Dictionary> nested(int levels, bool arrays)
{
    // The loop wraps the true levels-2 times, because the root and the top-level Dictionary take
    // the first two levels. For example, 512 levels give 510 containers.
    auto top = std::make_shared<Dictionary>();
    Variant inner(true);
    for (int level = levels; level > 2; --level) {
        if (arrays) {
            auto list = std::make_shared<Collection>();
            list->Add(inner);
            inner = Variant(list);
        } else {
            auto dict = std::make_shared<Dictionary>();
            dict->SetValue("k", inner);
            inner = Variant(dict);
        }
    }
    // The top Dictionary always holds the chain under "k", which is where the reading loop below
    // starts.
    top->SetValue("k", inner);
    return top;
}

TEST(XmlWriter, ContentIsAsDeepAsTheReaderTakesOrNotWrittenAtAll)
{
    struct Case
    {
        int levels;
        bool arrays;
        bool written;
    };
    // clang-format off
    const Case cases[] = {
        {511, false, true}, {512, false, true}, {513, false, false},
        {511, true, true},  {512, true, true},  {513, true, false},
        {40000, false, false}, // deeper than any stack would allow a recursive walk
    };
    // clang-format on
    TempDir dir;
    const fs::path target = dir / "settings.xml";
    for (const Case& c : cases) {
        for (const bool asPlist : {false, true}) {
            SCOPED_TRACE(std::to_string(c.levels) +
                         (c.arrays ? " levels of arrays, " : " levels, ") + dialect(asPlist));
            const auto d = nested(c.levels, c.arrays);
            // Old content is written before each case, so a failed save is seen to leave the file
            // untouched.
            writeFile(target, "old settings");
            // The same depth decides all three exports: ExportXML gives null, SaveXML gives false,
            // and ExportXMLString gives empty text.
            EXPECT_EQ(ExportXML(d, asPlist) != nullptr, c.written);
            EXPECT_EQ(SaveXML(d, FolderItem(target), asPlist), c.written);
            const QString text = ExportXMLString(d, asPlist);
            if (!c.written) {
                EXPECT_TRUE(text.isEmpty());
                EXPECT_EQ(readFile(target), "old settings");
                continue;
            }
            auto back = std::make_shared<Dictionary>();
            EXPECT_TRUE(LoadXML(back, FolderItem(target)));
            // The saved file equals ExportXMLString's text, so SaveXML writes the same document.
            EXPECT_EQ(readFile(target), text.toStdString());
            int containers = 0;
            Variant v = back->Value("k");
            // Descends while the value is an object. Each Dictionary is followed through "k"; each
            // list holds one item, reached as Item(1).
            while (v.objectAs<Object>()) {
                ++containers;
                if (const auto dict = v.objectAs<Dictionary>())
                    v = dict->Value("k");
                else
                    v = v.objectAs<Collection>()->Item(1);
            }
            // The container count read back must equal the count nested() built, with the true at
            // the bottom.
            EXPECT_EQ(containers, c.levels - 2);
            EXPECT_EQ(v, Variant(true));
        }
    }
}

TEST(XmlWriter, DatesThatWouldNotReadBackAreWrittenAsNil)
{
    // Builds a UTC Date from its parts, with milliseconds, so each case can state its time
    // exactly.
    const auto utc = [](int year, int month, int day, int hour, int minute, int second, int ms) {
        return Date(QDateTime(QDate(year, month, day), QTime(hour, minute, second, ms), Qt::UTC));
    };
    struct Case
    {
        const char* what;
        Date date;
        const char* line; // in the xmldict dialect; a plist has false for null
        std::optional<Date> readBack;
    };
    // Only years 1 to 9999, after conversion to UTC, are written as dates; anything else becomes
    // null, and false in plist. For example, 23:00 at UTC−5 on the last day of year 9999 is 04:00
    // UTC in year 10000. Milliseconds are dropped, so the read-back date has none.
    const Case cases[] = {
        {"first second of year 1", utc(1, 1, 1, 0, 0, 0, 0), "<date>0001-01-01T00:00:00Z</date>",
         utc(1, 1, 1, 0, 0, 0, 0)},
        {"last second of year 9999", utc(9999, 12, 31, 23, 59, 59, 0),
         "<date>9999-12-31T23:59:59Z</date>", utc(9999, 12, 31, 23, 59, 59, 0)},
        {"a fraction of a second, dropped when the date is made", utc(2024, 5, 1, 10, 0, 0, 999),
         "<date>2024-05-01T10:00:00Z</date>", utc(2024, 5, 1, 10, 0, 0, 0)},
        {"before year 1", utc(0, 12, 31, 23, 59, 59, 0), "<null/>", std::nullopt},
        {"year 10000", utc(10000, 1, 1, 0, 0, 0, 0), "<null/>", std::nullopt},
        {"an offset that moves it past year 9999",
         Date(QDateTime(QDate(9999, 12, 31), QTime(23, 0, 0), QTimeZone(-5 * 3600))), "<null/>",
         std::nullopt},
        {"an invalid date", Date(QDateTime()), "<null/>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<Dictionary>();
        d->SetValue("when", Variant(c.date));
        for (const bool asPlist : {false, true}) {
            // The plist dialect has no null, so the cases that cannot be read back expect false
            // there.
            const std::string line = !asPlist || c.readBack ? c.line : "<false/>";
            EXPECT_EQ(exported(d, asPlist),
                      document(asPlist, lines({"\t<key>when</key>", "\t" + line})));
            auto back = std::make_shared<Dictionary>();
            // Reads the exported text itself back, without a file, to check that each date that is
            // written can be read again.
            ASSERT_TRUE(LoadXML(back, ExportXMLString(d, asPlist)));
            if (c.readBack)
                EXPECT_EQ(back->Value("when"), Variant(*c.readBack));
            else
                EXPECT_EQ(back->Value("when"), asPlist ? Variant(false) : Variant());
        }
    }
}

TEST(XmlWriter, CharactersXmlCannotCarryAreReplacedNeverCut)
{
    // Control characters travel as references, as XML 1.1 writes them; NUL, U+FFFE, U+FFFF
    // and unpaired surrogates cannot travel at all and become U+FFFD, in strings and keys.
    QString controls;
    // Codes 1 to 31, including tab, line feed and carriage return, all of which must come back
    // unchanged.
    for (char16_t c = 1; c < 32; ++c)
        controls += QChar(c);
    const QChar fffd = QChar::ReplacementCharacter;
    struct Case
    {
        const char* what;
        QString text;
        QString readBack;
    };
    // NUL, U+FFFE, U+FFFF and an unpaired surrogate each become one U+FFFD, while a valid
    // surrogate pair passes through whole.
    const Case cases[] = {
        {"control characters", controls, controls},
        {"NUL", QString::fromUtf16(u"a\0b", 3), QString(u'a') + fffd + u'b'},
        {"U+FFFE and U+FFFF", QString::fromUtf16(u"x\uFFFE\uFFFFy"),
         QString(u'x') + fffd + fffd + u'y'},
        {"an unpaired surrogate", QString(u'x') + QChar(0xD800) + u'y',
         QString(u'x') + fffd + u'y'},
        {"a surrogate pair", QString::fromUtf8("😀"), QString::fromUtf8("😀")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<Dictionary>();
        // The same text goes into both the key and the value, so replacement is checked in key
        // elements and string elements alike.
        d->SetValue(QStringLiteral("key ") + c.text, c.text);
        for (const bool asPlist : {false, true}) {
            auto back = std::make_shared<Dictionary>();
            ASSERT_TRUE(LoadXML(back, ExportXMLString(d, asPlist))) << dialect(asPlist);
            ASSERT_EQ(back->Count(), 1);
            // The Dictionary had one entry, so Key(0) is the key that was written.
            EXPECT_EQ(back->Key(0).toString(), QStringLiteral("key ") + c.readBack);
            EXPECT_EQ(back->Value(back->Key(0)).toString(), c.readBack);
        }
    }
}

// The text ExportXMLString writes without the document model is exactly what serializing
// ExportXML's document gives (the DOCTYPE line put in after the declaration, CR written as
// &#13;).
std::string serializedModel(const std::shared_ptr<Dictionary>& d, bool asPlist)
{
    // A document too deep to write gives an empty string, which matches ExportXMLString's empty
    // result.
    const auto document = ExportXML(d, asPlist);
    if (!document)
        return {};
    std::ostringstream out;
    // No declaration is added by pugixml; the declaration line in the text comes from the
    // document's own node.
    document->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text;
    // Each CR, in content or keys, becomes a character reference, so a reader's line-end handling
    // cannot turn it into a line feed.
    for (const char c : out.str())
        text += c == '\r' ? std::string("&#13;") : std::string(1, c);
    // The position just past the first line end. If there is no line end, npos + 1 is 0 and the
    // DOCTYPE is put first.
    const size_t afterDeclaration = text.find('\n') + 1;
    return text.substr(0, afterDeclaration) + (asPlist ? kPlistDoctype : kXmldictDoctype) + "\n" +
           text.substr(afterDeclaration);
}

TEST(XmlWriter, TextIsTheModelSerialized)
{
    auto shared = std::make_shared<Dictionary>();
    shared->SetValue("n", Variant(int32_t(1)));
    auto cyclic = std::make_shared<Dictionary>();
    cyclic->SetValue("self", Variant(cyclic));
    auto everything = std::make_shared<Dictionary>();
    everything->SetValue("empty", QString());
    // Mixes low control characters, tab, CR, CR LF and DEL, so every line-end form is compared
    // between the two paths.
    everything->SetValue("controls", QString::fromUtf8("a\x01\x1f\tb\r\nc\rd\x7f"));
    everything->SetValue("markup", "<a href=\"x\">&amp; 'q' ]]> &lt;</a>");
    everything->SetValue(QString::fromUtf8("k\x02\r"), "key with controls");
    everything->SetValue("cannot", QString(QChar(0xFFFE)) + QChar(0xD800) + QChar(0));
    everything->SetValue("nil", Variant());
    everything->SetValue("colour", Variant(Color{0xFF}));
    everything->SetValue("real", Variant(-0.25));
    everything->SetValue("date", Variant(Date::fromSecondsSinceEpoch(1714566645)));
    everything->SetValue("no bytes", Variant(std::make_shared<MemoryBlock>()));
    everything->SetValue("bytes", Variant(std::make_shared<MemoryBlock>(QByteArray(100, 'x'))));
    everything->SetValue("folder", Variant(std::make_shared<FolderItem>("/tmp")));
    everything->SetValue("unrelated", Variant(std::make_shared<Unrelated>()));
    everything->SetValue("empty dict", Variant(std::make_shared<Dictionary>()));
    everything->SetValue("empty list", Variant(std::make_shared<Collection>()));
    everything->SetValue("shared", Variant(shared));
    everything->SetValue("shared again", Variant(shared));
    everything->SetValue("cyclic", Variant(cyclic));
    auto list = std::make_shared<Collection>();
    list->Add(Variant(true));
    list->Add(Variant(shared));
    list->Add(Variant());
    everything->SetValue("list", Variant(list));
    auto deep = std::make_shared<Dictionary>();
    auto inner = deep;
    // kMaxDepth + 5 nested Dictionaries, past the limit, so both paths give empty text.
    for (int level = 0; level < kMaxDepth + 5; ++level) {
        auto next = std::make_shared<Dictionary>();
        inner->SetValue("k", Variant(next));
        inner = next;
    }
    const std::pair<const char*, std::shared_ptr<Dictionary>> cases[] = {
        {"empty", std::make_shared<Dictionary>()},
        {"every kind", everything},
        {"too deep", deep},
    };
    for (const auto& [what, d] : cases) {
        for (const bool asPlist : {false, true}) {
            SCOPED_TRACE(std::string(what) + ", " + dialect(asPlist));
            EXPECT_EQ(ExportXMLString(d, asPlist).toStdString(), serializedModel(d, asPlist));
            // The UTF-8 export must be byte for byte the UTF-8 of the string export.
            EXPECT_EQ(ExportXMLUtf8(d, asPlist), ExportXMLString(d, asPlist).toUtf8());
        }
    }
    cyclic->SetValue("self", Variant()); // break the cycle so the objects are released
}

TEST(XmlWriter, NilDictionaryThrows)
{
    // A null Dictionary throws NilObjectException from each export function, in both dialects.
    EXPECT_THROW(ExportXML(nullptr, false), NilObjectException);
    EXPECT_THROW(ExportXML(nullptr, true), NilObjectException);
    EXPECT_THROW(ExportXMLString(nullptr, false), NilObjectException);
}

// --- SaveXML.

class XmlWriterSave : public ::testing::Test
{
protected:
    // Names are sorted so they can be compared with a fixed list; a temporary file left behind by
    // SaveXML would show up here.
    std::vector<std::string> listing() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Non-ASCII letters in a key and in a value, so the written bytes show the UTF-8 encoding.
    static std::shared_ptr<Dictionary> settings()
    {
        auto d = std::make_shared<Dictionary>();
        d->SetValue("größe", Variant(int32_t(3)));
        d->SetValue("name", Variant("Grüße aus Köln"));
        return d;
    }

    TempDir dir;
    // The one file every save test writes; onlyTarget is the listing expected when nothing else is
    // left in the folder.
    const fs::path target = dir / "settings.xml";
    const std::vector<std::string> onlyTarget = {"settings.xml"};
};

TEST_F(XmlWriterSave, WritesTheDocumentInUtf8)
{
    const std::string entries = lines({"\t<key>größe</key>", "\t<integer>3</integer>",
                                       "\t<key>name</key>", "\t<string>Grüße aus Köln</string>"});
    for (const bool asPlist : {false, true}) {
        ASSERT_TRUE(SaveXML(settings(), FolderItem(target), asPlist)) << dialect(asPlist);
        const std::string written = readFile(target);
        EXPECT_EQ(written, document(asPlist, entries)) << dialect(asPlist);
        EXPECT_EQ(written, ExportXMLString(settings(), asPlist).toUtf8().toStdString())
            << dialect(asPlist);
        // After each save the folder holds only the target, with no leftover temporary file.
        EXPECT_EQ(listing(), onlyTarget) << dialect(asPlist);
    }
}

TEST_F(XmlWriterSave, ReplacesALongerFileWhole)
{
    // 10000 bytes, far longer than the document: any old tail left in the file would make the
    // read-back differ.
    writeFile(target, std::string(10000, 'x'));
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_EQ(readFile(target), exported(settings(), false));
    EXPECT_EQ(listing(), onlyTarget);
}

TEST_F(XmlWriterSave, FileThatCannotBeCreated)
{
    // Its folder is missing: nothing is created, the folder neither.
    EXPECT_FALSE(SaveXML(settings(), FolderItem(dir / "missing" / "settings.xml"), false));
    // Nothing is made in the test folder, not even the missing subfolder.
    EXPECT_TRUE(listing().empty());

    // A folder stands in its place: the folder and its content stay.
    fs::create_directory(target);
    writeFile(target / "inside.txt", "kept");
    EXPECT_FALSE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(readFile(target / "inside.txt"), "kept");
    EXPECT_EQ(listing(), onlyTarget);
}

// Only a regular file is replaced. A FIFO, a device node or a socket in its place would become
// a regular file through the atomic replace; they stay as they are, and SaveXML says false.
TEST_F(XmlWriterSave, TargetsThatAreNoRegularFileAreLeftAlone)
{
    makeFifo(dir / "fifo");
    FifoUnblocker unblocker(dir / "fifo");
    fs::create_directory(dir / "folder");
    makeSocket(dir / "socket");
    // A link to the FIFO: status follows it, so its expected type below is fifo, while the link
    // itself must stay a link.
    fs::create_symlink(dir / "fifo", dir / "link to fifo");
    // A character device of our own (the null device's numbers) where making one is allowed.
    const bool haveDevice = mknod((dir / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    struct Case
    {
        const char* name;
        fs::file_type type;
    };
    // Each name is a special file, a folder, or a link to one; SaveXML must give false and leave
    // its type unchanged.
    std::vector<Case> cases = {
        {"fifo", fs::file_type::fifo},
        {"folder", fs::file_type::directory},
        {"socket", fs::file_type::socket},
        {"link to fifo", fs::file_type::fifo},
    };
    if (haveDevice)
        cases.push_back({"device", fs::file_type::character});
    // Taken before the saves, so any file the saves create or remove shows up as a difference.
    const std::vector<std::string> before = listing();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(SaveXML(settings(), FolderItem(dir / c.name), false));
        EXPECT_EQ(fs::status(dir / c.name).type(), c.type);
    }
    EXPECT_TRUE(fs::is_symlink(dir / "link to fifo"));
    EXPECT_EQ(listing(), before);
    EXPECT_FALSE(unblocker.unblocked()) << "SaveXML waited on the FIFO";
    if (!haveDevice)
        GTEST_SKIP() << "no character device can be made here (needs root); the rest passed";
}

// The replace follows a symbolic link and writes its target, and gives a hard-linked file a new
// inode: the other name keeps the old content.
TEST_F(XmlWriterSave, LinksFollowedAndHardLinksBroken)
{
    // The target name is a symbolic link; the new content must reach the file it points to, while
    // the link stays a link.
    writeFile(dir / "target.xml", "old settings");
    fs::create_symlink(dir / "target.xml", target);
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(readFile(dir / "target.xml"), exported(settings(), false));

    fs::remove(target);
    writeFile(target, "old settings");
    // A second name for the same file; after the save it still shows the old content, and the
    // target has a link count of 1.
    fs::create_hard_link(target, dir / "other name.xml");
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_EQ(readFile(target), exported(settings(), false));
    EXPECT_EQ(readFile(dir / "other name.xml"), "old settings");
    EXPECT_EQ(fs::hard_link_count(target), 1u);

    // A relative link is resolved from its own folder, through a chain of links, to a target
    // that need not exist yet.
    fs::remove(target);
    fs::create_directory(dir / "real");
    // Both links are relative, and end.xml does not exist, so the save creates it at the end of
    // the chain.
    fs::create_symlink("real/middle.xml", target);
    fs::create_symlink("end.xml", dir / "real" / "middle.xml");
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_TRUE(fs::is_symlink(dir / "real" / "middle.xml"));
    EXPECT_EQ(readFile(dir / "real" / "end.xml"), exported(settings(), false));
}

// A name is the host's bytes: one that is not UTF-8 is written exactly and read back, and no
// other name appears beside it.
TEST_F(XmlWriterSave, NamesThatAreNotUtf8AreWrittenExactly)
{
    struct Case
    {
        const char* what;
        fs::path folder; // inside dir, made first
        std::string name;
    };
    // Raw bytes that are not valid UTF-8, in a file name or in a folder name, beside a name that
    // is valid UTF-8.
    const Case cases[] = {
        {"a byte that is no UTF-8", "", "settings-\xff.xml"},
        {"a cut-off sequence", "", "settings-\xe2\x82.xml"},
        {"UTF-8", "", "caf\xc3\xa9.xml"},
        {"a folder that is not UTF-8", "data\xff", "settings.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = dir / c.folder;
        fs::create_directories(folder);
        const fs::path file = folder / c.name;
        ASSERT_TRUE(SaveXML(settings(), FolderItem(file), false));
        EXPECT_EQ(readFile(file), exported(settings(), false));
        std::vector<std::string> names;
        // Directories are skipped, and each file is removed at the end of its case, so the list
        // holds only this case's file.
        for (const auto& entry : fs::directory_iterator(folder))
            if (!entry.is_directory())
                names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{c.name});
        auto back = std::make_shared<Dictionary>();
        EXPECT_TRUE(LoadXML(back, FolderItem(file)));
        EXPECT_EQ(back->Value("name").toString(), QString::fromUtf8("Grüße aus Köln"));
        fs::remove(file);
    }
}

// A replaced file keeps its mode; a new one gets what the umask leaves of 0666.
TEST_F(XmlWriterSave, ModesOfNewAndReplacedFiles)
{
    // A umask of 022 leaves 0644 of 0666 for the new file: owner read and write, group and others
    // read.
    const mode_t umaskWas = umask(022);
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    // Set to 0600 before the second save, which must keep 0600 rather than apply the umask again.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(SaveXML(settings(), FolderItem(target), false));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The umask is process-wide, so it is put back for the tests that follow.
    umask(umaskWas);
    EXPECT_EQ(listing(), onlyTarget);
}

// Keeps files written by this process below a size while it lives.
class FileSizeLimit
{
public:
    // Lowers only the soft limit, keeping the hard limit, so the destructor can raise it again.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
        // process.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a signal
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // Restores the limit and the signal handler in the order opposite to setting them up.
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_ok = false;
};

// A write that fails part-way (a full disk, a size limit) must neither report success nor leave
// a cut-off document in place of the old one.
TEST_F(XmlWriterSave, FailedWriteKeepsTheOldFile)
{
    writeFile(target, "old settings");
    bool saved = true;
    {
        // 64 bytes: the declaration alone already uses more than half of it, so the document
        // cannot fit.
        FileSizeLimit limit(64); // far smaller than the document
        ASSERT_TRUE(limit.ok());
        // Runs inside the block, so the limit is lifted again before the file is read and the
        // folder listed.
        saved = SaveXML(settings(), FolderItem(target), false);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(target), "old settings");
    EXPECT_EQ(listing(), onlyTarget);
}

TEST_F(XmlWriterSave, NilArgumentsThrow)
{
    writeFile(target, "old settings");
    // A null Dictionary and an empty FolderItem both throw, and neither touches the existing file.
    EXPECT_THROW(SaveXML(nullptr, FolderItem(target), false), NilObjectException);
    EXPECT_THROW(SaveXML(settings(), FolderItem(), false), NilObjectException);
    EXPECT_EQ(readFile(target), "old settings");
    EXPECT_EQ(listing(), onlyTarget);
}

// --- Text forms of the values.

TEST(XmlTextForms, FormatReal)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        const char* expected;
    };
    // Fixed notation to fifteen places, trailing zeros dropped but at least one digit after the
    // point, and no zero before it. For example, 2/3 rounds to .666666666666667, and 1e-16 rounds
    // to zero, written .0 with no minus sign.
    const Case cases[] = {
        {0.1, ".1"},
        {0.0, ".0"},
        {-0.0, ".0"},
        {1.0, "1.0"},
        {3.0, "3.0"},
        {0.5, ".5"},
        {-0.25, "-.25"},
        {-2.5, "-2.5"},
        {123.5, "123.5"},
        {1.0 / 3, ".333333333333333"},
        {-1.0 / 3, "-.333333333333333"},
        {2.0 / 3, ".666666666666667"}, // rounded at the fifteenth place
        {0.1 + 0.2, ".3"},             // 0.30000000000000004
        {0.000123, ".000123"},
        {1e-15, ".000000000000001"}, // the last place kept
        {1e-16, ".0"},               // rounds to zero
        {-1e-16, ".0"},              // and then has no sign
        {0.9999999999999999, "1.0"}, // rounds up to a whole number
        {-0.9999999999999999, "-1.0"},
        {1234567.0, "1234567.0"},          // no grouping
        {1e20, "100000000000000000000.0"}, // no exponent
        {2147483648.5, "2147483648.5"},    // beyond 32 bits
        {nan, "nan"},
        {inf, "inf"},
        {-inf, "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XMLTextForms::formatReal(c.value).toStdString(), c.expected) << c.value;
}

TEST(XmlTextForms, ColorText)
{
    struct Case
    {
        Color color;
        const char* expected;
    };
    // The RGB value as one hexadecimal number, in upper case and without leading zeros. For
    // example, red 0x0A, green 0x0B, blue 0x0C give #A0B0C, and black gives #0.
    const Case cases[] = {
        {Color{0}, "#0"},
        {Color::fromRgb(0, 0, 255), "#FF"},
        {Color::fromRgb(0, 255, 0), "#FF00"},
        {Color::fromRgb(255, 0, 0), "#FF0000"},
        {Color::fromRgb(255, 255, 255), "#FFFFFF"},
        {Color::fromRgb(0x0A, 0x0B, 0x0C), "#A0B0C"},
        {Color::fromRgb(0, 0, 0x0F), "#F"},
        {Color::fromRgb(0x10, 0, 0), "#100000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XMLTextForms::colorText(c.color).toStdString(), c.expected) << c.expected;
        EXPECT_EQ(XMLTextForms::colorFromText(XMLTextForms::colorText(c.color)), c.color)
            << c.expected;
    }
    // colorFromText also reads lower-case digits.
    EXPECT_EQ(XMLTextForms::colorFromText("#ff"), Color::fromRgb(0, 0, 255));
}

TEST(XmlTextForms, Base64LinesOf45Characters)
{
    // The first 45-character line of a run of counting bytes; l2 is the line after it.
    const std::string l1 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gI";
    const std::string l2 = "SIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQk";
    struct Case
    {
        int byteCount;
        std::vector<std::string> expected;
    };
    // Every 3 bytes give 4 characters, and lines hold 45. So 33 bytes fit in one line of 44, while
    // 34 bytes give 48 characters, split 45 and 3. 135 bytes give exactly four full lines, with no
    // empty line after them.
    const Case cases[] = {
        {0, {}},
        {1, {"AA=="}},
        {2, {"AAE="}},
        {3, {"AAEC"}},
        {33, {"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g"}},    // 44 characters
        {34, {l1, "Q=="}},                                         // 48
        {66, {l1, "SIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"}}, // 88
        {69, {l1, l2, "NE"}},                                      // 92
        // 180 characters: four full lines and no empty one after them.
        {135,
         {l1, l2, "NERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2R",
          "lZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWG"}},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = firstBytes(c.byteCount);
        const QStringList lines = XMLTextForms::base64Lines(bytes);
        std::vector<std::string> actual;
        for (const QString& line : lines)
            actual.push_back(line.toStdString());
        EXPECT_EQ(actual, c.expected) << c.byteCount << " bytes";
        // Read back as the reader sees them: indented lines.
        EXPECT_EQ(XMLTextForms::bytesFromBase64(lines.join("\n\t\t")), bytes)
            << c.byteCount << " bytes";
    }
}

} // namespace
