/*
 * Exercises XMLDictionary's readers (text, bytes, file and already parsed forms) against both the
 * xmldict and the property-list dialect, checking which documents are refused and that a refused
 * load leaves the target Dictionary exactly as it was. Small helpers build whole documents from
 * short bodies, and prefilled supplies a Dictionary whose two entries show what a load keeps or
 * replaces. Table-driven cases cover well-formedness, encodings, size, depth and work budgets, the
 * text form of each value kind, key and value pairing, and merging into existing entries.
 * Round-trip tests send values through ExportXMLString or SaveXML and back and compare them with
 * expectSame. Two tests compare against python3's plistlib and libxml2's xmllint, and skip when
 * those programs are not found.
 */
#include "prefs/xml_dictionary.h"
#include "prefs/xml_document_text.h"
#include "prefs/xml_text_forms.h"

#include "platform/containers.h"
#include "platform/folder_item.h"
#include "tests/support/test_printers.h"
#include "tests/support/test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// The Integer bounds that out-of-range integer text clamps to in the Integers table, and that a
// round trip must keep exactly.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
// Infinity as the Reals table and the plistlib fixture expect it for "inf" or overflowing real
// text.
const double kInf = std::numeric_limits<double>::infinity();

// The characters of utf8 exactly, a leading U+FEFF included.
QString q(const std::string& utf8)
{
    return XMLTextForms::textFromUtf8(utf8);
}

// Wraps body in a version 1.1 xmldict root under a UTF-8 declaration, so each case states only its
// entries.
std::string xmldict(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmldict version=\"1.1\">" + body +
           "</xmldict>\n";
}

// Wraps body in the dict that a plist root must hold first, so the same body can be read in both
// dialects.
std::string plist(const std::string& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

// A dictionary that already holds entries, to show what a load keeps, replaces or leaves alone.
std::shared_ptr<Dictionary> prefilled()
{
    // Most test documents write the key "k", so a successful load shows up as a replaced value;
    // "keep" is in no document and must survive any load.
    auto d = std::make_shared<Dictionary>();
    d->SetValue("keep", "old");
    d->SetValue("k", Variant(int32_t(99)));
    return d;
}

// Passes only when a load changed nothing: two entries, "keep" still the String old and "k" still
// an Integer of 99, its kind included, so a refused load must not apply even part of the document.
void expectPrefilledUnchanged(const Dictionary& d)
{
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.Value("keep").toString(), QStringLiteral("old"));
    EXPECT_EQ(d.Value("k").type(), Variant::TypeInteger);
    EXPECT_EQ(d.Value("k").toInteger(), 99);
}

// Reads an xmldict document holding body and answers the value under key "v".
Variant readValue(const std::string& body)
{
    // Expectations rather than assertions are used, so a failing body is reported with its text
    // and the caller still gets whatever Value answers for "v".
    auto d = std::make_shared<Dictionary>();
    EXPECT_TRUE(XMLDictionary::LoadXML(d, q(xmldict("<key>v</key>" + body)))) << body;
    EXPECT_TRUE(d->HasKey("v")) << body;
    return d->Value("v");
}

// ---------------------------------------------------------------------------------------------
// Dialects, versions and documents that are refused

TEST(XmlReaderDocument, DialectsVersionsAndRefusedTexts)
{
    // Each accepted case must read this single entry, replacing prefilled's "k" of 99 with 1.
    const std::string kEntry = "<key>k</key><integer>1</integer>";
    struct Case
    {
        const char* what;
        std::string text;
        bool accepted;
    };
    // The root's name picks the dialect: plist in any letter case reads as a property list, whose
    // version must be 1.0 or absent and whose first element must be a dict; other names, XMLDICT
    // and settings included, read as xmldict, refused when the version is a number above 1.1 such
    // as 1.2 or 2, while a version that is no number is accepted. The 1.10 row shows the version
    // is taken as a number, so 1.10 equals 1.1.
    const Case cases[] = {
        {"xmldict 1.1", "<xmldict version=\"1.1\">" + kEntry + "</xmldict>", true},
        {"xmldict 1.0", "<xmldict version=\"1.0\">" + kEntry + "</xmldict>", true},
        {"xmldict without version", "<xmldict>" + kEntry + "</xmldict>", true},
        {"xmldict version without a number", "<xmldict version=\"new\">" + kEntry + "</xmldict>",
         true},
        {"xmldict 1.10 is 1.1", "<xmldict version=\"1.10\">" + kEntry + "</xmldict>", true},
        {"xmldict 1.2", "<xmldict version=\"1.2\">" + kEntry + "</xmldict>", false},
        {"xmldict 2", "<xmldict version=\"2\">" + kEntry + "</xmldict>", false},
        {"another root name is xmldict", "<settings version=\"1.1\">" + kEntry + "</settings>",
         true},
        {"another root name, version 1.2", "<settings version=\"1.2\">" + kEntry + "</settings>",
         false},
        {"XMLDICT in capitals", "<XMLDICT version=\"1.1\">" + kEntry + "</XMLDICT>", true},
        {"plist 1.0", "<plist version=\"1.0\"><dict>" + kEntry + "</dict></plist>", true},
        {"plist without version", "<plist><dict>" + kEntry + "</dict></plist>", true},
        {"plist 1.1", "<plist version=\"1.1\"><dict>" + kEntry + "</dict></plist>", false},
        {"PLIST in capitals is a plist",
         "<PLIST version=\"1.0\">\n<dict>" + kEntry + "</dict></PLIST>", true},
        {"PLIST in capitals needs its dict", "<PLIST version=\"1.0\">" + kEntry + "</PLIST>",
         false},
        {"Plist in mixed case keeps the plist version",
         "<Plist version=\"1.1\"><dict>" + kEntry + "</dict></Plist>", false},
        {"plist: whitespace, comment, instruction and text before the dict",
         "<plist version=\"1.0\">\n\t<!-- c --><?pi x?>text\n<dict>" + kEntry + "</dict></plist>",
         true},
        {"plist: elements after the dict are not read",
         "<plist version=\"1.0\"><dict>" + kEntry +
             "</dict><dict><key>later</key><integer>2</integer></dict>"
             "<key>later</key><integer>3</integer></plist>",
         true},
        {"plist: root holds only whitespace", "<plist version=\"1.0\">\n\t \n</plist>", false},
        {"plist: empty root", "<plist version=\"1.0\"/>", false},
        {"plist: array first",
         "<plist version=\"1.0\"><array><integer>1</integer></array><dict>" + kEntry +
             "</dict></plist>",
         false},
        {"plist: entries straight in the root", "<plist version=\"1.0\">" + kEntry + "</plist>",
         false},
        {"not well-formed: unclosed root", "<xmldict version=\"1.1\">" + kEntry, false},
        {"not well-formed: mismatched end tag", "<xmldict>" + kEntry + "</dict>", false},
        {"not well-formed: unquoted attribute", "<xmldict version=1.1>" + kEntry + "</xmldict>",
         false},
        {"not well-formed: plain text", "key k integer 1", false},
        {"empty text", "", false},
        {"whitespace only", " \n\t\r\n ", false},
        {"declaration only", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", false},
        {"comment only", "<!-- <xmldict>" + kEntry + "</xmldict> -->", false},
    };
    // Every case starts from a fresh prefilled dictionary, so an accepted case can be told from a
    // refused one by "k" alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = prefilled();
        EXPECT_EQ(XMLDictionary::LoadXML(d, q(c.text)), c.accepted);
        // An accepted plist reads only its first dict, so the later dict and the entries of 2 and
        // 3 never appear and the count stays at two.
        if (c.accepted) {
            EXPECT_EQ(d->Count(), 2); // nothing else was read
            EXPECT_EQ(d->Value("keep").toString(), QStringLiteral("old"));
            EXPECT_EQ(d->Value("k").toInteger(), 1);
        } else {
            expectPrefilledUnchanged(*d);
        }
    }
}

