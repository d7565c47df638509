#include "prefs/xml_document_text.h"

#include "prefs/xml_dictionary.h"

#include <QBuffer>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cstring>

namespace XMLDocumentText {

namespace {

// How the first bytes of a document are laid out: a byte order mark, or "<" (and "<?") as
// they stand in UTF-16 or UTF-32; everything else keeps ASCII in place.
enum class Layout { AsciiCompatible, Utf8Bom, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

struct Detected
{
    Layout layout;
    qsizetype bomBytes;
};

Detected detectLayout(QByteArrayView bytes)
{
    const auto startsWith = [&](const char* prefix, qsizetype length) {
        return bytes.startsWith(QByteArrayView(prefix, length));
    };
    if (startsWith("\xEF\xBB\xBF", 3))
        return {Layout::Utf8Bom, 3};
    if (startsWith("\x00\x00\xFE\xFF", 4))
        return {Layout::Utf32BE, 4};
    if (startsWith("\xFF\xFE\x00\x00", 4))
        return {Layout::Utf32LE, 4};
    if (startsWith("\xFE\xFF", 2))
        return {Layout::Utf16BE, 2};
    if (startsWith("\xFF\xFE", 2))
        return {Layout::Utf16LE, 2};
    if (startsWith("\x00\x00\x00<", 4))
        return {Layout::Utf32BE, 0};
    if (startsWith("<\x00\x00\x00", 4))
        return {Layout::Utf32LE, 0};
    // "<" followed by anything in UTF-16, so that a document without a declaration or a byte
    // order mark reads too.
    if (startsWith("\x00<", 2))
        return {Layout::Utf16BE, 0};
    if (startsWith("<\x00", 2))
        return {Layout::Utf16LE, 0};
    return {Layout::AsciiCompatible, 0};
}

bool isWide(Layout layout)
{
    return layout == Layout::Utf16LE || layout == Layout::Utf16BE || layout == Layout::Utf32LE ||
           layout == Layout::Utf32BE;
}

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// True when bytes are UTF-8 in its shortest forms, without encoded surrogates, and every
// character is one that XML allows.
bool isXmlUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const uchar lead = *p;
        if (lead < 0x80) {
            if (!isXmlChar(lead))
                return false;
            ++p;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t smallest = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            c = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            c = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            c = lead & 0x07;
            smallest = 0x10000;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[k] & 0x3F);
        }
        if (c < smallest || !isXmlChar(c))
            return false;
        p += length;
    }
    return true;
}

// True when every character of text is one that XML allows; surrogates must come in pairs.
bool isXmlText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 == text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(unit) || !isXmlChar(unit)) {
            return false;
        }
    }
    return true;
}

// UTF-16 or UTF-32 in the layout's byte order. nullopt when the bytes do not divide into
// whole code units, or a UTF-32 unit is no character; unpaired UTF-16 surrogates are left for
// isXmlText to refuse.
std::optional<QString> decodeWide(QByteArrayView bytes, Layout layout)
{
    const int width = layout == Layout::Utf16LE || layout == Layout::Utf16BE ? 2 : 4;
    const bool bigEndian = layout == Layout::Utf16BE || layout == Layout::Utf32BE;
    if (bytes.size() % width != 0)
        return std::nullopt;
    QString text;
    text.reserve(bytes.size() / 2 / (width == 2 ? 1 : 2) + 1);
    for (qsizetype i = 0; i < bytes.size(); i += width) {
        char32_t unit = 0;
        for (int k = 0; k < width; ++k)
            unit = (unit << 8) | uchar(bytes[bigEndian ? i + k : i + width - 1 - k]);
        if (width == 2) {
            text.append(QChar(char16_t(unit)));
        } else if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) {
            return std::nullopt;
        } else if (QChar::requiresSurrogates(unit)) {
            text.append(QChar(QChar::highSurrogate(unit)));
            text.append(QChar(QChar::lowSurrogate(unit)));
        } else {
            text.append(QChar(char16_t(unit)));
        }
    }
    return text;
}

bool isNameStartChar(char32_t c)
{
    return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') ||
           (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0xEFFFF);
}

