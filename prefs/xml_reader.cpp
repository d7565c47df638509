#include "prefs/xml_dictionary.h"

#include "platform/bounded_read.h"
#include "prefs/xml_document_text.h"
#include "prefs/xml_text_forms.h"

#include <algorithm>
#include <fcntl.h>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace XMLDictionary {

namespace {

// Whitespace-only text is kept so that element text reads exactly as written; comments and
// processing instructions are kept so that they read as their markup inside a value.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

// An element's name in lower case: names are compared without regard to letter case.
std::string lowerName(std::string_view name)
{
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

double versionOf(pugi::xml_node root)
{
    return XMLTextForms::leadingNumber(
        XMLTextForms::textFromUtf8(root.attribute("version").value()));
}

// True when no element lies more than kMaxDepth elements deep, the element holding the top-level
// entries counting as one (so both dialects allow the same nesting); walks without recursion.
bool shallowEnough(pugi::xml_node root)
{
    std::vector<std::pair<pugi::xml_node, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        if (depth > kMaxDepth)
            return false;
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                pending.emplace_back(child, depth + 1);
        }
    }
    return true;
}

Variant folderFromSaveInfo(const QByteArray& saveInfo)
{
    const std::string path(saveInfo.constData(), size_t(saveInfo.size()));
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos)
        return {};
    auto item = std::make_shared<FolderItem>(GetFolderItem(path));
    return item->Exists() ? Variant(item) : Variant();
}

// The container a "dict" or "array" element fills: for "dict", a Dictionary already under the
// pending key (it takes the entries in), else a new one.
Variant containerFor(const std::string& name, const Variant& container, const Variant& pendingKey)
{
    if (name == "array")
        return Variant(std::make_shared<Collection>());
    auto inner = StorageByKey(container, pendingKey).objectAs<Dictionary>();
    return Variant(inner ? inner : std::make_shared<Dictionary>());
}

// The value of an element that is no container, by its lower-case name; nothing for a name
// outside the vocabulary. text gives the element's text, asked only where it counts.
template <class Text> std::optional<Variant> leafValue(const std::string& name, Text text)
{
    if (name == "null")
        return Variant();
    if (name == "integer")
        return Variant(XMLTextForms::integerFromText(text()));
    if (name == "real")
        return Variant(XMLTextForms::realFromText(text()));
    if (name == "date") {
        Date date;
        return Date::fromText(text(), date) ? Variant(date) : Variant();
    }
    if (name == "string")
        return Variant(text());
    if (name == "data")
        return Variant(std::make_shared<MemoryBlock>(XMLTextForms::bytesFromBase64(text())));
    if (name == "file")
        return folderFromSaveInfo(XMLTextForms::bytesFromBase64(text()));
    if (name == "true")
        return Variant(true);
    if (name == "false")
        return Variant(false);
    if (name == "color")
        return Variant(XMLTextForms::colorFromText(text()));
    return std::nullopt;
}

void requireDictionary(const std::shared_ptr<Dictionary>& dictionary)
{
    if (!dictionary)
        throw NilObjectException("XMLDictionary: the dictionary is nil");
}

// Reads a document straight from its checked UTF-8 into a Dictionary, by the same rules as
// LoadXML on a parsed document, without building the document model: the model takes several
// times the document's size (a node of 64 bytes for every element and every run of text,
// whitespace between entries included), which on a large document is most of what a read
// costs. The text is known to be well-formed, so its structure is found by looking for "<"
// and the few forms markup takes; the text of a value that holds only characters and
// references is decoded here, and the rare value that holds markup is parsed on its own by
// pugixml, in place, so that it reads exactly as in the document form.
class CheckedDocumentReader
{
public:
    explicit CheckedDocumentReader(const QByteArray& utf8)
        : m_text(utf8.constData(), size_t(utf8.size()))
    {}

