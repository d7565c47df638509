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
//
// A violated check prints both texts and aborts, so libFuzzer keeps the input as a crash.

#include "platform/containers.h"
#include "prefs/xml_dictionary.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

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

// Properties 2 and 3 for a dictionary that a document was read into.
void checkAccepted(const std::shared_ptr<Dictionary>& dictionary)
{
    checkRoundTrip(dictionary, false);
    checkRoundTrip(dictionary, true);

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
        violated("a rejected document left entries in the dictionary",
                 QString(), XMLDictionary::ExportXMLString(dictionary, false));
}

// True when the XML parser is bound to see the same characters in the bytes as in their
// text: valid UTF-8, no NUL (which would look like UTF-16 or UTF-32) and no "encoding" that a
// declaration could name.
bool readsAlike(const QByteArray& bytes, const QString& text)
{
    return !bytes.contains('\0') && text.toUtf8() == bytes &&
           !bytes.toLower().contains("encoding");
}

void fuzzOne(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = QString::fromUtf8(bytes);

    auto fromText = std::make_shared<Dictionary>();
    const bool textAccepted = XMLDictionary::LoadXML(fromText, text);
    if (textAccepted)
        checkAccepted(fromText);
    else
        checkRejected(fromText);

    auto fromBytes = std::make_shared<Dictionary>();
    const bool bytesAccepted = XMLDictionary::LoadXMLBytes(fromBytes, bytes);
    if (bytesAccepted)
        checkAccepted(fromBytes);
    else
        checkRejected(fromBytes);

    // Property 4. (Both dictionaries have been through property 3 by now, which leaves them
    // as they were when it holds.)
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