TEST(XmlReaderDocument, TextFormIsNotDecodedAgain)
{
    // The text is already characters: a declaration naming another encoding must not make the
    // reader decode it a second time.
    auto d = std::make_shared<Dictionary>();
    EXPECT_TRUE(XMLDictionary::LoadXML(
        d, QString::fromUtf8("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                             "<xmldict><key>s</key><string>café ☕</string></xmldict>")));
    EXPECT_EQ(d->Value("s").toString(), QString::fromUtf8("café ☕"));
}

TEST(XmlReaderDocument, BytesAreDecodedAsTheDocumentSays)
{
    struct Case
    {
        const char* what;
        QByteArray bytes;
    };
    // LoadXMLBytes takes the encoding from the byte order mark or the declaration; all three byte
    // forms must come out as the same four characters.
    const Case cases[] = {
        {"UTF-8", QByteArray("<xmldict><key>s</key><string>caf\xc3\xa9</string></xmldict>")},
        {"UTF-8 with a byte order mark",
         QByteArray("\xef\xbb\xbf<xmldict><key>s</key><string>caf\xc3\xa9</string></xmldict>")},
        {"ISO-8859-1 declared", QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                           "<xmldict><key>s</key><string>caf\xe9</string>"
                                           "</xmldict>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXMLBytes(d, c.bytes));
        EXPECT_EQ(d->Value("s").toString(), QString::fromUtf8("café"));
    }
}

TEST(XmlReaderDocument, NilObjectsAreRefused)
{
    const QString text = q(xmldict("<key>k</key><integer>1</integer>"));
    // An empty shared_ptr: each of the four load forms must throw NilObjectException for it rather
    // than return false.
    const std::shared_ptr<Dictionary> nilDictionary;
    TempDir dir;
    // The file and the parsed document both hold a valid document, so a throw can come only from
    // the nil dictionary.
    writeFile(dir / "settings.xml", text.toStdString());
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_string(text.toUtf8().constData()));

    EXPECT_THROW(XMLDictionary::LoadXML(nilDictionary, text), NilObjectException);
    EXPECT_THROW(XMLDictionary::LoadXMLBytes(nilDictionary, text.toUtf8()), NilObjectException);
    EXPECT_THROW(XMLDictionary::LoadXML(nilDictionary, FolderItem(dir / "settings.xml")),
                 NilObjectException);
    EXPECT_THROW(XMLDictionary::LoadXML(nilDictionary, parsed), NilObjectException);

    auto d = prefilled();
    // A default FolderItem names no file, and it counts as a nil object, not as an unreadable file
    // that would answer false.
    EXPECT_THROW(XMLDictionary::LoadXML(d, FolderItem()), NilObjectException);

    // A pugi document with no element, whether empty or holding only a comment, throws as well,
    // and none of these throws may touch d.
    const pugi::xml_document empty;
    EXPECT_THROW(XMLDictionary::LoadXML(d, empty), NilObjectException);
    pugi::xml_document commentOnly;
    commentOnly.append_child(pugi::node_comment).set_value("no root");
    EXPECT_THROW(XMLDictionary::LoadXML(d, commentOnly), NilObjectException);
    expectPrefilledUnchanged(*d);
}

TEST(XmlReaderDocument, ParsedDocumentForm)
{
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(
        "<plist version=\"1.0\"><dict><key>k</key><integer>1</integer></dict></plist>"));
    auto d = prefilled();
    // The already parsed form follows the same dialect rules and merge as the other forms: "k" is
    // replaced and "keep" stays.
    EXPECT_TRUE(XMLDictionary::LoadXML(d, document));
    EXPECT_EQ(d->Value("k").toInteger(), 1);
    EXPECT_EQ(d->Value("keep").toString(), QStringLiteral("old"));
}

// ---------------------------------------------------------------------------------------------
// Well-formedness, encodings and bounds

// A document whose only entry is the String under "v" with content as it stands in the bytes.
QByteArray stringDocument(const QByteArray& content, const QByteArray& declaration = {})
{
    // declaration is prepended as raw bytes, so a case can name any encoding in front of content
    // that the literal already holds in that encoding.
    return declaration + "<xmldict version=\"1.1\"><key>v</key><string>" + content +
           "</string></xmldict>";
}

// Builds an XML declaration naming encoding, for stringDocument's second argument.
QByteArray declared(const char* encoding)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?>";
}

// text in UTF-16 or UTF-32, in either byte order, with or without a byte order mark.
QByteArray wide(const QString& text, int width, bool bigEndian, bool withBom)
{
    // Each code unit becomes width bytes, and shift picks the byte for position k: 0xFEFF at width
    // 2 gives FE FF big-endian and FF FE little-endian, and at width 4 little-endian it gives FF
    // FE 00 00.
    QByteArray bytes;
    const auto put = [&](char32_t unit) {
        for (int k = 0; k < width; ++k) {
            const int shift = 8 * (bigEndian ? width - 1 - k : k);
            bytes.append(char((unit >> shift) & 0xFF));
        }
    };
    if (withBom)
        put(0xFEFF);
    // Width 2 writes the UTF-16 code units themselves, so characters beyond the BMP become
    // surrogate pairs and an unpaired surrogate in text is written as it stands; width 4 writes
    // the code points from toUcs4.
    if (width == 2) {
        for (const QChar c : text)
            put(c.unicode());
    } else {
        for (const char32_t c : text.toUcs4())
            put(c);
    }
    return bytes;
}

// What a table below expects where the reader refuses the document: no value at all.
const std::optional<QString> kRefused;

TEST(XmlReaderStrict, WhatIsNotWellFormedIsRefusedAndEncodingsAreHonoured)
{
    // Four levels of entities, each ten times the last: d expands to 10,000 characters and the ten
    // d's in the string to 100,000. The reader must refuse this, as it refuses every document that
    // declares an entity, and not expand it.
    const QByteArray entities = "<!DOCTYPE xmldict [<!ENTITY a \"aaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>";
    // An external DTD that is never fetched: the rows show a DOCTYPE alone is accepted, while an
    // undefined entity beside it is still refused.
    const QByteArray externalDoctype =
        "<!DOCTYPE xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\" "
        "\"http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd\">";
    // The arrays are never closed, so this document is both too deep and not well-formed; the row
    // asks only that it be refused.
    QByteArray deepPlist = "<plist version=\"1.0\"><dict><key>v</key>";
    for (int i = 0; i < 100000; ++i)
        deepPlist += "<array>";
    // Two- and three-byte UTF-8 characters, so each wide encoding must decode more than ASCII for
    // the value to match.
    const QString cafe = q("caf\u00e9 \u20ac \u65e5\u672c");
    const QByteArray cafeDocument =
        "<xmldict><key>v</key><string>" + cafe.toUtf8() + "</string></xmldict>";
    const QByteArray utf16Declared = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>";
    // The largest document that is read: one entry, then a comment up to the bound.
    const QByteArray small = stringDocument("x") + "<!--";
    // small.size() plus the filler plus the three bytes of "-->" equals kMaxDocumentBytes exactly;
    // the next row appends one newline to go one byte over.
    const QByteArray atBound =
        small + QByteArray(qsizetype(XMLDictionary::kMaxDocumentBytes) - small.size() - 3, 'x') +
        "-->";

    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::optional<QString> value; // the String read under "v"; nullopt: refused
    };
    // The first rows show CDATA and markup inside a String kept as written, markers included, and
    // references to C0 controls other than NUL read although XML 1.0 forbids them; raw controls,
    // NUL, surrogates and non-characters are refused further down.
    const Case cases[] = {
        // Read as before.
        {"plain UTF-8", stringDocument("caf\xc3\xa9"), q("café")},
        {"CDATA section", stringDocument("<![CDATA[a<b]]>"), q("<![CDATA[a<b]]>")},
        {"comments and instructions before the root",
         "<?xml version=\"1.0\"?><!-- c --><?pi x?>\n" + externalDoctype + stringDocument("x"),
         q("x")},
        {"references to control characters, as the writer writes them",
         stringDocument("a&#1;b&#x1F;c&#01;&#0009;"),
         q("a\x01"
           "b\x1f"
           "c\x01\t")},
        {"DEL and C1 characters as they are", stringDocument("\x7f\xc2\x85"), q("\x7f\xc2\x85")},
        {"version 1.0 declared standalone",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>" + stringDocument("x"),
         q("x")},

        // Not well-formed.
        {"a second root", stringDocument("x") + "<xmldict/>", kRefused},
        {"text after the root", stringDocument("x") + "junk", kRefused},
        {"NUL and junk after the root", stringDocument("x") + QByteArray("\0junk", 5), kRefused},
        {"a bare ampersand", stringDocument("a & b"), kRefused},
        {"an undefined entity", stringDocument("&foo;"), kRefused},
        {"an undefined entity beside an external DTD", externalDoctype + stringDocument("&foo;"),
         kRefused},
        {"a raw control character",
         stringDocument("a\x01"
                        "b"),
         kRefused},
        {"a raw NUL", stringDocument(QByteArray("a\0b", 3)), kRefused},
        {"&#0;", stringDocument("a&#0;b"), kRefused},
        {"a reference to a surrogate", stringDocument("&#xD800;"), kRefused},
        {"a reference beyond U+10FFFF", stringDocument("&#x110000;"), kRefused},
        {"a reference to U+FFFE", stringDocument("&#xFFFE;"), kRefused},
        {"a raw U+FFFF", stringDocument("\xef\xbf\xbf"), kRefused},
        {"a duplicated attribute", "<xmldict version=\"1.1\" version=\"1.0\"/>", kRefused},
        {"< inside an attribute", "<xmldict version=\"<1.1\"/>", kRefused},
        {"a declaration that is not at the very start",
         " <?xml version=\"1.0\"?>" + stringDocument("x"), kRefused},
        {"a declaration after the root", stringDocument("x") + "<?xml version=\"1.0\"?>", kRefused},
        {"a declaration without version", "<?xml encoding=\"UTF-8\"?>" + stringDocument("x"),
         kRefused},
        {"a declaration naming its encoding twice",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" encoding=\"UTF-8\"?>" + stringDocument("x"),
         kRefused},
        {"a version that is no 1.x", "<?xml version=\"2.0\"?>" + stringDocument("x"), kRefused},
        {"a version without a minor number", "<?xml version=\"1.\"?>" + stringDocument("x"),
         kRefused},
        {"-- inside a comment", stringDocument("<!-- a -- b -->"), kRefused},
        {"]]> in text", stringDocument("a]]>b"), kRefused},
        {"a DOCTYPE after the root", stringDocument("x") + "<!DOCTYPE xmldict>", kRefused},
        {"two DOCTYPEs", "<!DOCTYPE xmldict><!DOCTYPE xmldict>" + stringDocument("x"), kRefused},
        {"a DOCTYPE whose name is no name (found by fuzzing)",
         "<!DOCTYPE }xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\" \"x.dtd\">" +
             stringDocument("x"),
         kRefused},
        {"a DOCTYPE whose name starts with a digit", "<!DOCTYPE 1xmldict>" + stringDocument("x"),
         kRefused},
        // A name character that may not start a name, which the parser itself lets through.
        {"a DOCTYPE whose name starts with U+0300",
         "<!DOCTYPE \xcc\x80xmldict>" + stringDocument("x"), kRefused},
        {"an unclosed root", "<xmldict><key>v</key><string>x</string>", kRefused},
        {"a mismatched end tag", "<xmldict><key>v</key><string>x</key></xmldict>", kRefused},

        // What the fifth edition of XML 1.0 accepts.
        {"version 1.1, read as 1.0", "<?xml version=\"1.1\"?>" + stringDocument("x"), q("x")},
        {"version 1.7, read as 1.0",
         "<?xml version=\"1.7\" encoding=\"UTF-8\" standalone=\"no\"?>" + stringDocument("x"),
         q("x")},
        {"an element name with U+017F", stringDocument("<\xc5\xbf>t</\xc5\xbf>"), q("<ſ>t</ſ>")},
        {"an element name from CJK extension A", stringDocument("<\xe3\x90\x80/>"), q("<㐀/>")},
        {"an element name beyond the BMP", stringDocument("<\xf0\x90\x80\x80/>"),
         q("<\U00010000/>")},
        {"U+0346 and U+203F after the first character", stringDocument("<a\xcd\x86\xe2\x80\xbf/>"),
         q("<a\u0346\u203f/>")},
        {"a processing instruction target with U+0132", "<?\xc4\xb2 data?>" + stringDocument("x"),
         q("x")},
        {"names with several colons", stringDocument("<a:b:c x:y:z=\"1\">t</a:b:c>"),
         q("<a:b:c x:y:z=\"1\">t</a:b:c>")},
        {"names that start with a colon", stringDocument("<:a :b=\"1\"/>"), q("<:a :b=\"1\"/>")},
        {"a digit after a colon", stringDocument("<a:1/>"), q("<a:1/>")},
        {"attribute names with fifth-edition characters on the root",
         "<xmldict \xc5\xbf=\"1\" \xc3\xa9\xcc\x80=\"2\"><key>v</key><string>x</string></xmldict>",
         q("x")},
        {"< and & in a SYSTEM literal",
         "<!DOCTYPE xmldict SYSTEM \"a<&b.dtd\">" + stringDocument("x"), q("x")},
        {"< in the system literal after PUBLIC",
         "<!DOCTYPE xmldict PUBLIC \"-//x//y\" 'a<b'>" + stringDocument("x"), q("x")},
        {"< in a notation's system literals",
         "<!DOCTYPE xmldict [<!NOTATION n SYSTEM \"a<b\"><!NOTATION m PUBLIC \"p\" 'c&d'>]>" +
             stringDocument("x"),
         q("x")},
        {"fifth-edition names in the internal subset",
         "<!DOCTYPE xmldict [<!ELEMENT \xc5\xbf ANY><!ATTLIST \xc5\xbf \xc4\xb2 CDATA #IMPLIED>]>" +
             stringDocument("x"),
         q("x")},
        {"a document type named with U+017F", "<!DOCTYPE \xc5\xbf>" + stringDocument("x"), q("x")},

        // Names the fifth edition refuses, and names that must still match.
        {"an attribute name with U+00BF", "<xmldict \xc2\xbfx=\"1\"/>", kRefused},
        {"an attribute name with { (found by fuzzing)",
         "<xmldict ver{ion=\"0.2\"><key>v</key><string>x</string></xmldict>", kRefused},
        {"an attribute name with ( and *", stringDocument("<b a(b=\"1\" c*=\"2\"/>"), kRefused},
        {"an attribute name with U+3000",
         "<xmldict a\xe3\x80\x80"
         "b=\"2\"/>",
         kRefused},
        {"an attribute name starting with U+0300", "<xmldict \xcc\x80x=\"1\"/>", kRefused},
        {"an attribute name with U+00D7", stringDocument("<b x\xc3\x97=\"1\"/>"), kRefused},
        {"an element name with U+00BF", stringDocument("<a\xc2\xbf/>"), kRefused},
        {"a processing instruction target with U+00BF", "<?\xc2\xbfx y?>" + stringDocument("x"),
         kRefused},
        {"a document type name with U+3000",
         "<!DOCTYPE a\xe3\x80\x80"
         "b>" +
             stringDocument("x"),
         kRefused},
        {"two different fifth-edition names as start and end tag",
         stringDocument("<\xc5\xbf></\xc4\xb2>"), kRefused},
        {"two different names with colons as start and end tag", stringDocument("<a:b:c></a:b:d>"),
         kRefused},
        {"the same attribute twice, with colons", stringDocument("<b a:b=\"1\" a:b=\"2\"/>"),
         kRefused},
        {"< in an attribute value", stringDocument("<b a:b=\"<\"/>"), kRefused},
        {"an element declaration named with U+00BF",
         "<!DOCTYPE xmldict [<!ELEMENT \xc2\xbf ANY>]>" + stringDocument("x"), kRefused},
        {"an attribute list declaration with U+3000 in a name",
         "<!DOCTYPE xmldict [<!ATTLIST xmldict a\xe3\x80\x80"
         "b CDATA #IMPLIED>]>" +
             stringDocument("x"),
         kRefused},
        {"< in a default value after an attribute named SYSTEM",
         "<!DOCTYPE xmldict [<!ATTLIST xmldict SYSTEM CDATA \"a<b\">]>" + stringDocument("x"),
         kRefused},
        {"< in a public identifier",
         "<!DOCTYPE xmldict PUBLIC \"a<b\" \"c\">" + stringDocument("x"), kRefused},
        {"an entity declared beside a system literal holding <",
         "<!DOCTYPE xmldict SYSTEM \"a<b\" [<!ENTITY e \"t\">]>" + stringDocument("&e;"), kRefused},

        // Entities are never expanded and nothing outside the document is fetched.
        {"billion laughs", entities + stringDocument("&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;"), kRefused},
        {"an internal entity", "<!DOCTYPE xmldict [<!ENTITY e \"text\">]>" + stringDocument("&e;"),
         kRefused},
        {"an external entity (XXE)",
         "<!DOCTYPE xmldict [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + stringDocument("&e;"),
         kRefused},
        {"an external parameter entity",
         "<!DOCTYPE xmldict [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>" +
             stringDocument("x"),
         kRefused},

        // Invalid UTF-8.
        {"a lone continuation byte", stringDocument("caf\xa9"), kRefused},
        {"a byte that never starts a character", stringDocument("\xff"), kRefused},
        {"an overlong form", stringDocument("\xc0\xae"), kRefused},
        {"an encoded surrogate", stringDocument("\xed\xa0\x80"), kRefused},
        {"beyond U+10FFFF", stringDocument("\xf4\x90\x80\x80"), kRefused},
        {"cut off at the end", stringDocument("x") + "\xe2\x82", kRefused},

        // Encodings.
        {"UTF-8 with a byte order mark", "\xef\xbb\xbf" + cafeDocument, cafe},
        {"UTF-16LE with a byte order mark", wide(QString::fromUtf8(cafeDocument), 2, false, true),
         cafe},
        {"UTF-16BE with a byte order mark", wide(QString::fromUtf8(cafeDocument), 2, true, true),
         cafe},
        {"UTF-16LE declared, without a byte order mark",
         wide(QString::fromUtf8(utf16Declared + cafeDocument), 2, false, false), cafe},
        {"UTF-16BE without a declaration or a byte order mark",
         wide(QString::fromUtf8(cafeDocument), 2, true, false), cafe},
        {"UTF-16LE without a declaration or a byte order mark",
         wide(QString::fromUtf8(cafeDocument), 2, false, false), cafe},
        {"UTF-32LE with a byte order mark", wide(QString::fromUtf8(cafeDocument), 4, false, true),
         cafe},
        {"UTF-32BE without a byte order mark",
         wide(QString::fromUtf8(cafeDocument), 4, true, false), cafe},
        {"ISO-8859-1", stringDocument("caf\xe9", declared("ISO-8859-1")), q("café")},
        {"windows-1252", stringDocument("caf\xe9 \x80", declared("windows-1252")), q("café €")},
        {"Shift_JIS", stringDocument("\x93\xfa\x96\x7b", declared("Shift_JIS")), q("日本")},
        {"US-ASCII", stringDocument("plain", declared("US-ASCII")), q("plain")},
        {"an encoding nobody knows", stringDocument("x", declared("x-unknown-8")), kRefused},
        {"US-ASCII with a byte above 127", stringDocument("caf\xe9", declared("US-ASCII")),
         kRefused},
        {"Shift_JIS cut in the middle of a character",
         stringDocument("\x93", declared("Shift_JIS")), kRefused},
        {"UTF-16 declared over bytes that are not", stringDocument("x", declared("UTF-16")),
         kRefused},
        {"a UTF-8 byte order mark with windows-1252 declared",
         "\xef\xbb\xbf" + stringDocument("x", declared("windows-1252")), kRefused},
        {"a UTF-16 byte order mark with UTF-8 declared",
         wide(QString::fromUtf8(stringDocument("x", declared("UTF-8"))), 2, false, true), kRefused},
        {"an encoding that moves ASCII (EBCDIC)", stringDocument("x", declared("IBM037")),
         kRefused},
        {"UTF-16 with an odd number of bytes",
         wide(QString::fromUtf8(cafeDocument), 2, false, true) + "\n", kRefused},
        {"UTF-16 with an unpaired surrogate",
         wide(QString::fromUtf8("<xmldict><key>v</key><string>") + QChar(0xD800) +
                  QString::fromUtf8("</string></xmldict>"),
              2, false, true),
         kRefused},
        {"UTF-8 with two byte order marks", "\xef\xbb\xbf\xef\xbb\xbf" + cafeDocument, kRefused},
        {"UTF-16BE with two byte order marks",
         "\xfe\xff" + wide(QString::fromUtf8(cafeDocument), 2, true, true), kRefused},
        {"UTF-16LE with two byte order marks",
         "\xff\xfe" + wide(QString::fromUtf8(cafeDocument), 2, false, true), kRefused},
        {"UTF-32LE with two byte order marks",
         QByteArray("\xff\xfe\0\0", 4) + wide(QString::fromUtf8(cafeDocument), 4, false, true),
         kRefused},
        {"UTF-32 with a surrogate code unit in a string",
         wide(QString::fromUtf8(stringDocument("a")), 4, false, true)
             .replace(QByteArray("a\0\0\0", 4), QByteArray("\0\xd8\0\0", 4)),
         kRefused},
        // Two such units that UTF-16 would pair are no character in UTF-32 either.
        {"UTF-32 with a surrogate pair as two code units",
         wide(QString::fromUtf8(stringDocument("a")), 4, false, true)
             .replace(QByteArray("a\0\0\0", 4), QByteArray("\x3d\xd8\0\0\0\xde\0\0", 8)),
         kRefused},
        {"UTF-32 beyond U+10FFFF",
         wide(QString::fromUtf8(cafeDocument), 4, false, true) + QByteArray("\0\0\x11\0", 4),
         kRefused},

        // Bounds.
        {"64 MiB", atBound, q("x")},
        {"64 MiB and one byte", atBound + "\n", kRefused},
        {"100,000 nested arrays", deepPlist, kRefused},
    };
    TempDir dir;
    const fs::path file = dir / "document.xml";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // toStdString keeps embedded NULs, so the file holds exactly the row's bytes.
        writeFile(file, c.bytes.toStdString());
        const auto fromBytes = prefilled();
        const auto fromFile = prefilled();
        // The byte form and the file form must give the same answer on every row, and a refusal
        // must leave both dictionaries as prefilled made them.
        EXPECT_EQ(XMLDictionary::LoadXMLBytes(fromBytes, c.bytes), c.value.has_value());
        EXPECT_EQ(XMLDictionary::LoadXML(fromFile, FolderItem(file)), c.value.has_value());
        for (const auto& d : {fromBytes, fromFile}) {
            if (c.value)
                EXPECT_EQ(d->Value("v").toString(), *c.value);
            else
                expectPrefilledUnchanged(*d);
        }
    }
}