    // False, with the dictionary unchanged, for a version above the dialect's, a plist without
    // its "dict", or nesting beyond kMaxDepth.
    bool read(const Variant& dictionary)
    {
        const size_t root = rootStart();
        const StartTag rootTag = startTag(root);
        const bool plist = lowerName(name(rootTag)) == "plist";
        const double version = XMLTextForms::leadingNumber(versionOf(rootTag));
        if (version > (plist ? 1.0 : 1.1))
            return false;
        size_t entries = rootTag.contentStart;
        bool entriesEmpty = rootTag.empty;
        if (plist) {
            if (rootTag.empty)
                return false;
            const std::optional<size_t> first = nextElement(rootTag.contentStart);
            if (!first)
                return false;
            const StartTag dict = startTag(*first);
            if (lowerName(name(dict)) != "dict")
                return false;
            entries = dict.contentStart;
            entriesEmpty = dict.empty;
        }
        // The element that holds the entries counts as one level, in both dialects.
        if (!entriesEmpty) {
            int depth = 0;
            skipContent(entries, &depth);
            if (depth + 1 > kMaxDepth)
                return false;
            parse(entries, dictionary);
        }
        return true;
    }

private:
    struct StartTag
    {
        size_t start;        // the "<"
        size_t nameEnd;      // just after the name
        size_t contentStart; // just after the tag
        bool empty;          // an empty-element tag ("<x/>")
    };

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    bool at(size_t i, std::string_view literal) const
    {
        return m_text.compare(i, literal.size(), literal) == 0;
    }

    size_t after(size_t from, std::string_view end) const
    {
        return m_text.find(end, from) + end.size();
    }

    std::string_view name(const StartTag& tag) const
    {
        return m_text.substr(tag.start + 1, tag.nameEnd - tag.start - 1);
    }

    // The start tag whose "<" is at start.
    StartTag startTag(size_t start) const
    {
        size_t i = start + 1;
        while (!isSpace(m_text[i]) && m_text[i] != '/' && m_text[i] != '>')
            ++i;
        const size_t nameEnd = i;
        while (m_text[i] != '>') {
            if (m_text[i] == '"' || m_text[i] == '\'')
                i = m_text.find(m_text[i], i + 1);
            ++i;
        }
        return {start, nameEnd, i + 1, m_text[i - 1] == '/'};
    }

    // Past a comment, CDATA section or processing instruction at i; i itself otherwise.
    size_t pastOtherMarkup(size_t i) const
    {
        if (at(i, "<!--"))
            return after(i + 4, "-->");
        if (at(i, "<![CDATA["))
            return after(i + 9, "]]>");
        if (at(i, "<?"))
            return after(i + 2, "?>");
        return i;
    }

    // Past the document type declaration at i, internal subset included.
    size_t pastDoctype(size_t i) const
    {
        for (i += 9; m_text[i] != '>'; ++i) {
            if (m_text[i] == '"' || m_text[i] == '\'') {
                i = m_text.find(m_text[i], i + 1);
            } else if (m_text[i] == '[') {
                for (++i; m_text[i] != ']';) {
                    if (m_text[i] == '"' || m_text[i] == '\'') {
                        i = m_text.find(m_text[i], i + 1) + 1;
                    } else if (const size_t past = pastOtherMarkup(i); past != i) {
                        i = past;
                    } else {
                        ++i;
                    }
                }
            }
        }
        return i + 1;
    }

    size_t rootStart() const
    {
        for (size_t i = m_text.find('<');; i = m_text.find('<', i)) {
            if (at(i, "<!DOCTYPE"))
                i = pastDoctype(i);
            else if (const size_t past = pastOtherMarkup(i); past != i)
                i = past;
            else
                return i;
        }
    }

    // The next element child in the content from i on; nullopt at the end tag that closes it.
    std::optional<size_t> nextElement(size_t i) const
    {
        for (i = m_text.find('<', i);; i = m_text.find('<', i)) {
            if (at(i, "</"))
                return std::nullopt;
            if (const size_t past = pastOtherMarkup(i); past != i)
                i = past;
            else
                return i;
        }
    }

    // Where the end tag that closes the content from i on starts; the deepest nesting of
    // elements inside it goes to depth when asked for.
    size_t skipContent(size_t i, int* depth = nullptr) const
    {
        int level = 0;
        for (i = m_text.find('<', i);; i = m_text.find('<', i)) {
            if (at(i, "</")) {
                if (level == 0)
                    return i;
                --level;
                i = m_text.find('>', i);
            } else if (const size_t past = pastOtherMarkup(i); past != i) {
                i = past;
            } else {
                const StartTag tag = startTag(i);
                i = tag.contentStart;
                if (depth != nullptr)
                    *depth = std::max(*depth, level + 1);
                if (!tag.empty)
                    ++level;
            }
        }
    }

