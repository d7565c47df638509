// libFuzzer target for the text form of the XML dictionary reader.
//
// Every input is read twice, as text (LoadXML with a QString) and as bytes (LoadXMLBytes),
// each time into a fresh Dictionary. Besides the sanitizers' own findings, the target checks:
//
//  1. A rejected document leaves the dictionary empty.
//  2. Write -> read -> write is stable, in both dialects: the export of an accepted
//     dictionary reads back, and the export of what was read back is the same text.
//  3. Reading a dictionary's own export into it changes nothing (the merge path).
//  4. Bytes that are valid UTF-8 and name no encoding read the same as text and as bytes.
//  6. The text forms, which read without the document model, read the same as the document
//     form on pugixml's model of the same checked text; and ExportXMLString's text, written
//     without the model, is ExportXML's model serialized.
//  5. Nothing is accepted that a strict parser refuses: what the reader accepts, expat (the
//     parser behind Python's xml.parsers.expat) accepts too. Left out are documents with a
//     reference to a C0 control character, which the reader accepts on purpose; expat is
//     asked only about the encodings it knows itself, and its older rules for the characters
//     of names are allowed for (see expatRefuses). QXmlStreamReader is no reference here: it
//     keeps the fourth edition's names and version 1.0 only, where the reader follows the
//     fifth edition (and uses QXmlStreamReader itself, for everything else).
//
// A violated check prints both texts and aborts, so libFuzzer keeps the input as a crash.

#include "platform/containers.h"
#include "prefs/xml_dictionary.h"
#include "prefs/xml_document_text.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <expat.h>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void violated(const char* what, const QString& expected = {},
                           const QString& actual = {})
{
    std::fprintf(stderr, "\n=== load_xml_fuzzer: property violated: %s\n", what);
    if (!expected.isEmpty() || !actual.isEmpty()) {
        std::fprintf(stderr, "--- expected (%lld chars):\n%s\n--- actual (%lld chars):\n%s\n",
                     static_cast<long long>(expected.size()), expected.toUtf8().constData(),
                     static_cast<long long>(actual.size()), actual.toUtf8().constData());
    }
    std::fflush(stderr);
    std::abort();
}

void requireSame(const char* what, const QString& expected, const QString& actual)
{
    if (expected != actual)
        violated(what, expected, actual);
}

// Property 2 for one dialect.
void checkRoundTrip(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    const QString first = XMLDictionary::ExportXMLString(dictionary, asPlist);
    auto readBack = std::make_shared<Dictionary>();
    if (!XMLDictionary::LoadXML(readBack, first)) {
        violated(asPlist ? "the plist export does not read back"
                         : "the xmldict export does not read back",
                 first, QString());
    }
    const QString second = XMLDictionary::ExportXMLString(readBack, asPlist);
    requireSame(asPlist ? "plist write -> read -> write is not stable"
                        : "xmldict write -> read -> write is not stable",
                first, second);
}

// The second half of property 6: ExportXMLString against the serialized model.
void checkTextIsTheModel(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    const auto document = XMLDictionary::ExportXML(dictionary, asPlist);
    if (!document)
        return;
    std::ostringstream out;
    document->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text;
    for (const char c : out.str())
        text += c == '\r' ? std::string("&#13;") : std::string(1, c);
    const std::string withoutDoctype =
        XMLDictionary::ExportXMLUtf8(dictionary, asPlist).toStdString();
    // The DOCTYPE line stands after the declaration line in the text only.
    const size_t afterDeclaration = withoutDoctype.find('\n') + 1;
    const size_t afterDoctype = withoutDoctype.find('\n', afterDeclaration) + 1;
    requireSame("ExportXMLString is not the serialized ExportXML", QString::fromStdString(text),
                QString::fromStdString(withoutDoctype.substr(0, afterDeclaration) +
                                       withoutDoctype.substr(afterDoctype)));
}

// Properties 2, 3 and the second half of 6 for a dictionary that a document was read into.
void checkAccepted(const std::shared_ptr<Dictionary>& dictionary)
{
    checkRoundTrip(dictionary, false);
    checkRoundTrip(dictionary, true);
    checkTextIsTheModel(dictionary, false);
    checkTextIsTheModel(dictionary, true);

    const QString before = XMLDictionary::ExportXMLString(dictionary, false);
    if (!XMLDictionary::LoadXML(dictionary, before))
        violated("the xmldict export does not read back into its own dictionary", before);
    requireSame("reading a dictionary's own export into it changed it", before,
                XMLDictionary::ExportXMLString(dictionary, false));
}

// Property 1.
void checkRejected(const std::shared_ptr<Dictionary>& dictionary)
{
    if (dictionary->Count() != 0)
        violated("a rejected document left entries in the dictionary", QString(),
                 XMLDictionary::ExportXMLString(dictionary, false));
}

// True when the XML parser is bound to see the same characters in the bytes as in their
// text: valid UTF-8, no NUL (which would look like UTF-16 or UTF-32) and no "encoding" that a
// declaration could name.
bool readsAlike(const QByteArray& bytes, const QString& text)
{
    return !bytes.contains('\0') && text.toUtf8() == bytes && !bytes.toLower().contains("encoding");
}