TEST(XmlReaderStrict, TextFormChecksTheSameCharacters)
{
    // Text is already characters, so only what text can hold is checked here: an unpaired
    // surrogate, a control character, a leading byte order mark (dropped) and the declaration,
    // whose encoding is not applied but must be well-formed.
    struct Case
    {
        const char* what;
        QString text;
        bool accepted;
    };
    // Text cannot carry a wrong encoding, so an unknown encoding name in the declaration is
    // accepted here, though the byte form refuses it; a duplicated encoding attribute is still a
    // malformed declaration and is refused.
    const Case cases[] = {
        {"a byte order mark first", QChar(0xFEFF) + q(xmldict("<key>v</key><string>x</string>")),
         true},
        {"two byte order marks first",
         QString(2, QChar(0xFEFF)) + q(xmldict("<key>v</key><string>x</string>")), false},
        {"a fifth-edition name and a version 1.x",
         q("<?xml version=\"1.5\"?><xmldict><key>v</key><string><ſ/></string></xmldict>"), true},
        {"an attribute name with U+00BF", q("<xmldict ¿x=\"1\"/>"), false},
        {"an unpaired surrogate",
         q(xmldict("<key>v</key><string>")) + QChar(0xDC00) + q("</string></xmldict>"), false},
        {"a raw control character", q(xmldict("<key>v</key><string>\x02</string>")), false},
        {"a reference to a control character", q(xmldict("<key>v</key><string>&#2;</string>")),
         true},
        {"text after the root", q(xmldict("<key>v</key><string>x</string>")) + "x", false},
        {"a declaration naming its encoding twice (found by fuzzing)",
         q("<?xml version=\"1.0\" encoding=\"UTF0\" encoding=\"UTF-8\"?><xmldict/>"), false},
        {"a declaration naming an encoding nobody knows",
         q("<?xml version=\"1.0\" encoding=\"x-unknown\"?><xmldict/>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = prefilled();
        EXPECT_EQ(XMLDictionary::LoadXML(d, c.text), c.accepted);
        // Accepted rows check only the return value; the values are checked by the byte-form
        // table.
        if (!c.accepted)
            expectPrefilledUnchanged(*d);
    }
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(XmlReaderFile, WhatCanAndCannotBeRead)
{
    TempDir dir;
    fs::create_directory(dir / "folder");
    // The blank and the empty file hold no root element, so they are refused like broken markup,
    // not read as an empty dictionary.
    writeFile(dir / "blank.xml", " \n\t\n");
    writeFile(dir / "empty.xml", "");
    writeFile(dir / "broken.xml", "<xmldict><key>k</key><integer>1</integer>");
    writeFile(dir / "good.xml", xmldict("<key>k</key><integer>1</integer>"));
    writeFile(dir / "good.plist", plist("<key>k</key><integer>1</integer>"));
    // Only regular files are read, and nothing waits: not a FIFO without a writer, a device
    // without an end or a socket.
    makeFifo(dir / "fifo.xml");
    FifoUnblocker unblocker(dir / "fifo.xml");
    // zero.xml links to a device with no end and link.xml to a regular file; the second is read,
    // so a symbolic link is followed when its target is a regular file.
    fs::create_symlink("/dev/zero", dir / "zero.xml");
    fs::create_symlink(dir / "good.xml", dir / "link.xml");
    makeSocket(dir / "socket.xml");
    struct Case
    {
        const char* name;
        bool accepted;
    };
    const Case cases[] = {
        {"missing.xml", false}, {"folder", false},  {"blank.xml", false},  {"empty.xml", false},
        {"broken.xml", false},  {"good.xml", true}, {"good.plist", true},  {"fifo.xml", false},
        {"zero.xml", false},    {"link.xml", true}, {"socket.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = prefilled();
        EXPECT_EQ(XMLDictionary::LoadXML(d, FolderItem(dir / c.name)), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(d->Value("k").toInteger(), 1);
            EXPECT_EQ(d->Value("keep").toString(), QStringLiteral("old"));
        } else {
            expectPrefilledUnchanged(*d);
        }
    }
    // After the loop: the refused load of missing.xml created no file, the FIFO is still in place,
    // and the unblocker reports it was never needed.
    EXPECT_FALSE(fs::exists(dir / "missing.xml"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.xml"));
    EXPECT_FALSE(unblocker.unblocked()) << "the reader waited on the FIFO";
}

TEST(XmlReaderFile, NonAsciiContent)
{
    TempDir dir;
    // The key is Cyrillic and the value reaches beyond the BMP, so both the key lookup and the
    // value need the file read as UTF-8.
    writeFile(dir / "settings.xml", xmldict("<key>ключ</key><string>café ☕ 日本 😀</string>"));
    auto d = std::make_shared<Dictionary>();
    EXPECT_TRUE(XMLDictionary::LoadXML(d, FolderItem(dir / "settings.xml")));
    EXPECT_EQ(d->Value(QString::fromUtf8("ключ")).toString(), QString::fromUtf8("café ☕ 日本 😀"));
}

// ---------------------------------------------------------------------------------------------
// Pairing keys with values

struct Entry
{
    // Keys are UTF-8 literals that expectEntries converts with QString::fromUtf8.
    const char* key;
    Variant value;
};

void expectEntries(const Dictionary& d, const std::vector<Entry>& entries)
{
    // The count check makes extra entries fail as well, not only missing or wrong ones.
    EXPECT_EQ(d.Count(), int(entries.size()));
    for (const Entry& e : entries) {
        EXPECT_TRUE(d.HasKey(QString::fromUtf8(e.key))) << '"' << e.key << '"';
        EXPECT_EQ(d.Value(QString::fromUtf8(e.key)), e.value) << '"' << e.key << '"';
    }
}

TEST(XmlReaderPairing, KeysMeetTheirValues)
{
    const Variant one(int32_t(1)), two(int32_t(2)), three(int32_t(3));
    struct Case
    {
        const char* what;
        std::string body;
        std::vector<Entry> expected;
    };
    // Pairing as the rows fix it: a value waits for a key, and a key waits for its value across
    // comments, instructions, text and CDATA. An unknown element uses up the pending key, two keys
    // in a row leave the value after them unpaired, and a repeated key in any letter case keeps
    // only the later value. Empty keys, whether "<key></key>" or "<key/>", are one and the same
    // key.
    const Case cases[] = {
        {"plain pairs",
         "<key>a</key><integer>1</integer><key>b</key><integer>2</integer>",
         {{"a", one}, {"b", two}}},
        {"value without a key is dropped",
         "<integer>1</integer><key>b</key><integer>2</integer>",
         {{"b", two}}},
        {"key without a value is dropped",
         "<key>a</key><integer>1</integer><key>b</key>",
         {{"a", one}}},
        {"two keys in a row lose the value after them",
         "<key>a</key><key>b</key><integer>1</integer><key>c</key><integer>3</integer>",
         {{"c", three}}},
        {"a key twice: the later value wins",
         "<key>a</key><integer>1</integer><key>a</key><integer>2</integer>",
         {{"a", two}}},
        {"a key twice in another letter case: the later value wins",
         "<key>Name</key><integer>1</integer><key>NAME</key><integer>2</integer>",
         {{"name", two}}},
        {"comment, instruction and whitespace keep the key",
         "<key>a</key>\n\t<!-- note -->\n<?pi x?>\n\t<integer>1</integer>",
         {{"a", one}}},
        {"text and CDATA between key and value keep the key",
         "<key>a</key>stray text<![CDATA[stray]]><integer>1</integer>",
         {{"a", one}}},
        {"an unknown element uses up the key",
         "<key>a</key><unknown>1</unknown><integer>1</integer><key>b</key><integer>2</integer>",
         {{"b", two}}},
        {"attributes on value elements are ignored",
         "<key>a</key><integer base=\"16\">1</integer>",
         {{"a", one}}},
        {"null stores nil under its key", "<key>a</key><null/>", {{"a", Variant()}}},
        {"empty key is a key",
         "<key></key><integer>1</integer><key/><integer>2</integer>",
         {{"", two}}},
        {"key text keeps its whitespace", "<key> a </key><integer>1</integer>", {{" a ", one}}},
        {"an empty container", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(d, q(xmldict(c.body))));
        expectEntries(*d, c.expected);

        // The same rules hold inside a plist's dict and inside a nested dict.
        auto p = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(p, q(plist(c.body))));
        expectEntries(*p, c.expected);

        // The nested dict sits under key n of the root, so its body obeys the same rules one level
        // down.
        auto n = std::make_shared<Dictionary>();
        EXPECT_TRUE(
            XMLDictionary::LoadXML(n, q(xmldict("<key>n</key><dict>" + c.body + "</dict>"))));
        // The if treats an empty answer from objectAs as "no Dictionary" and reports that as its
        // own failure.
        if (const auto inner = n->Value("n").objectAs<Dictionary>())
            expectEntries(*inner, c.expected);
        else
            ADD_FAILURE() << "no nested Dictionary";
    }
}

TEST(XmlReaderPairing, ArraysAppendEveryValueAndIgnoreKeys)
{
    // Inside an array every value element is appended in order and keys are skipped, even two in a
    // row. The unknown element adds nothing, so the integers, null, inner array and dict give
    // seven items.
    const Variant list = readValue("<array>"
                                   "<integer>1</integer>"
                                   "<key>k</key><integer>2</integer>"
                                   "<key>x</key><key>y</key><integer>3</integer>"
                                   "<unknown/>"
                                   "<!-- c --><integer>4</integer>"
                                   "<null/>"
                                   "<array><string>in</string></array>"
                                   "<key>d</key><dict><key>a</key><true/></dict>"
                                   "</array>");
    const auto items = list.objectAs<Collection>();
    ASSERT_TRUE(items);
    ASSERT_EQ(items->Count(), 7);
    // Collection items are numbered from 1, so items 1 to 4 are the Integers 1 to 4.
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(items->Item(i), Variant(int32_t(i))) << i;
    EXPECT_TRUE(items->Item(5).isNil());
    const auto inner = items->Item(6).objectAs<Collection>();
    ASSERT_TRUE(inner);
    ASSERT_EQ(inner->Count(), 1);
    EXPECT_EQ(inner->Item(1).toString(), QStringLiteral("in"));
    const auto dict = items->Item(7).objectAs<Dictionary>();
    ASSERT_TRUE(dict);
    expectEntries(*dict, {{"a", Variant(true)}});
}

TEST(XmlReaderPairing, ElementNamesIgnoreLetterCase)
{
    auto d = std::make_shared<Dictionary>();
    EXPECT_TRUE(
        XMLDictionary::LoadXML(d, q(xmldict("<KEY>s</KEY><STRING>text</STRING>"
                                            "<Key>i</Key><INTEGER>5</INTEGER>"
                                            "<kEY>r</kEY><Real>2.5</Real>"
                                            "<key>t</key><TRUE/>"
                                            "<key>f</key><False/>"
                                            "<key>n</key><NULL/>"
                                            "<key>c</key><COLOR>#FF</COLOR>"
                                            "<key>b</key><DATA>SGVsbG8=</DATA>"
                                            "<key>w</key><DATE>2024-05-01T12:00:00Z</DATE>"
                                            "<key>a</key><Array><Integer>1</Integer></Array>"
                                            "<key>d</key><Dict><KEY>x</KEY><String>y</String>"
                                            "</Dict>"))));
    // Eleven entries, one for each value kind, each spelt in another letter case: the Color text
    // #FF reads as 255 and the data text SGVsbG8= as the bytes Hello.
    EXPECT_EQ(d->Count(), 11);
    EXPECT_EQ(d->Value("s").toString(), QStringLiteral("text"));
    EXPECT_EQ(d->Value("i"), Variant(int32_t(5)));
    EXPECT_EQ(d->Value("r"), Variant(2.5));
    EXPECT_EQ(d->Value("t"), Variant(true));
    EXPECT_EQ(d->Value("f"), Variant(false));
    EXPECT_TRUE(d->HasKey("n"));
    EXPECT_TRUE(d->Value("n").isNil());
    EXPECT_EQ(d->Value("c"), Variant(Color{255}));
    ASSERT_TRUE(d->Value("b").objectAs<MemoryBlock>());
    EXPECT_EQ(d->Value("b").objectAs<MemoryBlock>()->bytes(), QByteArray("Hello"));
    EXPECT_EQ(d->Value("w"), Variant(Date::fromSecondsSinceEpoch(1714564800)));
    ASSERT_TRUE(d->Value("a").objectAs<Collection>());
    EXPECT_EQ(d->Value("a").objectAs<Collection>()->Item(1), Variant(int32_t(1)));
    ASSERT_TRUE(d->Value("d").objectAs<Dictionary>());
    EXPECT_EQ(d->Value("d").objectAs<Dictionary>()->Value("x").toString(), QStringLiteral("y"));
}

// ---------------------------------------------------------------------------------------------
// Merging into what the dictionary already holds

TEST(XmlReaderMerge, DictEntriesMergeRecursivelyOtherEntriesReplace)
{
    auto d = std::make_shared<Dictionary>();
    auto inner = std::make_shared<Dictionary>();
    auto deep = std::make_shared<Dictionary>();
    deep->SetValue("x", Variant(int32_t(1)));
    inner->SetValue("a", Variant(int32_t(1)));
    inner->SetValue("b", Variant(int32_t(2)));
    inner->SetValue("deep", Variant(deep));
    auto oldList = std::make_shared<Collection>();
    oldList->Add(Variant(int32_t(1)));
    oldList->Add(Variant(int32_t(2)));
    d->SetValue("inner", Variant(inner));
    d->SetValue("list", Variant(oldList));
    d->SetValue("number", Variant(int32_t(5)));
    // "gone" holds a Dictionary that a String replaces, and "untouched" is in no document, so the
    // count after the load stays at five.
    d->SetValue("gone", Variant(std::make_shared<Dictionary>()));
    d->SetValue("untouched", "stays");

    // A dict under a key that already holds a Dictionary merges into it, recursively through
    // "deep". An array, a dict over a value that is no Dictionary, and a string over a Dictionary
    // each replace the old value.
    EXPECT_TRUE(XMLDictionary::LoadXML(
        d, q(xmldict("<key>inner</key><dict>"
                     "<key>b</key><integer>20</integer>"
                     "<key>c</key><integer>30</integer>"
                     "<key>deep</key><dict><key>y</key><integer>2</integer></dict>"
                     "</dict>"
                     "<key>list</key><array><integer>9</integer></array>"
                     "<key>number</key><dict><key>z</key><integer>3</integer></dict>"
                     "<key>gone</key><string>replaced</string>"))));

    EXPECT_EQ(d->Count(), 5);
    // The Dictionary already there takes the entries in: the same object, old keys kept.
    EXPECT_EQ(d->Value("inner").objectAs<Dictionary>(), inner);
    expectEntries(*inner, {{"a", Variant(int32_t(1))},
                           {"b", Variant(int32_t(20))},
                           {"c", Variant(int32_t(30))},
                           {"deep", Variant(deep)}});
    expectEntries(*deep, {{"x", Variant(int32_t(1))}, {"y", Variant(int32_t(2))}});

    // An array replaces the old Collection; it is not appended to.
    const auto list = d->Value("list").objectAs<Collection>();
    ASSERT_TRUE(list);
    // A new Collection is made and the old one is not emptied: oldList still holds its two items
    // afterwards.
    EXPECT_NE(list, oldList);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1), Variant(int32_t(9)));
    EXPECT_EQ(oldList->Count(), 2);

    // A dict replaces a value that is not a Dictionary, and a string replaces a Dictionary.
    const auto number = d->Value("number").objectAs<Dictionary>();
    ASSERT_TRUE(number);
    expectEntries(*number, {{"z", Variant(int32_t(3))}});
    EXPECT_EQ(d->Value("gone").toString(), QStringLiteral("replaced"));
    EXPECT_EQ(d->Value("untouched").toString(), QStringLiteral("stays"));
}

TEST(XmlReaderMerge, TwoDictsUnderOneKeyMerge)
{
    // Within one document, a second dict under the same key merges into the first as into a
    // preloaded one, so b takes the later 3; a second array replaces the first.
    auto d = std::make_shared<Dictionary>();
    EXPECT_TRUE(
        XMLDictionary::LoadXML(d, q(xmldict("<key>d</key><dict><key>a</key><integer>1</integer>"
                                            "<key>b</key><integer>2</integer></dict>"
                                            "<key>d</key><dict><key>b</key><integer>3</integer>"
                                            "<key>c</key><integer>4</integer></dict>"
                                            "<key>l</key><array><integer>1</integer></array>"
                                            "<key>l</key><array><integer>2</integer></array>"))));
    const auto merged = d->Value("d").objectAs<Dictionary>();
    ASSERT_TRUE(merged);
    expectEntries(
        *merged,
        {{"a", Variant(int32_t(1))}, {"b", Variant(int32_t(3))}, {"c", Variant(int32_t(4))}});
    const auto list = d->Value("l").objectAs<Collection>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->Item(1), Variant(int32_t(2)));
}

// ---------------------------------------------------------------------------------------------
// Text forms of values

TEST(XmlReaderTextForms, Integers)
{
    struct Case
    {
        std::string text;
        int32_t expected;
    };
    // Integer text is read as a number that may carry a fraction or exponent, then cut toward zero
    // and clamped to 32 bits: 1e3 gives 1000, -12.9 gives -12 and 2147483648 gives kIntMax.
    // Reading stops at the first character that cannot go on, so 12abc gives 12 and 0x1F gives 0.
    // Leading whitespace is skipped.
    const Case cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+5", 5},
        {"007", 7},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"0x1F", 0},
        {" 42", 42},
        {"\n\t\t42\n\t", 42},
        {"1e3", 1000},
        {"12.9", 12},   // the fraction is dropped, not rounded
        {"-12.9", -12}, // toward zero
        {".5", 0},
        {"2147483647", kIntMax},
        {"-2147483648", kIntMin},
        {"2147483648", kIntMax},
        {"-99999999999", kIntMin},
        {"1e10", kIntMax},
        {"1e400", kIntMax},
        {"-1e400", kIntMin},
        {"1e-400", 0}, // below a Double's range: 0, not the largest value
        {"-1e-400", 0},
        {"1" + std::string(400, '0'), kIntMax},
    };
    for (const Case& c : cases) {
        const Variant v = readValue("<integer>" + c.text + "</integer>");
        // The kind must stay Integer even for text that is no number, which reads as 0.
        EXPECT_EQ(v.type(), Variant::TypeInteger) << '"' << c.text << '"';
        EXPECT_EQ(v.toInteger(), c.expected) << '"' << c.text << '"';
    }
}