bool isNameChar(char32_t c)
{
    return isNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// An XML 1.0 Name, by the fifth edition.
bool isXmlName(QStringView name)
{
    const QList<uint> characters = name.toUcs4();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (i == 0 ? !isNameStartChar(c) : !isNameChar(c))
            return false;
    }
    return !characters.isEmpty();
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

struct Declaration
{
    bool present = false;
    QString encoding;   // empty when the declaration names none
    QString standalone; // empty when the declaration says nothing
    QString version;
    qsizetype end = 0; // where the text after the declaration starts
};

// The XML declaration at the very start of text, read as strictly as XML 1.0 writes it:
// version, then optionally encoding and standalone, in that order. Text that starts with
// "<?xml" followed by a space or "?" is a declaration; nullopt when such a declaration is
// malformed or does not end.
std::optional<Declaration> readDeclaration(QStringView text)
{
    if (!text.startsWith(u"<?xml") || (text.size() > 5 && !isSpace(text[5]) && text[5] != u'?'))
        return Declaration{};
    qsizetype i = 5;
    const qsizetype n = text.size();
    const auto spaces = [&] {
        const qsizetype start = i;
        while (i < n && isSpace(text[i]))
            ++i;
        return i > start;
    };
    // name = "value" or name = 'value', the spaces before name already passed.
    const auto pseudoAttribute = [&](QStringView name, QString& value) {
        if (!text.sliced(i).startsWith(name))
            return false;
        i += name.size();
        spaces();
        if (i == n || text[i] != u'=')
            return false;
        ++i;
        spaces();
        if (i == n || (text[i] != u'"' && text[i] != u'\''))
            return false;
        const QChar quote = text[i++];
        const qsizetype start = i;
        while (i < n && text[i] != quote)
            ++i;
        if (i == n)
            return false;
        value = text.sliced(start, i - start).toString();
        ++i;
        return true;
    };
    const auto isVersion = [](const QString& v) {
        if (v.size() < 3 || !v.startsWith(u"1."))
            return false;
        for (qsizetype k = 2; k < v.size(); ++k) {
            if (v[k] < u'0' || v[k] > u'9')
                return false;
        }
        return true;
    };
    const auto isEncodingName = [](const QString& name) {
        for (qsizetype k = 0; k < name.size(); ++k) {
            const char16_t c = name[k].unicode();
            const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
            const bool other = (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'-';
            if (!(letter || (k > 0 && other)))
                return false;
        }
        return !name.isEmpty();
    };

    Declaration declaration{true, {}, {}, {}, 0};
    if (!spaces() || !pseudoAttribute(u"version", declaration.version) ||
        !isVersion(declaration.version))
        return std::nullopt;
    bool spaced = spaces();
    if (spaced && text.sliced(i).startsWith(u"encoding")) {
        if (!pseudoAttribute(u"encoding", declaration.encoding) ||
            !isEncodingName(declaration.encoding))
            return std::nullopt;
        spaced = spaces();
    }
    if (spaced && text.sliced(i).startsWith(u"standalone")) {
        if (!pseudoAttribute(u"standalone", declaration.standalone) ||
            (declaration.standalone != u"yes" && declaration.standalone != u"no"))
            return std::nullopt;
        spaces();
    }
    if (!text.sliced(i).startsWith(u"?>"))
        return std::nullopt;
    declaration.end = i + 2;
    return declaration;
}

// The name Qt gives the encoding called name ("UTF-16" for "UCS-2"); empty when it knows no
// such encoding.
QByteArray canonicalEncoding(const QString& name)
{
    const QByteArray latin1 = name.toLatin1();
    const QStringDecoder decoder(latin1.constData());
    return decoder.isValid() ? QByteArray(decoder.name()) : QByteArray();
}

// True when a declared encoding agrees with a UTF-16 or UTF-32 layout.
bool agreesWithWideLayout(const QString& declared, Layout layout)
{
    const QByteArray name = canonicalEncoding(declared);
    switch (layout) {
    case Layout::Utf16LE:
        return name == "UTF-16" || name == "UTF-16LE";
    case Layout::Utf16BE:
        return name == "UTF-16" || name == "UTF-16BE";
    case Layout::Utf32LE:
        return name == "UTF-32" || name == "UTF-32LE";
    case Layout::Utf32BE:
        return name == "UTF-32" || name == "UTF-32BE";
    default:
        return false;
    }
}

// The C0 control characters that XML 1.0 refuses even as character references.
bool isRestrictedControl(char32_t c)
{
    return c >= 0x1 && c <= 0x1F && c != 0x9 && c != 0xA && c != 0xD;
}

char32_t codeOf(char c)
{
    return uchar(c);
}

void put(char& c, char ascii)
{
    c = ascii;
}

// Finds the next character reference to a restricted control character ("&#1;", "&#x1F;")
// at or after from: where its digits begin and where its ";" stands. Leading zeros are
// allowed, as in any character reference.
template <class Char>
bool nextControlReference(const Char* text, qsizetype size, qsizetype from, qsizetype& digits,
                          qsizetype& semicolon)
{
    for (qsizetype i = from; i + 3 < size; ++i) {
        if (codeOf(text[i]) != '&' || codeOf(text[i + 1]) != '#')
            continue;
        qsizetype j = i + 2;
        const bool hex = codeOf(text[j]) == 'x';
        if (hex)
            ++j;
        const qsizetype first = j;
        char32_t value = 0;
        for (; j < size; ++j) {
            const char32_t c = codeOf(text[j]);
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = int(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = int(c - 'a' + 10);
            else if (hex && c >= 'A' && c <= 'F')
                digit = int(c - 'A' + 10);
            if (digit < 0)
                break;
            value = std::min<char32_t>(value * (hex ? 16 : 10) + char32_t(digit), 0x110000);
        }
        if (j > first && j < size && codeOf(text[j]) == ';' && isRestrictedControl(value)) {
            digits = first;
            semicolon = j;
            return true;
        }
    }
    return false;
}

// Rewrites every such reference into one to TAB of the same length ("&#9;", "&#x09;"), so
// that the well-formedness check accepts it. It works on any text, markup or not: in a
// comment, a CDATA section or a literal the rewrite changes nothing that matters for
// well-formedness.
template <class Text> void neutraliseControlReferences(Text& text)
{
    qsizetype digits = 0;
    qsizetype semicolon = 0;
    if (!nextControlReference(text.constData(), text.size(), 0, digits, semicolon))
        return; // the usual case: nothing to copy
    auto* chars = text.data();
    do {
        for (qsizetype k = digits; k < semicolon; ++k)
            put(chars[k], k + 1 == semicolon ? '9' : '0');
    } while (nextControlReference(chars, text.size(), semicolon, digits, semicolon));
}

bool isContainerName(QStringView name)
{
    return name.compare(u"dict", Qt::CaseInsensitive) == 0 ||
           name.compare(u"array", Qt::CaseInsensitive) == 0;
}

// Reads the whole document and answers whether it is well-formed, with what QXmlStreamReader
// lets pass refused as well, and within the reader's budget.
bool isWellFormed(QXmlStreamReader& reader, qint64 bytes)
{
    // Names are XML 1.0 names; a prefix needs no declaration.
    reader.setNamespaceProcessing(false);
    int depth = 0;
    qint64 elements = 0;
    qint64 nesting = 0;
    qint64 containers = 0;
    const qint64 maxContainers = XMLDictionary::maxContainers(bytes);
    bool rootSeen = false;
    bool doctypeSeen = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            rootSeen = true;
            ++depth;
            nesting += depth;
            if (depth > XMLDictionary::kMaxDepth + 1 || ++elements > XMLDictionary::kMaxElements ||
                nesting > XMLDictionary::kMaxNesting)
                return false;
            if (isContainerName(reader.name()) && ++containers > maxContainers)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            // QXmlStreamReader takes any word for the document type's name.
            if (doctypeSeen || rootSeen || !reader.entityDeclarations().isEmpty() ||
                !isXmlName(reader.dtdName()))
                return false;
            doctypeSeen = true;
            break;
        case QXmlStreamReader::EntityReference: // an entity nothing declares
            return false;
        default:
            break;
        }
    }
    return !reader.hasError();
}

// Builds, from a document's UTF-8, the text that QXmlStreamReader checks in its place. That
// reader keeps the XML 1.0 fourth edition's name characters, takes no name with more than one
// colon or with a colon first, only version 1.0, and no "<" or "&" in a system literal; the
// fifth edition allows all of these. And of an attribute name it checks the first character
// only. So every name (element names in start and end tags, attribute names, processing
// instruction targets, the document type's name) is checked here as a fifth-edition name, and
// one that holds a colon or a character beyond ASCII is handed on as a generated name that
// reader takes: "é" and a number, the same for the same name, which no name left as it is can
// equal (those are plain ASCII). The declaration is handed on as version 1.0 in UTF-8 (it was
// read already), and "<" and "&" in the document type's system literal as "_". The structure
// is followed only as far as the text is well-formed; where it is not, the rest goes on as it
// is, for QXmlStreamReader to refuse. nullopt when a name is no fifth-edition name.
class StreamReaderText
{
public:
    StreamReaderText(const QByteArray& utf8, const Declaration& declaration)
        : m_in(utf8), m_n(utf8.size())
    {
        if (declaration.present &&
            (declaration.version != u"1.0" || !declaration.encoding.isEmpty())) {
            QByteArray canonical = "<?xml version=\"1.0\"";
            if (!declaration.standalone.isEmpty())
                canonical += " standalone=\"" + declaration.standalone.toLatin1() + '"';
            replace(0, declaration.end, canonical + "?>");
        }
        m_i = declaration.present ? declaration.end : 0;
    }

    std::optional<QByteArray> text()
    {
        if (!scan())
            return std::nullopt;
        if (!m_changed)
            return m_in;
        m_out.append(m_in.constData() + m_copied, m_n - m_copied);
        return std::move(m_out);
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool at(qsizetype i, const char* literal) const
    {
        return QByteArrayView(m_in).sliced(i).startsWith(literal);
    }

    void skipSpaces()
    {
        while (m_i < m_n && isSpace(m_in[m_i]))
            ++m_i;
    }

    void replace(qsizetype from, qsizetype to, QByteArrayView with)
    {
        m_out.append(m_in.constData() + m_copied, from - m_copied);
        m_out.append(with);
        m_copied = to;
        m_changed = true;
    }

    // The name that starts at m_i and runs up to a space or one of stops; false when it needs
    // a generated name and is no XML name.
    bool name(const char* stops)
    {
        const qsizetype start = m_i;
        bool plain = true;
        while (m_i < m_n && !isSpace(m_in[m_i]) && std::strchr(stops, m_in[m_i]) == nullptr) {
            plain = plain && uchar(m_in[m_i]) < 0x80 && m_in[m_i] != ':';
            ++m_i;
        }
        const QByteArray original = m_in.sliced(start, m_i - start);
        if (plain) // QXmlStreamReader checks an attribute name's first character only
            return isXmlName(QString::fromLatin1(original));
        auto generated = m_generated.constFind(original);
        if (generated == m_generated.constEnd()) {
            if (!isXmlName(QString::fromUtf8(original)))
                return false;
            generated =
                m_generated.insert(original, "\xc3\xa9" + QByteArray::number(m_generated.size()));
        }
        replace(start, m_i, *generated);
        return true;
    }

    // Moves past the next end, answering false when there is none.
    bool skipPast(const char* end)
    {
        const qsizetype found = m_in.indexOf(end, m_i);
        if (found < 0)
            return false;
        m_i = found + qsizetype(std::strlen(end));
        return true;
    }

    // A quoted literal at m_i; as a system literal, "<" and "&" in it are handed on as "_".
    bool literal(bool system)
    {
        if (m_i >= m_n || (m_in[m_i] != '"' && m_in[m_i] != '\''))
            return false;
        const qsizetype end = m_in.indexOf(m_in[m_i], m_i + 1);
        if (end < 0)
            return false;
        for (qsizetype k = m_i + 1; system && k < end; ++k) {
            if (m_in[k] == '<' || m_in[k] == '&')
                replace(k, k + 1, "_");
        }
        m_i = end + 1;
        return true;
    }

    // The document type declaration from its name on; false when the structure ends early.
    bool doctype()
    {
        skipSpaces();
        if (!name("[>"))
            return false;
        skipSpaces();
        if (at(m_i, "SYSTEM") || at(m_i, "PUBLIC")) {
            const bool isPublic = at(m_i, "PUBLIC");
            m_i += 6;
            skipSpaces();
            if (!literal(!isPublic))
                return true;
            skipSpaces();
            if (isPublic && !literal(true))
                return true;
            skipSpaces();
        }
        if (m_i >= m_n || m_in[m_i] != '[')
            return true;
        // The internal subset: declarations, comments, instructions, parameter references.
        for (++m_i;;) {
            skipSpaces();
            if (m_i >= m_n)
                return true;
            if (m_in[m_i] == ']') {
                ++m_i;
                return true;
            }
            if (at(m_i, "<!--")) {
                if (!skipPast("-->"))
                    return true;
            } else if (at(m_i, "<?")) {
                if (!skipPast("?>"))
                    return true;
            } else if (at(m_i, "<!")) {
                if (!markupDeclaration())
                    return false;
            } else if (m_in[m_i] == '%') {
                if (!skipPast(";"))
                    return true;
            } else {
                return true;
            }
        }
    }

    // A markup declaration of the internal subset, from "<!" past its ">". Outside its
    // literals a character beyond ASCII can only stand in a name, which QXmlStreamReader does
    // not check here: false when it is no name character. In a notation (or entity)
    // declaration, a system literal (after SYSTEM, or the second after PUBLIC) is handed on
    // without "<" and "&".
    bool markupDeclaration()
    {
        const bool externalIds = at(m_i, "<!NOTATION") || at(m_i, "<!ENTITY");
        bool afterSystem = false;
        int literalsAfterPublic = -1;
        while (m_i < m_n && m_in[m_i] != '>') {
            const char c = m_in[m_i];
            if (c == '"' || c == '\'') {
                const bool system = externalIds && (afterSystem || literalsAfterPublic == 1);
                if (literalsAfterPublic >= 0)
                    ++literalsAfterPublic;
                afterSystem = false;
                if (!literal(system))
                    return true;
                continue;
            }
            if (at(m_i, "SYSTEM")) {
                afterSystem = true;
                m_i += 6;
                continue;
            }
            if (at(m_i, "PUBLIC")) {
                literalsAfterPublic = 0;
                m_i += 6;
                continue;
            }
            if (uchar(c) >= 0x80) {
                // One UTF-8 sequence, valid: the bytes were checked.
                const int length = uchar(c) >= 0xF0 ? 4 : uchar(c) >= 0xE0 ? 3 : 2;
                const uint character =
                    QString::fromUtf8(m_in.constData() + m_i, length).toUcs4().value(0);
                if (!isNameChar(character))
                    return false;
                m_i += length;
                continue;
            }
            ++m_i;
        }
        ++m_i;
        return true;
    }

    // A start tag's attributes up to its end.
    bool attributes()
    {
        for (;;) {
            skipSpaces();
            if (m_i >= m_n || m_in[m_i] == '>' || m_in[m_i] == '/' || m_in[m_i] == '<')
                return true;
            if (!name("=>/<"))
                return false;
            skipSpaces();
            if (m_i >= m_n || m_in[m_i] != '=')
                return true;
            ++m_i;
            skipSpaces();
            if (!literal(false))
                return true;
        }
    }

    // False only when a name is no XML name.
    bool scan()
    {
        while (true) {
            const qsizetype open = m_in.indexOf('<', m_i);
            if (open < 0)
                return true;
            m_i = open;
            if (at(m_i, "<!--")) {
                if (!skipPast("-->"))
                    return true;
            } else if (at(m_i, "<![CDATA[")) {
                if (!skipPast("]]>"))
                    return true;
            } else if (at(m_i, "<!DOCTYPE")) {
                m_i += 9;
                if (!doctype())
                    return false;
            } else if (at(m_i, "<?")) {
                m_i += 2;
                if (!name("?"))
                    return false;
                if (!skipPast("?>"))
                    return true;
            } else if (at(m_i, "</")) {
                m_i += 2;
                if (!name(">"))
                    return false;
            } else if (at(m_i, "<!")) {
                return true; // not well-formed here
            } else {
                ++m_i;
                if (!name("/>") || !attributes())
                    return false;
            }
        }
    }

    const QByteArray& m_in;
    const qsizetype m_n;
    qsizetype m_i = 0;
    QByteArray m_out;
    qsizetype m_copied = 0;
    bool m_changed = false;
    QHash<QByteArray, QByteArray> m_generated;
};

// The well-formedness check of a document's UTF-8 (without a byte order mark), whose
// declaration, if any, has been read.
bool isWellFormedUtf8(const QByteArray& utf8, const Declaration& declaration)
{
    std::optional<QByteArray> checked = StreamReaderText(utf8, declaration).text();
    if (!checked)
        return false;
    neutraliseControlReferences(*checked); // shared with utf8 unless something was rewritten
    // Read through a device, the reader decodes a few kilobytes at a time; given the bytes
    // themselves, it would decode them all at once.
    QBuffer device(&*checked);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    return isWellFormed(reader, utf8.size());
}

// The checks and the UTF-8 for text that is already decoded, without its byte order mark.
std::optional<QByteArray> checkedText(QStringView chars)
{
    // QXmlStreamReader lets a declaration name its encoding twice: it is read here first. A
    // second byte order mark is a character before the root.
    const std::optional<Declaration> declaration = readDeclaration(chars);
    if (!declaration || !isXmlText(chars) || chars.startsWith(QChar(0xFEFF)))
        return std::nullopt;
    QByteArray utf8 = chars.toUtf8();
    // Offsets in the declaration count UTF-16 units; it is ASCII, so they count bytes too.
    if (!isWellFormedUtf8(utf8, *declaration))
        return std::nullopt;
    return utf8;
}

} // namespace

std::optional<QByteArray> fromBytes(QByteArray bytes)
{
    if (bytes.size() > XMLDictionary::kMaxDocumentBytes)
        return std::nullopt;
    const Detected detected = detectLayout(bytes);
    const QByteArrayView body = QByteArrayView(bytes).sliced(detected.bomBytes);

    if (isWide(detected.layout)) {
        const std::optional<QString> text = decodeWide(body, detected.layout);
        if (!text)
            return std::nullopt;
        bytes = QByteArray(); // only the decoded text is needed from here on
        const std::optional<Declaration> declaration = readDeclaration(*text);
        if (!declaration || (!declaration->encoding.isEmpty() &&
                             !agreesWithWideLayout(declaration->encoding, detected.layout)))
            return std::nullopt;
        return checkedText(*text);
    }

    // The declaration stands in ASCII here; it must end within the first 4 KiB.
    const std::optional<Declaration> declaration =
        readDeclaration(QString::fromLatin1(body.first(std::min<qsizetype>(body.size(), 4096))));
    if (!declaration)
        return std::nullopt;
    if (!declaration->encoding.isEmpty()) {
        const QByteArray name = canonicalEncoding(declaration->encoding);
        if (name.isEmpty())
            return std::nullopt; // an encoding nobody here knows: never guess
        if (name != "UTF-8") {
            if (detected.layout == Layout::Utf8Bom || name.startsWith("UTF-16") ||
                name.startsWith("UTF-32"))
                return std::nullopt; // the declaration contradicts the bytes
            QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless |
                                                         QStringDecoder::Flag::ConvertInitialBom);
            const QString text = decoder.decode(body);
            if (decoder.hasError())
                return std::nullopt;
            bytes = QByteArray();
            // An encoding that moves ASCII (EBCDIC, UTF-7) garbles its own declaration.
            const std::optional<Declaration> decoded = readDeclaration(text);
            if (!decoded || decoded->encoding != declaration->encoding)
                return std::nullopt;
            return checkedText(text);
        }
    }

    // UTF-8: the bytes themselves go on, only without their byte order mark. A second mark is
    // a character before the root.
    if (!isXmlUtf8(body) || body.startsWith("\xEF\xBB\xBF"))
        return std::nullopt;
    bytes.remove(0, detected.bomBytes);
    if (!isWellFormedUtf8(bytes, *declaration))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> fromText(const QString& text)
{
    QStringView chars = text;
    if (chars.startsWith(QChar(0xFEFF)))
        chars = chars.sliced(1);
    return checkedText(chars);
}

} // namespace XMLDocumentText