    // The root's "version" attribute as text; empty when it has none.
    QString versionOf(const StartTag& tag) const
    {
        for (size_t i = tag.nameEnd; i < tag.contentStart;) {
            while (isSpace(m_text[i]))
                ++i;
            const size_t nameStart = i;
            while (!isSpace(m_text[i]) && m_text[i] != '=' && m_text[i] != '>' && m_text[i] != '/')
                ++i;
            if (i == nameStart)
                return {};
            const std::string_view attribute = m_text.substr(nameStart, i - nameStart);
            i = m_text.find_first_of("\"'", i);
            const size_t valueEnd = m_text.find(m_text[i], i + 1);
            if (attribute == "version")
                return decodedText(i + 1, valueEnd);
            i = valueEnd + 1;
        }
        return {};
    }

    // Characters and references between from and to, as the document model reads them: the
    // five predefined entities and character references replaced, line ends made LF.
    QString decodedText(size_t from, size_t to) const
    {
        const std::string_view raw = m_text.substr(from, to - from);
        if (raw.find_first_of("&\r") == std::string_view::npos)
            return XMLTextForms::textFromUtf8(QByteArrayView(raw.data(), qsizetype(raw.size())));
        QByteArray text;
        text.reserve(qsizetype(raw.size()));
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\r') {
                text += '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n')
                    ++i;
            } else if (raw[i] != '&') {
                text += raw[i];
            } else {
                const size_t semicolon = raw.find(';', i);
                const std::string_view entity = raw.substr(i + 1, semicolon - i - 1);
                i = semicolon;
                if (entity == "lt")
                    text += '<';
                else if (entity == "gt")
                    text += '>';
                else if (entity == "amp")
                    text += '&';
                else if (entity == "quot")
                    text += '"';
                else if (entity == "apos")
                    text += '\'';
                else
                    text += characterReference(entity);
            }
        }
        return XMLTextForms::textFromUtf8(text);
    }

    // "#65" or "#x41" as UTF-8.
    static QByteArray characterReference(std::string_view reference)
    {
        const bool hex = reference.size() > 1 && reference[1] == 'x';
        char32_t c = 0;
        for (const char digit : reference.substr(hex ? 2 : 1)) {
            const int value = digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
            c = c * (hex ? 16 : 10) + char32_t(value);
        }
        // By hand: QString::fromUcs4 would drop a U+FEFF as a byte order mark.
        QByteArray utf8;
        if (c < 0x80) {
            utf8 += char(c);
        } else if (c < 0x800) {
            utf8 += char(0xC0 | (c >> 6));
            utf8 += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += char(0xE0 | (c >> 12));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        } else {
            utf8 += char(0xF0 | (c >> 18));
            utf8 += char(0x80 | ((c >> 12) & 0x3F));
            utf8 += char(0x80 | ((c >> 6) & 0x3F));
            utf8 += char(0x80 | (c & 0x3F));
        }
        return utf8;
    }

    // The text of the element from tag to end, whose content ends at contentEnd (its end
    // tag's "<").
    QString contents(const StartTag& tag, size_t contentEnd, size_t end)
    {
        if (tag.empty)
            return {};
        if (m_text.find('<', tag.contentStart) >= contentEnd)
            return decodedText(tag.contentStart, contentEnd);
        // Markup inside: the element alone, parsed by itself, reads as in the document form.
        m_fragment.load_buffer(m_text.data() + tag.start, end - tag.start, kParseOptions,
                               pugi::encoding_utf8);
        return NodeContents(m_fragment.first_child());
    }

    // Reads the entries of the content from i on into container (as ParseXML does) and
    // answers where the end tag that closes it starts.
    size_t parse(size_t i, const Variant& container)
    {
        Variant pendingKey;
        while (const std::optional<size_t> next = nextElement(i)) {
            const StartTag tag = startTag(*next);
            const std::string elementName = lowerName(name(tag));
            size_t contentEnd = tag.contentStart;
            if (elementName == "dict" || elementName == "array") {
                const Variant inner = containerFor(elementName, container, pendingKey);
                if (!tag.empty)
                    contentEnd = parse(tag.contentStart, inner);
                StoreValue(pendingKey, inner, container);
                pendingKey = Variant();
            } else {
                if (!tag.empty)
                    contentEnd = skipContent(tag.contentStart);
                const size_t end = tag.empty ? tag.contentStart : m_text.find('>', contentEnd) + 1;
                if (pendingKey.isNil() && elementName == "key") {
                    pendingKey = contents(tag, contentEnd, end);
                } else {
                    if (const std::optional<Variant> value =
                            leafValue(elementName, [&] { return contents(tag, contentEnd, end); }))
                        StoreValue(pendingKey, *value, container);
                    pendingKey = Variant();
                }
            }
            i = tag.empty ? tag.contentStart : m_text.find('>', contentEnd) + 1;
        }
        return m_text.find('<', i);
    }

    const std::string_view m_text;
    pugi::xml_document m_fragment;
};