TEST(XmlReaderTextForms, Reals)
{
    struct Case
    {
        std::string text;
        double expected;
    };
    // Real text stops at the first character that cannot continue it, so 1.5xyz gives 1.5 and abc
    // gives 0; inf, -inf and overflowing exponents give infinity. NaN never equals itself, so it
    // is checked apart below.
    const Case cases[] = {
        // clang-format off
        {"3.25", 3.25},       {".5", 0.5},       {"-.25", -0.25},  {"3.0", 3.0},   {"7", 7.0},
        {"1.5xyz", 1.5},      {"abc", 0.0},      {"", 0.0},        {"  2.5", 2.5}, {"1E3", 1000.0},
        {"-2.5e-3", -0.0025}, {"1e300", 1e300},  {"1e-05", 1e-05}, {"inf", kInf},  {"-inf", -kInf},
        {"1e400", kInf},      {"-1e400", -kInf},
        {"1e-400", 0.0},      {"-1e-400", -0.0}, // below the range: zero, not infinity
        // clang-format on
    };
    for (const Case& c : cases) {
        const Variant v = readValue("<real>" + c.text + "</real>");
        EXPECT_EQ(v.type(), Variant::TypeDouble) << '"' << c.text << '"';
        EXPECT_EQ(v.toDouble(), c.expected) << '"' << c.text << '"';
    }
    const Variant nan = readValue("<real>nan</real>");
    EXPECT_EQ(nan.type(), Variant::TypeDouble);
    EXPECT_TRUE(std::isnan(nan.toDouble()));
}

