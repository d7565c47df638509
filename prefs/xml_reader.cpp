#include "prefs/xml_dictionary.h"

#include "platform/bounded_read.h"
#include "prefs/xml_document_text.h"
#include "prefs/xml_text_forms.h"

#include <fcntl.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace XMLDictionary {

namespace {

// Whitespace-only text is kept so that element text reads exactly as written; comments and
// processing instructions are kept so that they read as their markup inside a value.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

// The element's name in lower case: names are compared without regard to letter case.
std::string lowerName(pugi::xml_node node)
{
    std::string name = node.name();
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return name;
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

void requireDictionary(const std::shared_ptr<Dictionary>& dictionary)
{
    if (!dictionary)
        throw NilObjectException("XMLDictionary: the dictionary is nil");
}

// Builds the document model from checked text (nullopt: refused) and reads it.
bool loadChecked(const std::shared_ptr<Dictionary>& dictionary, std::optional<QByteArray> utf8)
{
    if (!utf8)
        return false;
    // Parsed in place: the document's strings point into utf8, which outlives it.
    pugi::xml_document document;
    if (!document.load_buffer_inplace(utf8->data(), size_t(utf8->size()), kParseOptions,
                                      pugi::encoding_utf8))
        return false;
    return LoadXML(dictionary, document);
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
        const std::string name = lowerName(c);
        if (pendingKey.isNil() && name == "key") {
            pendingKey = NodeContents(c);
            continue;
        }
        auto store = [&](const Variant& value) { StoreValue(pendingKey, value, container); };
        // Containers are read element by element; every other value from its text.
        const bool isContainer = name == "dict" || name == "array";
        const QString t = isContainer ? QString() : NodeContents(c);
        if (name == "null") {
            store(Variant());
        } else if (name == "integer") {
            store(XMLTextForms::integerFromText(t));
        } else if (name == "real") {
            store(XMLTextForms::realFromText(t));
        } else if (name == "date") {
            Date date;
            store(Date::fromText(t, date) ? Variant(date) : Variant());
        } else if (name == "string") {
            store(t);
        } else if (name == "dict") {
            // A Dictionary already under the key takes the entries in; anything else is
            // replaced.
            auto inner = StorageByKey(container, pendingKey).objectAs<Dictionary>();
            if (!inner)
                inner = std::make_shared<Dictionary>();
            ParseXML(c, Variant(inner));
            store(Variant(inner));
        } else if (name == "array") {
            auto items = std::make_shared<Collection>();
            ParseXML(c, Variant(items));
            store(Variant(items));
        } else if (name == "data") {
            store(Variant(std::make_shared<MemoryBlock>(XMLTextForms::bytesFromBase64(t))));
        } else if (name == "file") {
            store(folderFromSaveInfo(XMLTextForms::bytesFromBase64(t)));
        } else if (name == "true") {
            store(true);
        } else if (name == "false") {
            store(false);
        } else if (name == "color") {
            store(XMLTextForms::colorFromText(t));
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
    if (lowerName(root) != "plist") {
        if (versionOf(root) > 1.1 || !shallowEnough(root))
            return false;
        ParseXML(root, Variant(dictionary));
        return true;
    }
    pugi::xml_node first = root.first_child();
    while (first && first.type() != pugi::node_element)
        first = first.next_sibling();
    if (!first || lowerName(first) != "dict" || versionOf(root) > 1.0 || !shallowEnough(first))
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