// Reads checked text (nullopt: refused) into the dictionary.
bool loadChecked(const std::shared_ptr<Dictionary>& dictionary, std::optional<QByteArray> utf8)
{
    if (!utf8)
        return false;
    return CheckedDocumentReader(*utf8).read(Variant(dictionary));
}

// The content of the regular file at path, at most kMaxDocumentBytes of it; nullopt when it
// cannot be opened or read, is larger, or is not a regular file. Opening does not wait: a FIFO
// without a writer, a device or a socket is refused at once.
std::optional<QByteArray> readRegularFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> content;
    struct stat status;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= kMaxDocumentBytes) {
        QByteArray bytes;
        bytes.reserve(qsizetype(status.st_size));
        // The file may grow meanwhile: the bound holds all the same.
        int ignored = 0;
        if (readAtMost(fd, kMaxDocumentBytes, bytes, ignored) == BoundedRead::Complete)
            content = std::move(bytes);
    }
    ::close(fd);
    return content;
}

} // namespace

QString NodeContents(pugi::xml_node node)
{
    QString contents;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata) {
            contents += XMLTextForms::textFromUtf8(child.value());
        } else {
            std::ostringstream markup;
            child.print(markup, "", pugi::format_raw, pugi::encoding_utf8);
            contents += XMLTextForms::textFromUtf8(markup.str());
        }
    }
    return contents;
}

void ParseXML(pugi::xml_node node, const Variant& container)
{
    Variant pendingKey;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const std::string name = lowerName(c.name());
        if (pendingKey.isNil() && name == "key") {
            pendingKey = NodeContents(c);
            continue;
        }
        if (name == "dict" || name == "array") {
            const Variant inner = containerFor(name, container, pendingKey);
            ParseXML(c, inner);
            StoreValue(pendingKey, inner, container);
        } else if (const std::optional<Variant> value =
                       leafValue(name, [&] { return NodeContents(c); })) {
            StoreValue(pendingKey, *value, container);
        }
        // Whatever c was, its key has been used up.
        pendingKey = Variant();
    }
}

bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const pugi::xml_document& document)
{
    requireDictionary(dictionary);
    const pugi::xml_node root = document.document_element();
    if (!root)
        throw NilObjectException("XMLDictionary: the document has no root element");
    if (lowerName(root.name()) != "plist") {
        if (versionOf(root) > 1.1 || !shallowEnough(root))
            return false;
        ParseXML(root, Variant(dictionary));
        return true;
    }
    pugi::xml_node first = root.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    if (!first || lowerName(first.name()) != "dict" || versionOf(root) > 1.0 ||
        !shallowEnough(first))
        return false;
    ParseXML(first, Variant(dictionary));
    return true;
}

bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const QString& text)
{
    requireDictionary(dictionary);
    return loadChecked(dictionary, XMLDocumentText::fromText(text));
}

bool LoadXMLBytes(const std::shared_ptr<Dictionary>& dictionary, const QByteArray& bytes)
{
    requireDictionary(dictionary);
    return loadChecked(dictionary, XMLDocumentText::fromBytes(bytes));
}

bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file)
{
    requireDictionary(dictionary);
    if (file.isNil())
        throw NilObjectException("XMLDictionary: the file is nil");
    std::optional<QByteArray> bytes = readRegularFile(file.path().string());
    if (!bytes)
        return false;
    return loadChecked(dictionary, XMLDocumentText::fromBytes(std::move(*bytes)));
}

} // namespace XMLDictionary