TEST(XmlReaderTextForms, Colors)
{
    struct Case
    {
        std::string text;
        uint32_t expected;
    };
    // The first character is skipped whatever it is and the rest is read as hexadecimal: #1a2B3c
    // gives 0x1A2B3C, FF loses its first F and gives 0xF, and a lone # gives 0.
    const Case cases[] = {
        {"#FF", 0xFF},
        {"#ff", 0xFF},
        {"#0", 0},
        {"#FFFFFF", 0xFFFFFF},
        {"#1a2B3c", 0x1A2B3C},
        {"#FF0000", 0xFF0000},
        {"FF", 0xF}, // the first character is skipped whatever it is
        {"#", 0},
    };
    for (const Case& c : cases) {
        const Variant v = readValue("<color>" + c.text + "</color>");
        EXPECT_EQ(v.type(), Variant::TypeColor) << '"' << c.text << '"';
        EXPECT_EQ(v.toColor().rgb, c.expected) << '"' << c.text << '"';
    }
}

TEST(XmlReaderTextForms, DataSkipsCharactersOutsideTheAlphabet)
{
    struct Case
    {
        std::string text;
        QByteArray expected;
    };
    // Line breaks, indents and stray punctuation inside the base64 text do not change the bytes:
    // SGVsbG8= is Hello, AP8= is the bytes 00 FF, and whitespace alone still gives a MemoryBlock,
    // an empty one.
    const Case cases[] = {
        {"SGVsbG8=", "Hello"},
        {"\n\tSGVs\n\tbG8=\n\t", "Hello"},
        {"\r\n  SGVs\r\n  bG8=\r\n", "Hello"},
        {"SG!V*s b?G8=", "Hello"},
        {"AP8=", QByteArray("\x00\xff", 2)},
        {"", QByteArray()},
        {"\n\t\n", QByteArray()},
    };
    for (const Case& c : cases) {
        const Variant v = readValue("<data>" + c.text + "</data>");
        if (const auto block = v.objectAs<MemoryBlock>())
            EXPECT_EQ(block->bytes(), c.expected) << '"' << c.text << '"';
        else
            ADD_FAILURE() << "no MemoryBlock for \"" << c.text << '"';
    }
}