// True when text holds a character reference to a control character other than TAB, LF and
// CR, the one thing the reader accepts beyond XML 1.0. Looked for everywhere, markup or not.
bool usesControlReferences(const QString& text)
{
    static const QRegularExpression reference(
        QStringLiteral("&#(x0*[0-9a-fA-F]{1,2}|0*[0-9]{1,2});"));
    for (auto match = reference.globalMatch(text); match.hasNext();) {
        const QString digits = match.next().captured(1);
        bool ok = false;
        const uint c = digits.startsWith(u'x') ? digits.mid(1).toUInt(&ok, 16) : digits.toUInt(&ok);
        if (ok && c >= 1 && c <= 0x1F && c != 0x9 && c != 0xA && c != 0xD)
            return true;
    }
    return false;
}

// expat reading bytes, in encoding when one is given (which overrides the declaration).
bool expatAccepts(const QByteArray& bytes, const char* encoding)
{
    XML_Parser parser = XML_ParserCreate(encoding);
    const bool accepted =
        XML_Parse(parser, bytes.constData(), int(bytes.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return accepted;
}

// True when expat refuses bytes for more than the characters of a name. expat still applies
// the name characters of XML 1.0's fourth edition; the fifth, which the reader follows, allows
// far more (U+FEFF, for one). A refusal that goes away once every
// byte outside ASCII is an "x" is that difference, not a document the reader should refuse.
bool expatRefuses(const QByteArray& bytes, const char* encoding)
{
    if (expatAccepts(bytes, encoding))
        return false;
    QByteArray ascii = bytes;
    for (char& c : ascii) {
        if (uchar(c) > 0x7F)
            c = 'x';
    }
    return !expatAccepts(ascii, encoding);
}

// The encoding that an ASCII-compatible document's declaration names, in lower case; empty
// when it names none.
QByteArray declaredEncoding(const QByteArray& bytes)
{
    static const QRegularExpression declaration(QStringLiteral(
        "^(?:\\x{EF}\\x{BB}\\x{BF})?<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const auto match = declaration.match(QString::fromLatin1(bytes.left(1024)));
    return match.hasMatch() ? match.captured(1).toLatin1().toLower() : QByteArray();
}

// Property 5 for text the reader accepted.
void checkStrictText(const QString& text)
{
    if (usesControlReferences(text))
        return;
    if (expatRefuses(text.toUtf8(), "UTF-8"))
        violated("the reader accepted text that expat refuses", text);
}

// Property 5 for bytes the reader accepted. Only bytes that keep ASCII in place are checked,
// where a reference to a control character can be seen without decoding.
void checkStrictBytes(const QByteArray& bytes)
{
    if (bytes.contains('\0') || usesControlReferences(QString::fromLatin1(bytes)))
        return;
    const QByteArray encoding = declaredEncoding(bytes);
    if ((encoding.isEmpty() || encoding == "utf-8" || encoding == "iso-8859-1" ||
         encoding == "us-ascii") &&
        expatRefuses(bytes, nullptr))
        violated("the reader accepted bytes that expat refuses", QString::fromLatin1(bytes));
}

void fuzzOne(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    auto fromText = std::make_shared<Dictionary>();
    const bool textAccepted = XMLDictionary::LoadXML(fromText, text);
    if (textAccepted) {
        checkAccepted(fromText);
        checkStrictText(text);
    } else {
        checkRejected(fromText);
    }

    auto fromBytes = std::make_shared<Dictionary>();
    const bool bytesAccepted = XMLDictionary::LoadXMLBytes(fromBytes, bytes);
    if (bytesAccepted) {
        checkAccepted(fromBytes);
        checkStrictBytes(bytes);
    } else {
        checkRejected(fromBytes);
    }

    // Property 4. (Both dictionaries have been through property 3 by now, which leaves them
    // as they were when it holds.)
    // Property 6: the document form on pugixml's model of the checked text.
    if (const std::optional<QByteArray> checked = XMLDocumentText::fromBytes(bytes)) {
        pugi::xml_document document;
        if (!document.load_buffer(checked->constData(), size_t(checked->size()),
                                  pugi::parse_default | pugi::parse_ws_pcdata |
                                      pugi::parse_comments | pugi::parse_pi,
                                  pugi::encoding_utf8))
            violated("pugixml cannot parse checked text", QString::fromUtf8(*checked));
        auto fromModel = std::make_shared<Dictionary>();
        const bool modelAccepted = XMLDictionary::LoadXML(fromModel, document);
        if (modelAccepted != bytesAccepted)
            violated(bytesAccepted ? "the model refuses what the bytes form reads"
                                   : "the model reads what the bytes form refuses",
                     QString::fromUtf8(*checked));
        if (modelAccepted)
            requireSame("the bytes form and the document form read differently",
                        XMLDictionary::ExportXMLString(fromModel, false),
                        XMLDictionary::ExportXMLString(fromBytes, false));
    }

    if (readsAlike(bytes, text)) {
        if (textAccepted != bytesAccepted)
            violated(textAccepted ? "accepted as text but rejected as bytes"
                                  : "rejected as text but accepted as bytes");
        if (textAccepted)
            requireSame("text and bytes read differently",
                        XMLDictionary::ExportXMLString(fromText, false),
                        XMLDictionary::ExportXMLString(fromBytes, false));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        fuzzOne(data, size);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "\n=== load_xml_fuzzer: uncaught exception: %s\n", error.what());
        std::fflush(stderr);
        std::abort();
    }
    return 0;
}