TEST(XmlReaderTextForms, StringsReadExactly)
{
    struct Case
    {
        const char* what;
        std::string content;
        std::string expected;
    };
    // String content is the element's inner text exactly: whitespace is kept and entities in
    // direct text are decoded, but CDATA, comments, instructions and child elements stay markup,
    // so an &amp; inside a child stays escaped. References 13 and 10 give a real CR and LF.
    const Case cases[] = {
        {"plain", "Marrowind", "Marrowind"},
        {"empty", "", ""},
        {"leading and trailing spaces", " two words ", " two words "},
        {"line breaks and tabs around", "\n\t line\n\tnext \n", "\n\t line\n\tnext \n"},
        {"whitespace only", " \t \n ", " \t \n "},
        {"entities", "a &amp; b &lt;c&gt; &quot;&apos;&#65;&#x263A;", "a & b <c> \"'A\u263a"},
        {"non-ASCII", "café ☕ 日本 😀", "café ☕ 日本 😀"},
        {"CDATA section", "<![CDATA[a<b & c]]>", "<![CDATA[a<b & c]]>"},
        {"text around CDATA", "x <![CDATA[y]]> z", "x <![CDATA[y]]> z"},
        {"comment", "x<!-- note -->y", "x<!-- note -->y"},
        {"processing instruction", "x<?pi data?>y", "x<?pi data?>y"},
        {"child element", "x<b>bold</b>y", "x<b>bold</b>y"},
        {"child element with an escaped character", "<b>&amp;</b>", "<b>&amp;</b>"},
        {"carriage returns written as references", "a&#13;&#10;b&#13;c", "a\r\nb\rc"},
        // Only the document's own first character can be a byte order mark.
        {"U+FEFF first", "\uFEFFx", "\uFEFFx"},
        {"U+FEFF twice first", "\uFEFF\uFEFF1", "\uFEFF\uFEFF1"},
        {"U+FEFF as a reference", "&#xFEFF;x", "\uFEFFx"},
        {"U+FEFF first in a child element", "<b>\uFEFF</b>", "<b>\uFEFF</b>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Variant v = readValue("<string>" + c.content + "</string>");
        EXPECT_EQ(v.type(), Variant::TypeString);
        EXPECT_EQ(v.toString(), q(c.expected)); // letter case matters here
        // A String in a plist reads the same way.
        auto d = std::make_shared<Dictionary>();
        EXPECT_TRUE(
            XMLDictionary::LoadXML(d, q(plist("<key>v</key><string>" + c.content + "</string>"))));
        EXPECT_EQ(d->Value("v").toString(), q(c.expected));
    }
}

TEST(XmlReaderTextForms, StringCaseIsKept)
{
    // Strings compare ignoring case in the program, so check the exact characters.
    const Variant v = readValue("<string>MiXeD</string>");
    EXPECT_EQ(v.toString().toStdString(), "MiXeD");
}

TEST(XmlReaderTextForms, Dates)
{
    struct Case
    {
        std::string text;
        bool readable;
        qint64 secondsSinceEpoch;
    };
    // Offsets are applied: 12:00 at +02:00 is 7200 seconds before the Z row, 1714557600, and at
    // -05:30 it is 19800 seconds after, 1714584600. A text with no offset, and the two rows whose
    // offset carries them past the four-digit range, come back as nil.
    const Case cases[] = {
        {"2024-05-01T12:00:00Z", true, 1714564800},
        {"2024-05-01T12:00:00+02:00", true, 1714557600},
        {"2024-05-01T12:00:00-05:30", true, 1714584600},
        {"1970-01-01T00:00:00Z", true, 0},
        {"not a date", false, 0},
        {"", false, 0},
        {"2024-05-01T12:00:00", false, 0}, // no offset: which moment is meant is unknown
        // Moments the four-digit text form could not write back.
        {"9999-12-31T23:00:00-05:00", false, 0},
        {"0001-01-01T00:00:00+01:00", false, 0},
        {"9999-12-31T23:59:59Z", true, 253402300799},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto d = std::make_shared<Dictionary>();
        d->SetValue("v", "before"); // an unreadable date still replaces it, with nil
        EXPECT_TRUE(
            XMLDictionary::LoadXML(d, q(xmldict("<key>v</key><date>" + c.text + "</date>"))));
        EXPECT_TRUE(d->HasKey("v"));
        if (c.readable) {
            EXPECT_EQ(d->Value("v").type(), Variant::TypeDate);
            EXPECT_EQ(d->Value("v").toDate(), Date::fromSecondsSinceEpoch(c.secondsSinceEpoch));
        } else {
            EXPECT_TRUE(d->Value("v").isNil());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// File references

std::string saveInfoLines(const std::string& path)
{
    // Broken into lines and indented, as a document holds it.
    const std::string base64 = QByteArray::fromStdString(path).toBase64().toStdString();
    // The base64 of the path's bytes is cut into lines of 10 characters, each followed by a
    // newline and a tab, so the reader must ignore that whitespace in file text.
    std::string text = "\n\t";
    for (size_t i = 0; i < base64.size(); i += 10)
        text += base64.substr(i, 10) + "\n\t";
    return text;
}

TEST(XmlReaderFileReference, ResolvesWhenTheItemExists)
{
    TempDir dir;
    const fs::path folder = dir / "Input Files";
    const fs::path unicodeFolder = dir / "café ☕";
    const fs::path file = dir / "notes.txt";
    fs::create_directory(folder);
    fs::create_directory(unicodeFolder);
    writeFile(file, "x");
    // Nothing is made at missing, and its entry already holds a String, so an unresolved reference
    // must replace it with nil rather than be skipped.
    const fs::path missing = dir / "gone";

    auto d = std::make_shared<Dictionary>();
    d->SetValue("missing", "before");
    EXPECT_TRUE(XMLDictionary::LoadXML(
        d,
        q(xmldict("<key>folder</key><file>" + saveInfoLines(folder.string()) + "</file>" +
                  "<key>unicode</key><file>" + saveInfoLines(unicodeFolder.string()) + "</file>" +
                  "<key>file</key><file>" + saveInfoLines(file.string()) + "</file>" +
                  "<key>missing</key><file>" + saveInfoLines(missing.string()) + "</file>"))));

    struct Case
    {
        const char* key;
        fs::path expected;
    };
    // A folder, a folder with a non-ASCII name and a plain file must each resolve to their exact
    // paths.
    const Case cases[] = {{"folder", folder}, {"unicode", unicodeFolder}, {"file", file}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (const auto item = d->Value(c.key).objectAs<FolderItem>())
            EXPECT_EQ(item->path(), c.expected);
        else
            ADD_FAILURE() << "no FolderItem";
    }
    EXPECT_TRUE(d->HasKey("missing"));
    EXPECT_TRUE(d->Value("missing").isNil());
}

// ---------------------------------------------------------------------------------------------
// Nesting depth

// A document whose elements stand levels deep, counting the root as level 1: dicts (or arrays)
// nested inside each other, the innermost one holding one value element, which is the last
// level. A text node inside that element is not an element level.
std::string nestedDocument(int levels, const std::string& container, const std::string& value)
{
    const bool dict = container == "dict";
    std::string text = "<xmldict>";
    // levels - 2 containers stand between the root at level 1 and the value at the last level,
    // each after the key k; for levels 512 that is 510 containers. Keys inside arrays are skipped
    // on reading, so the array form still nests plain arrays.
    for (int i = 0; i < levels - 2; ++i)
        text += "<key>k</key><" + container + ">";
    // Only the innermost dict needs the key v for its value; in an array the value is simply
    // appended.
    text += (dict ? "<key>v</key>" : std::string()) + value;
    for (int i = 0; i < levels - 2; ++i)
        text += "</" + container + ">";
    return text + "</xmldict>";
}

// The value at the bottom of nestedDocument's containers, and how many containers lead to it.
Variant bottomValue(Variant v, int& containers)
{
    containers = 0;
    // Dictionaries are followed through k while they have it, and the innermost through v; arrays
    // through their first item. Each step counts one container, and the first value that is
    // neither ends the walk.
    for (;;) {
        if (const auto dict = v.objectAs<Dictionary>())
            v = dict->Value(dict->HasKey("k") ? "k" : "v");
        else if (const auto list = v.objectAs<Collection>())
            v = list->Item(1);
        else
            return v;
        ++containers;
    }
}

TEST(XmlReaderNesting, DeepDocumentsAreRefusedWithoutHarm)
{
    const std::string kInteger = "<integer>7</integer>";
    const std::string kTrue = "<true/>";
    struct Case
    {
        int levels;
        const char* container;
        std::string value;
        bool accepted;
    };
    // 512 levels are read and 513 refused for both containers and both values; every refusal, even
    // at 100,000 levels, must answer false and leave prefilled's entries as they were.
    const Case cases[] = {
        {100, "dict", kInteger, true},     {100, "array", kInteger, true},
        {512, "array", kTrue, true},       {512, "array", kInteger, true},
        {512, "dict", kTrue, true},        {512, "dict", kInteger, true},
        {513, "array", kTrue, false},      {513, "dict", kInteger, false},
        {600, "dict", kInteger, false},    {600, "array", kInteger, false},
        {100000, "dict", kInteger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels of " + c.container + ", " + c.value);
        auto d = prefilled();
        const QString text = q(nestedDocument(c.levels, c.container, c.value));
        EXPECT_EQ(XMLDictionary::LoadXML(d, text), c.accepted);
        if (!c.accepted) {
            expectPrefilledUnchanged(*d);
            continue;
        }
        int containers = 0;
        const Variant bottom = bottomValue(d->Value("k"), containers);
        // The walk starts at the first container, under k of the root, so it must meet levels - 2
        // containers, as nestedDocument builds them.
        EXPECT_EQ(containers, c.levels - 2);
        EXPECT_EQ(bottom, c.value == kTrue ? Variant(true) : Variant(int32_t(7)));
    }
}

TEST(XmlReaderNesting, BothDialectsAllowTheSameNesting)
{
    // As deep as an xmldict document may be: its property-list form, one element deeper
    // below the root, reads back too.
    auto original = std::make_shared<Dictionary>();
    auto inner = original;
    // The loop hangs kMaxDepth - 2 dictionaries below original, so with the root at level 1 the
    // final true stands at level kMaxDepth in the xmldict. The plist's extra dict puts it one
    // level deeper, and both texts must still load.
    for (int level = 2; level < XMLDictionary::kMaxDepth; ++level) {
        auto next = std::make_shared<Dictionary>();
        inner->SetValue("k", Variant(next));
        inner = next;
    }
    inner->SetValue("k", true);
    for (const bool asPlist : {false, true}) {
        auto back = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(back, XMLDictionary::ExportXMLString(original, asPlist)))
            << (asPlist ? "plist" : "xmldict");
    }
}

TEST(XmlReaderNesting, DeepMarkupInsideAValueCountsToo)
{
    // 600 nested b elements inside a String are markup, not containers, yet they count toward the
    // same depth limit, so the load is refused and nothing is applied.
    std::string markup;
    for (int i = 0; i < 600; ++i)
        markup += "<b>";
    for (int i = 0; i < 600; ++i)
        markup += "</b>";
    auto d = prefilled();
    EXPECT_FALSE(
        XMLDictionary::LoadXML(d, q(xmldict("<key>k</key><string>" + markup + "</string>"))));
    expectPrefilledUnchanged(*d);
}

// ---------------------------------------------------------------------------------------------
// The budget of work

// An xmldict document whose only entry "a" is an array holding count times item.
QByteArray arrayDocument(qint64 count, const QByteArray& item)
{
    // item.repeated makes count copies; with the root, key and array, an item of one element gives
    // count + 3 elements in all.
    return "<xmldict><key>a</key><array>" + item.repeated(qsizetype(count)) + "</array></xmldict>";
}

// An xmldict document of chains: entry "c<i>" is a dict chain levels deep, a dict in each,
// the last one holding true; as many chains as fit the nesting budget, or one more.
QByteArray chainsDocument(int levels, bool oneTooMany, qint64* elements = nullptr)
{
    // A chain's elements stand at depths 2 (its key and outer dict) to levels + 1.
    qint64 chainNesting = 0;
    // chainNesting adds two for each depth from 2 to levels + 1; for levels 509 that is 2 × (2 + …
    // + 510) = 260608.
    for (int depth = 2; depth <= levels + 1; ++depth)
        chainNesting += 2 * depth;
    // chains is how many whole chainNesting amounts fit in kMaxNesting - 1, plus one when
    // oneTooMany asks for a document just over the budget.
    const qint64 chains = (XMLDictionary::kMaxNesting - 1) / chainNesting + (oneTooMany ? 1 : 0);
    QByteArray chain;
    // Each chain is levels - 1 pairs of key and dict, ending in a key and true; the outer key c<i>
    // and its dict wrap it below.
    for (int i = 1; i < levels; ++i)
        chain += "<key>k</key><dict>";
    chain += "<key>k</key><true/>";
    for (int i = 1; i < levels; ++i)
        chain += "</dict>";
    QByteArray text = "<xmldict>";
    for (qint64 i = 0; i < chains; ++i)
        text += "<key>c" + QByteArray::number(i) + "</key><dict>" + chain + "</dict>";
    if (elements != nullptr)
        *elements = 1 + chains * 2 * qint64(levels);
    return text + "</xmldict>";
}

TEST(XmlReaderBudget, DocumentsBeyondTheBudgetAreRefused)
{
    const qint64 elementsLeft = XMLDictionary::kMaxElements - 3; // root, key, array
    struct Case
    {
        const char* what;
        QByteArray text;
        bool accepted;
    };
    // The element, nesting and container limits are each probed just inside and just outside. The
    // same 200,000 empty dicts are refused as <dict/> but accepted with line breaks and indents
    // around them, so the container limit depends on the bytes the containers take; the element's
    // letter case plays no part.
    const Case cases[] = {
        {"elements: as many as allowed", arrayDocument(elementsLeft, "<true/>"), true},
        {"elements: one more", arrayDocument(elementsLeft + 1, "<true/>"), false},
        {"nesting: chains 509 deep, as many as allowed", chainsDocument(509, false), true},
        {"nesting: one chain more", chainsDocument(509, true), false},
        {"nesting: chains 100 deep, one chain more", chainsDocument(100, true), false},
        {"containers: 70,000 empty dicts", arrayDocument(70000, "<dict/>"), true},
        {"containers: 200,000 empty dicts", arrayDocument(200000, "<dict/>"), false},
        {"containers: 200,000 empty arrays, in capitals", arrayDocument(200000, "<ARRAY/>"), false},
        {"containers: 200,000 empty dicts, 17 bytes each",
         arrayDocument(200000, "\n\t\t<dict>\n\t\t</dict>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = prefilled();
        EXPECT_EQ(XMLDictionary::LoadXMLBytes(d, c.text), c.accepted);
        if (!c.accepted)
            expectPrefilledUnchanged(*d);
    }
}

TEST(XmlReaderBudget, WhatTheWriterWritesIsWithinIt)
{
    // Many empty containers, each written on two lines: the container limit is the tightest.
    auto containers = std::make_shared<Dictionary>();
    auto list = std::make_shared<Collection>();
    for (int i = 0; i < 200000; ++i)
        list->Add(Variant(std::make_shared<Dictionary>()));
    containers->SetValue("list", Variant(list));
    for (const bool asPlist : {false, true}) {
        SCOPED_TRACE(asPlist ? "plist" : "xmldict");
        const QString text = XMLDictionary::ExportXMLString(containers, asPlist);
        // ExportXMLString must give a non-empty text here, and both dialects must read all 200,000
        // back, the plist one element deeper.
        ASSERT_FALSE(text.isEmpty());
        auto back = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(back, text));
        EXPECT_EQ(back->Value("list").objectAs<Collection>()->Count(), 200000);
    }
}

TEST(XmlWriterBudget, ContentBeyondTheReadersBudgetIsNotWritten)
{
    // Chains 509 deep: the nesting limit. The read dictionary holds as many as are allowed.
    auto within = std::make_shared<Dictionary>();
    // Both dictionaries are read from the same largest allowed chains document, so each holds as
    // much nesting as the reader allows.
    ASSERT_TRUE(XMLDictionary::LoadXMLBytes(within, chainsDocument(509, false)));
    auto beyond = std::make_shared<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXMLBytes(beyond, chainsDocument(509, false)));
    // A further key holding an existing chain puts beyond one chain past the nesting budget, which
    // the writer must refuse to write.
    beyond->SetValue("one chain more", within->Value("c0"));
    // One string beyond the largest document.
    auto large = std::make_shared<Dictionary>();
    // A String as long as the whole document bound: with the markup around it the text would
    // exceed kMaxDocumentBytes.
    large->SetValue("s", QString(qsizetype(XMLDictionary::kMaxDocumentBytes), QLatin1Char('x')));
    TempDir dir;
    struct Case
    {
        const char* what;
        std::shared_ptr<Dictionary> dictionary;
        bool written;
    };
    const Case cases[] = {
        {"chains, as many as allowed", within, true},
        {"one chain more", beyond, false},
        {"a string of 64 MiB", large, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // ExportXMLString answers a refusal with an empty text, so isEmpty means "not written".
        EXPECT_EQ(XMLDictionary::ExportXMLString(c.dictionary, false).isEmpty(), !c.written);
        // The plist is one level deeper, so it may be refused where the xmldict is not; what
        // is written reads back.
        const QString plist = XMLDictionary::ExportXMLString(c.dictionary, true);
        if (!plist.isEmpty()) {
            auto back = std::make_shared<Dictionary>();
            EXPECT_TRUE(XMLDictionary::LoadXML(back, plist));
        }
        // The file is seeded with "old", so a refused SaveXML can be seen to leave the existing
        // file untouched rather than cut it short.
        writeFile(dir / "settings.xml", "old");
        EXPECT_EQ(XMLDictionary::SaveXML(c.dictionary, FolderItem(dir / "settings.xml"), false),
                  c.written);
        if (!c.written) {
            EXPECT_EQ(readFile(dir / "settings.xml"), "old");
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Documents written by another tool

TEST(XmlReaderPlistlib, ReadsEveryValue)
{
    // Made by make_plistlib_fixture.py with Python's plistlib.
    auto d = std::make_shared<Dictionary>();
    ASSERT_TRUE(XMLDictionary::LoadXML(
        d, FolderItem(fs::path(MARROWIND_TEST_FIXTURES) / "plistlib.plist")));
    // Eighteen entries cover each kind the plist dialect holds, among them an empty String, a
    // 100-byte data block, and nested and empty containers.
    EXPECT_EQ(d->Count(), 18);

    EXPECT_EQ(d->Value("name").toString(), QStringLiteral("Marrowind"));
    EXPECT_EQ(d->Value("empty").type(), Variant::TypeString);
    EXPECT_EQ(d->Value("empty").toString(), QString());
    EXPECT_EQ(d->Value("unicode").toString(), QString::fromUtf8("café ☕ 日本"));
    EXPECT_EQ(d->Value("markup").toString(), QStringLiteral("a < b && c > d"));
    EXPECT_EQ(d->Value("spaced").toString(), QStringLiteral("  two spaces each side  "));
    EXPECT_EQ(d->Value("count"), Variant(int32_t(42)));
    EXPECT_EQ(d->Value("negative"), Variant(int32_t(-7)));
    EXPECT_EQ(d->Value("big"), Variant(kIntMax)); // 4294967296 does not fit 32 bits
    EXPECT_EQ(d->Value("ratio"), Variant(3.25));
    EXPECT_EQ(d->Value("small"), Variant(1e-05));
    EXPECT_EQ(d->Value("infinite"), Variant(kInf));
    EXPECT_EQ(d->Value("yes"), Variant(true));
    EXPECT_EQ(d->Value("no"), Variant(false));
    EXPECT_EQ(d->Value("when"), Variant(Date::fromSecondsSinceEpoch(1714566645)));

    const auto bytes = d->Value("bytes").objectAs<MemoryBlock>();
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->bytes().size(), 100);
    // The block holds the bytes 0 to 99 in order, so each byte equals its index.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(uint8_t(bytes->bytes()[i]), i) << i;

    const auto nested = d->Value("nested").objectAs<Dictionary>();
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->Count(), 2);
    EXPECT_EQ(nested->Value("inner").toString(), QStringLiteral("value"));
    const auto level = nested->Value("level").objectAs<Dictionary>();
    ASSERT_TRUE(level);
    expectEntries(*level, {{"deep", Variant(int32_t(1))}});

    const auto emptyDict = d->Value("emptyDict").objectAs<Dictionary>();
    ASSERT_TRUE(emptyDict);
    EXPECT_EQ(emptyDict->Count(), 0);

    const auto list = d->Value("list").objectAs<Collection>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 6);
    EXPECT_EQ(list->Item(1).toString(), QStringLiteral("one"));
    EXPECT_EQ(list->Item(2), Variant(int32_t(2)));
    EXPECT_EQ(list->Item(3), Variant(2.5));
    EXPECT_EQ(list->Item(4), Variant(false));
    const auto listDict = list->Item(5).objectAs<Dictionary>();
    ASSERT_TRUE(listDict);
    EXPECT_EQ(listDict->Count(), 1);
    EXPECT_EQ(listDict->Value("k").toString(), QStringLiteral("v"));
    const auto emptyList = list->Item(6).objectAs<Collection>();
    ASSERT_TRUE(emptyList);
    EXPECT_EQ(emptyList->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// References nobody here wrote: Python's plistlib and libxml2's xmllint, where installed

// Checks that actual is the value that plistlib_documents.py describes in expected.
void expectDescribed(const QJsonObject& expected, const Variant& actual, const std::string& where)
{
    SCOPED_TRACE(where);
    // Each description is a JSON object with the kind under t and the value under v; a dict's
    // value is an array of [key, description] pairs in document order, and a kind not named below
    // is taken as an array of descriptions.
    const QString kind = expected.value(u"t").toString();
    const QJsonValue v = expected.value(u"v");
    if (kind == u"string") {
        ASSERT_EQ(actual.type(), Variant::TypeString);
        EXPECT_EQ(actual.toString(), v.toString()); // exactly, letter case and U+FEFF included
    } else if (kind == u"integer") {
        EXPECT_EQ(actual, Variant(int32_t(v.toInteger())));
    } else if (kind == u"real") {
        ASSERT_EQ(actual.type(), Variant::TypeDouble);
        // The expected text goes through the reader's own realFromText, so both sides convert the
        // same digits; signbit tells -0.0 from 0.0, which == alone would not.
        const double want = XMLTextForms::realFromText(v.toString());
        EXPECT_TRUE(actual.toDouble() == want &&
                    std::signbit(actual.toDouble()) == std::signbit(want))
            << actual.toDouble() << " for " << v.toString().toStdString();
    } else if (kind == u"boolean") {
        EXPECT_EQ(actual, Variant(v.toBool()));
    } else if (kind == u"date") {
        EXPECT_EQ(actual, Variant(Date::fromSecondsSinceEpoch(v.toInteger())));
    } else if (kind == u"data") {
        const auto block = actual.objectAs<MemoryBlock>();
        ASSERT_TRUE(block);
        // Data is described as base64 and compared after decoding.
        EXPECT_EQ(block->bytes(), QByteArray::fromBase64(v.toString().toLatin1()));
    } else if (kind == u"dict") {
        const auto d = actual.objectAs<Dictionary>();
        ASSERT_TRUE(d);
        const QJsonArray entries = v.toArray();
        ASSERT_EQ(d->Count(), entries.size());
        for (int i = 0; i < d->Count(); ++i) {
            const QString key = entries[i].toArray()[0].toString();
            EXPECT_EQ(d->Key(i).toString(), key); // the first spelling, in its place
            expectDescribed(entries[i].toArray()[1].toObject(), d->Value(key),
                            where + "/" + key.toStdString());
        }
    } else {
        const auto list = actual.objectAs<Collection>();
        ASSERT_TRUE(list);
        const QJsonArray items = v.toArray();
        ASSERT_EQ(list->Count(), items.size());
        // Collections number their items from 1 and JSON arrays from 0, hence i + 1.
        for (int i = 0; i < list->Count(); ++i)
            expectDescribed(items[i].toObject(), list->Item(i + 1),
                            where + "[" + std::to_string(i) + "]");
    }
}

TEST(XmlReaderReferences, PlistlibDocumentsReadBackEqual)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    // The script writes n.plist and n.json for each n below kDocuments into dir.
    constexpr int kDocuments = 400;
    TempDir dir;
    const ProgramResult made =
        runProgram(python.toStdString(),
                   {(fs::path(MARROWIND_TEST_FIXTURES) / "plistlib_documents.py").string(),
                    dir.path().string(), std::to_string(kDocuments)});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    for (int n = 0; n < kDocuments; ++n) {
        const fs::path file = dir / (std::to_string(n) + ".plist");
        auto d = std::make_shared<Dictionary>();
        ASSERT_TRUE(XMLDictionary::LoadXML(d, FolderItem(file))) << readFile(file);
        const QJsonObject expected =
            QJsonDocument::fromJson(
                QByteArray::fromStdString(readFile(dir / (std::to_string(n) + ".json"))))
                .object();
        expectDescribed(expected, Variant(d), file.filename().string());
        // What was read is written and read back the same.
        const QString text = XMLDictionary::ExportXMLString(d, false);
        auto back = std::make_shared<Dictionary>();
        ASSERT_TRUE(XMLDictionary::LoadXML(back, text));
        // The second export must equal the first, so writing what was read is stable after one
        // round.
        EXPECT_EQ(XMLDictionary::ExportXMLString(back, false), text);
        // HasFailure stays true once any check has failed, so the first failing document is
        // printed and FAIL ends the test there.
        if (HasFailure())
            FAIL() << "in " << readFile(file);
    }
}

// Documents for the comparison with libxml2: hand-picked edge cases and seeded mutations of
// a few seeds, each changed at one place to one of the characters markup turns on.
std::vector<QByteArray> comparisonDocuments()
{
    // Hand-picked cases sit where the reader's rules are finest: fifth-edition names, colons,
    // literals holding < or &, doubled byte order marks, versions, encodings and DOCTYPE
    // placement.
    std::vector<QByteArray> documents = {
        "<?xml version=\"1.7\"?><xmldict/>",
        "<?xml version=\"2.0\"?><xmldict/>",
        "<\xc5\xbf/>",
        "<?\xc4\xb2 x?><a/>",
        "<a:b:c/>",
        "<:a/>",
        "<a \xc2\xbfx=\"1\"/>",
        "<a x\xe3\x80\x80y=\"1\"/>",
        "<!DOCTYPE a SYSTEM \"a<&b\"><a/>",
        "<!DOCTYPE a PUBLIC \"a<b\" \"c\"><a/>",
        "\xef\xbb\xbf\xef\xbb\xbf<a/>",
        "\xfe\xff\xfe\xff\0<\0a\0/\0>",
        "<a>\xef\xbb\xbf</a>",
        "<\xc5\xbf></\xc4\xb2>",
        "<a:b a:b=\"1\" a:b=\"2\"/>",
        "<a>]]></a>",
        "<a><!-- -- --></a>",
        "<a>&#xD800;</a>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xe9</a>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
        "<a/><!DOCTYPE a>",
        "<!DOCTYPE a [<!ELEMENT a ANY><!-- ] > --><?p ]>?>]><a/>",
    };
    const QByteArray seeds[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//x//y\" "
        "\"http://x/y.dtd\">\n<plist version=\"1.0\"><dict><key>k</key><string>a &amp; "
        "b</string><key>n</key><integer>1</integer></dict></plist>\n",
        "<xmldict version=\"1.1\"><key>\xc5\xbf</key><array><true/><data>QQ==</data></array>"
        "<!-- c --><?pi x?><key>s</key><string><![CDATA[<x>]]></string></xmldict>",
        "<a:b x:y=\"1\" z='2'><c:d/>t&#65;</a:b>",
    };
    const QByteArray replacements[] = {"<",
                                       ">",
                                       "&",
                                       ";",
                                       "'",
                                       "\"",
                                       ":",
                                       "=",
                                       "/",
                                       "?",
                                       "!",
                                       "]",
                                       "[",
                                       "-",
                                       " ",
                                       "\x01",
                                       "\xc5\xbf",
                                       "\xc2\xbf",
                                       "\xef\xbb\xbf",
                                       "\xe3\x80\x80",
                                       "x",
                                       ""};
    // A fixed seed makes the 2,100 mutations, 700 for each of the three seeds, the same on every
    // run, so a disagreement can be reproduced; with the 22 hand-picked cases and the seeds
    // themselves that makes 2,125 documents.
    std::mt19937 random(22);
    for (const QByteArray& seed : seeds) {
        documents.push_back(seed);
        for (int i = 0; i < 700; ++i) {
            QByteArray mutated = seed;
            // at is below seed.size(). About one time in three the replacement is inserted before
            // that byte; otherwise it overwrites one byte, and the empty replacement then deletes
            // it.
            const qsizetype at = qsizetype(random() % uint32_t(seed.size()));
            const QByteArray& with = replacements[random() % std::size(replacements)];
            mutated.replace(at, random() % 3 == 0 ? 0 : 1, with);
            documents.push_back(mutated);
        }
    }
    return documents;
}

// Which documents libxml2 refuses as not well-formed: xmllint reads them all at once and names
// each one it cannot parse. Namespace errors and warnings are not well-formedness errors.
std::vector<bool> refusedByXmllint(const std::string& xmllint, const std::vector<fs::path>& files)
{
    // One xmllint run covers every file; --noout prints no document and --nonet keeps it from
    // fetching the external DTDs the seeds name.
    std::vector<std::string> arguments = {"--noout", "--nonet"};
    for (const fs::path& file : files)
        arguments.push_back(file.string());
    const QString errors = QString::fromStdString(runProgram(xmllint, arguments).err);
    std::vector<bool> refused;
    for (const fs::path& file : files) {
        // A parser error line begins with the file's path and a line number. The path is escaped
        // so it matches literally, and the match is anchored to a line start so one path cannot
        // match inside a longer one.
        const QRegularExpression parserError(
            QStringLiteral("(^|\\n)") +
            QRegularExpression::escape(QString::fromStdString(file.string())) +
            QStringLiteral(":\\d+: parser error"));
        refused.push_back(errors.contains(parserError));
    }
    return refused;
}

// True when text holds a character reference to a C0 control character other than TAB, LF and
// CR, which the reader reads and XML 1.0 does not.
bool referencesControlCharacter(const QByteArray& text)
{
    // Decimal and hexadecimal references are both matched, and the text is taken as Latin-1 so
    // each byte is one character and invalid UTF-8 cannot upset the match: &#x1F; gives 31 and
    // counts, &#9; gives 9 and does not.
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9a-fA-F]+|[0-9]+);"));
    for (auto match = reference.globalMatch(QString::fromLatin1(text)); match.hasNext();) {
        const QString digits = match.next().captured(1);
        const uint c =
            digits.startsWith(u'x') ? digits.mid(1).toUInt(nullptr, 16) : digits.toUInt();
        if (c >= 1 && c <= 0x1F && c != 0x9 && c != 0xA && c != 0xD)
            return true;
    }
    return false;
}

TEST(XmlReaderReferences, WellFormedAsLibxml2Says)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TempDir dir;
    const std::vector<QByteArray> documents = comparisonDocuments();
    std::vector<fs::path> files;
    for (size_t i = 0; i < documents.size(); ++i) {
        files.push_back(dir / (std::to_string(i) + ".xml"));
        writeFile(files.back(), documents[i].toStdString());
    }
    const std::vector<bool> refused = refusedByXmllint(xmllint.toStdString(), files);
    int compared = 0;
    int refusedByBoth = 0;
    for (size_t i = 0; i < documents.size(); ++i) {
        const QByteArray& document = documents[i];
        // Where the reader differs on purpose: references to C0 control characters (it reads
        // them), and any DOCTYPE that declares entities (it refuses them all).
        if (referencesControlCharacter(document) || document.contains("<!ENTITY"))
            continue;
        ++compared;
        // fromBytes answers no value for a document the reader refuses, so this count and the
        // check below apply the same test.
        refusedByBoth += refused[i] && !XMLDocumentText::fromBytes(document) ? 1 : 0;
        EXPECT_EQ(XMLDocumentText::fromBytes(document).has_value(), !refused[i])
            << (refused[i] ? "libxml2 refuses, the reader accepts: "
                           : "libxml2 accepts, the reader refuses: ")
            << testing::PrintToString(document.toStdString());
    }
    // Most mutations break the seeds, many do not: both answers are well represented.
    EXPECT_GT(compared, 2000) << refusedByBoth;
    EXPECT_GT(refusedByBoth, 500);
    EXPECT_LT(refusedByBoth, compared - 300);
}

// ---------------------------------------------------------------------------------------------
// Round trips through the writer

// Checks that actual is what expected reads back as: the same kind and value, Strings with
// their exact letters, Doubles to 15 decimal places, containers item by item.
void expectSame(const Variant& expected, const Variant& actual, const std::string& where)
{
    SCOPED_TRACE(where);
    // Kinds must match before anything else; plain kinds other than String and Double compare by
    // Variant equality, and objects fall through to the checks after the switch.
    ASSERT_EQ(actual.type(), expected.type());
    switch (expected.type()) {
    case Variant::TypeString:
        EXPECT_EQ(actual.toString(), expected.toString());
        return;
    case Variant::TypeDouble: {
        // The bound 0.5e-15 + |want| × 2 × DBL_EPSILON allows half a unit in the 15th decimal
        // place plus two ulps for large values: 1e-20 read back as 0 passes, and so does 1e300
        // within about 4.4e284.
        const double want = expected.toDouble(), got = actual.toDouble();
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << got;
        else if (std::isinf(want))
            EXPECT_EQ(got, want);
        else
            EXPECT_NEAR(got, want, 0.5e-15 + std::fabs(want) * 2 * DBL_EPSILON);
        return;
    }
    case Variant::TypeObject:
        break;
    default:
        EXPECT_EQ(actual, expected);
        return;
    }
    if (const auto want = expected.objectAs<Dictionary>()) {
        const auto a = actual.objectAs<Dictionary>();
        ASSERT_TRUE(a) << "not a Dictionary";
        // The reloaded Dictionary must be a new object, not the original one.
        EXPECT_NE(a, want);
        EXPECT_EQ(a->Count(), want->Count());
        for (int i = 0; i < want->Count(); ++i) {
            const QString key = want->Key(i).toString();
            // Keys come back as Strings with their exact letters (lookups ignore case).
            bool found = false;
            for (int j = 0; j < a->Count() && !found; ++j)
                found = a->Key(j).type() == Variant::TypeString && a->Key(j).toString() == key;
            EXPECT_TRUE(found) << "key \"" << key.toStdString() << '"';
            // Values are fetched through the original key; since lookups ignore case, the exact
            // search above is what proves the key kept its letters.
            expectSame(want->Value(want->Key(i)), a->Value(key), where + "/" + key.toStdString());
        }
    } else if (const auto wantList = expected.objectAs<Collection>()) {
        const auto a = actual.objectAs<Collection>();
        ASSERT_TRUE(a) << "not a Collection";
        ASSERT_EQ(a->Count(), wantList->Count());
        for (int i = 1; i <= wantList->Count(); ++i)
            expectSame(wantList->Item(i), a->Item(i), where + "[" + std::to_string(i) + "]");
    } else if (const auto wantBlock = expected.objectAs<MemoryBlock>()) {
        const auto a = actual.objectAs<MemoryBlock>();
        ASSERT_TRUE(a) << "not a MemoryBlock";
        EXPECT_EQ(a->bytes(), wantBlock->bytes());
    } else if (const auto wantItem = expected.objectAs<FolderItem>()) {
        const auto a = actual.objectAs<FolderItem>();
        ASSERT_TRUE(a) << "not a FolderItem";
        EXPECT_EQ(a->path(), wantItem->path());
    } else {
        FAIL() << "unexpected object";
    }
}

// Fixture giving each round-trip test its own temporary folder with two real subfolders, so
// FolderItem values resolve on reading, and value sets for the plist and the xmldict dialect.
class XmlRoundTrip : public ::testing::Test
{
protected:
    // Every kind that both dialects hold.
    std::shared_ptr<Dictionary> commonKinds()
    {
        auto d = std::make_shared<Dictionary>();
        d->SetValue("plain", "Marrowind");
        d->SetValue("empty", QString());
        d->SetValue("unicode", QString::fromUtf8("café ☕ 日本語 😀 ключ"));
        // The markup value holds <, &, quotes and ]]>, which the writer must escape, or the reader
        // would refuse the text.
        d->SetValue("markup", "<a href=\"x\">&amp; 'q' ]]> &lt;</a>");
        d->SetValue("spaced", "  leading and trailing  ");
        d->SetValue("lines", "\n\tfirst line\nsecond line\n");
        d->SetValue("whitespace only", " \t ");
        d->SetValue("Letter Case", "MiXeD cAsE");
        // A key with markup and spaces checks escaping in key text as well as in values.
        d->SetValue(" key with <markup> & spaces ", "value");
        d->SetValue("zero", Variant(int32_t(0)));
        d->SetValue("negative", Variant(int32_t(-7)));
        d->SetValue("int max", Variant(kIntMax));
        d->SetValue("int min", Variant(kIntMin));
        d->SetValue("real zero", Variant(0.0));
        d->SetValue("tenth", Variant(0.1));
        d->SetValue("third", Variant(1.0 / 3.0));
        d->SetValue("quarter", Variant(-0.25));
        d->SetValue("three", Variant(3.0));
        d->SetValue("big real", Variant(1e300));
        d->SetValue("fractional", Variant(123456.789));
        d->SetValue("tiny", Variant(1e-20)); // below 15 places: reads back as 0, near enough
        // NaN and both infinities must come back as what they are, as expectSame checks them.
        d->SetValue("nan", Variant(std::numeric_limits<double>::quiet_NaN()));
        d->SetValue("inf", Variant(kInf));
        d->SetValue("-inf", Variant(-kInf));
        d->SetValue("yes", Variant(true));
        d->SetValue("no", Variant(false));
        d->SetValue("when", Variant(Date::fromSecondsSinceEpoch(1714566645)));
        d->SetValue("epoch", Variant(Date::fromSecondsSinceEpoch(0)));
        d->SetValue("no bytes", Variant(std::make_shared<MemoryBlock>()));
        QByteArray bytes;
        for (int i = 0; i < 1000; ++i)
            bytes.append(char(i * 7 % 256));
        d->SetValue("bytes", Variant(std::make_shared<MemoryBlock>(bytes)));
        // 34 is not a multiple of three, so its base64 ends in padding; 7 shares no factor with
        // 256, so i × 7 mod 256 for the first 256 values of i covers every byte value.
        d->SetValue("34 bytes", Variant(std::make_shared<MemoryBlock>(bytes.left(34))));

        auto deep = std::make_shared<Dictionary>();
        deep->SetValue("n", Variant(int32_t(1)));
        auto inner = std::make_shared<Dictionary>();
        inner->SetValue("s", "inner text");
        inner->SetValue("deep", Variant(deep));
        inner->SetValue("empty dict", Variant(std::make_shared<Dictionary>()));
        inner->SetValue("empty list", Variant(std::make_shared<Collection>()));
        d->SetValue("inner", Variant(inner));

        auto nestedList = std::make_shared<Collection>();
        nestedList->Add("a");
        nestedList->Add("b");
        auto listDict = std::make_shared<Dictionary>();
        listDict->SetValue("k", Variant(2.5));
        auto list = std::make_shared<Collection>();
        list->Add(Variant(int32_t(1)));
        list->Add("two");
        list->Add(Variant(true));
        list->Add(Variant(nestedList));
        list->Add(Variant(listDict));
        list->Add(Variant(std::make_shared<MemoryBlock>(QByteArray("xyz"))));
        d->SetValue("list", Variant(list));
        return d;
    }

    // commonKinds and what only the xmldict dialect holds.
    std::shared_ptr<Dictionary> allKinds()
    {
        auto d = commonKinds();
        // Nil, Colors and FolderItems exist only in xmldict; a test below shows the plist writes
        // them as false.
        d->SetValue("nothing", Variant());
        d->SetValue("black", Variant(Color{0}));
        d->SetValue("blue", Variant(Color{0xFF}));
        d->SetValue("white", Variant(Color{0xFFFFFF}));
        d->SetValue("mixed colour", Variant(Color{0x1A2B3C}));
        d->SetValue("folder", Variant(std::make_shared<FolderItem>(folder)));
        d->SetValue("unicode folder", Variant(std::make_shared<FolderItem>(unicodeFolder)));
        auto list = std::make_shared<Collection>();
        list->Add(Variant());
        list->Add(Variant(Color{0x00FF00}));
        list->Add(Variant(std::make_shared<FolderItem>(folder)));
        d->SetValue("xmldict list", Variant(list));
        return d;
    }

    std::shared_ptr<Dictionary> reload(const std::shared_ptr<Dictionary>& original, bool asPlist)
    {
        // A failing load reports the whole exported text, and back is still returned, so the
        // comparison reports what differs.
        const QString text = XMLDictionary::ExportXMLString(original, asPlist);
        auto back = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(back, text)) << text.toStdString();
        return back;
    }

    // The folders must exist before allKinds' FolderItems are written, since a reference to a
    // missing item reads back as nil.
    void SetUp() override
    {
        fs::create_directory(folder);
        fs::create_directory(unicodeFolder);
    }

    // dir is declared first, so it is built before folder and unicodeFolder, whose initialisers
    // use it; reordering these members would use dir before it exists.
    TempDir dir;
    const fs::path folder = dir / "Output Folder";
    const fs::path unicodeFolder = dir / "café ☕ 日本";
};

TEST_F(XmlRoundTrip, XmldictKeepsEveryKind)
{
    const auto original = allKinds();
    // Every kind, nil, Colors and FolderItems included, must survive ExportXMLString and LoadXML
    // in the xmldict dialect.
    expectSame(Variant(original), Variant(reload(original, false)), "xmldict");
}

TEST_F(XmlRoundTrip, PlistKeepsTheKindsItHolds)
{
    const auto original = commonKinds();
    expectSame(Variant(original), Variant(reload(original, true)), "plist");
}

TEST_F(XmlRoundTrip, PlistTurnsWhatItCannotHoldIntoFalse)
{
    auto original = std::make_shared<Dictionary>();
    original->SetValue("nothing", Variant());
    original->SetValue("colour", Variant(Color{0xFF}));
    original->SetValue("folder", Variant(std::make_shared<FolderItem>(folder)));
    auto list = std::make_shared<Collection>();
    list->Add(Variant());
    list->Add(Variant(Color{1}));
    original->SetValue("list", Variant(list));

    // Nil, a Color and a FolderItem all become false in a plist, whether under a key or in a list,
    // so four entries come back.
    const auto back = reload(original, true);
    EXPECT_EQ(back->Count(), 4);
    for (const char* key : {"nothing", "colour", "folder"})
        EXPECT_EQ(back->Value(key), Variant(false)) << key;
    const auto backList = back->Value("list").objectAs<Collection>();
    ASSERT_TRUE(backList);
    ASSERT_EQ(backList->Count(), 2);
    EXPECT_EQ(backList->Item(1), Variant(false));
    EXPECT_EQ(backList->Item(2), Variant(false));
}

TEST_F(XmlRoundTrip, CarriageReturnsInStringsAndKeys)
{
    // Text from other systems brings CR LF and lone CR line ends. An XML reader turns a raw CR
    // in text into LF, so the document must carry them in a form that survives.
    auto original = std::make_shared<Dictionary>();
    original->SetValue("crlf", "first\r\nsecond\r\n");
    original->SetValue("cr", "first\rsecond");
    original->SetValue("key\r\nwith line end", "x");
    for (const bool asPlist : {false, true}) {
        SCOPED_TRACE(asPlist ? "plist" : "xmldict");
        expectSame(Variant(original), Variant(reload(original, asPlist)), "strings");
    }
}

TEST_F(XmlRoundTrip, ByteOrderMarksInsideTextAreKept)
{
    // U+FEFF is a character inside text: keys that differ only by it stay apart, and a second
    // round trip changes nothing.
    const QString mark(QChar(0xFEFF));
    auto original = std::make_shared<Dictionary>();
    original->SetValue("1", "plain");
    original->SetValue(mark + "1", mark + "one mark");
    original->SetValue(mark + mark + "1", mark + mark + "two marks");
    original->SetValue("trailing" + mark, "x" + mark);
    for (const bool asPlist : {false, true}) {
        SCOPED_TRACE(asPlist ? "plist" : "xmldict");
        const auto back = reload(original, asPlist);
        expectSame(Variant(original), Variant(back), "marks");
        // Exporting what was read must give the same text as exporting the original, so a second
        // pass neither drops nor adds any U+FEFF.
        EXPECT_EQ(XMLDictionary::ExportXMLString(back, asPlist),
                  XMLDictionary::ExportXMLString(original, asPlist));
    }
}

TEST_F(XmlRoundTrip, KeysOfOtherKindsComeBackAsStrings)
{
    auto original = std::make_shared<Dictionary>();
    // An Integer key and a Boolean key: the order is kept, so Key(0) and Key(1) are their String
    // forms. The Integer 5 becomes the text 5 and no longer matches the Integer key; the Boolean's
    // text is not checked, only looked up through Key(1).
    original->SetValue(Variant(int32_t(5)), "five");
    original->SetValue(Variant(true), "yes");
    for (const bool asPlist : {false, true}) {
        SCOPED_TRACE(asPlist ? "plist" : "xmldict");
        const auto back = reload(original, asPlist);
        EXPECT_EQ(back->Count(), 2);
        EXPECT_EQ(back->Key(0).type(), Variant::TypeString);
        EXPECT_EQ(back->Value("5").toString(), QStringLiteral("five"));
        EXPECT_FALSE(back->HasKey(Variant(int32_t(5))));
        EXPECT_EQ(back->Key(1).type(), Variant::TypeString);
        EXPECT_EQ(back->Value(back->Key(1)).toString(), QStringLiteral("yes"));
    }
}

TEST_F(XmlRoundTrip, ThroughAFile)
{
    struct Case
    {
        bool asPlist;
        std::shared_ptr<Dictionary> original;
    };
    const Case cases[] = {{false, allKinds()}, {true, commonKinds()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asPlist ? "plist" : "xmldict");
        // Each dialect goes through SaveXML to a file and LoadXML from it, so the file reader sees
        // exactly the bytes the writer wrote.
        const FolderItem file(dir / (c.asPlist ? "settings.plist" : "settings.xml"));
        EXPECT_TRUE(XMLDictionary::SaveXML(c.original, file, c.asPlist));
        auto back = std::make_shared<Dictionary>();
        EXPECT_TRUE(XMLDictionary::LoadXML(back, file));
        expectSame(Variant(c.original), Variant(back), "file");
    }
}

TEST_F(XmlRoundTrip, ReloadingIntoTheLoadedDictionaryChangesNothing)
{
    // What the preferences service does between runs: the loaded store is written and read
    // back into a store that already holds the same entries.
    const auto original = allKinds();
    const auto back = reload(original, false);
    const QString text = XMLDictionary::ExportXMLString(back, false);
    // back already holds the same entries, so dicts merge into themselves and every other value is
    // replaced by an equal one, and back must still equal original.
    EXPECT_TRUE(XMLDictionary::LoadXML(back, text));
    expectSame(Variant(original), Variant(back), "reloaded");
}

} // namespace
