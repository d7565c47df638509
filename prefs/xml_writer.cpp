#include "prefs/xml_dictionary.h"

#include "prefs/xml_text_forms.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>

namespace XMLDictionary {

namespace {

constexpr const char* kEndOfLine = "\n";
constexpr const char* kPlistDoctype =
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
constexpr const char* kXmldictDoctype =
    "<!DOCTYPE xmldict PUBLIC \"-//Orrendel//DTD XMLDICT 1.1//EN\" "
    "\"http://www.orrendel.example/DTDs/XMLDictionary-1.1.dtd\">";

// One export: the containers written so far, by identity, and what the document has cost so
// far by the reader's budget (elements, their depths added up, and at least this many bytes).
struct Export
{
    std::unordered_set<const Object*> visited;
    int depthOffset = 1; // the reader's depth of an element at the writer's depth 0
    qint64 elements = 0;
    qint64 nesting = 0;
    qint64 bytes = 0;

    // Counts an element at depth, on a line of its own (two for a container's end tag).
    void count(int depth, const char* name, qint64 textBytes, bool closing)
    {
        ++elements;
        nesting += depth + depthOffset;
        bytes += (1 + depth) * (closing ? 2 : 1) + qint64(std::strlen(name)) + 3 + textBytes;
    }

    bool withinBudget() const
    {
        return elements <= kMaxElements && nesting <= kMaxNesting && bytes <= kMaxDocumentBytes;
    }
};

void requireDictionary(const std::shared_ptr<Dictionary>& dictionary)
{
    if (!dictionary)
        throw NilObjectException("XMLDictionary: the dictionary is nil");
}

// text with the characters XML cannot carry, even as references, replaced by U+FFFD: NUL
// (which would also end the document model's string there), U+FFFE, U+FFFF and unpaired
// surrogates. Other control characters stay; the serializer writes them as references.
QString xmlCharacters(const QString& text)
{
    QString result = text; // shared with text until a character must be replaced
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
        } else if (unit == 0 || unit == 0xFFFE || unit == 0xFFFF || QChar::isSurrogate(unit)) {
            result[i] = QChar::ReplacementCharacter;
        }
    }
    return result;
}

// The text's UTF-8 size.
qint64 appendText(pugi::xml_node element, const QString& text)
{
    const QByteArray utf8 = xmlCharacters(text).toUtf8();
    element.append_child(pugi::node_pcdata).set_value(utf8.constData());
    return utf8.size();
}

// True when date's text form reads back as the same moment; other dates are written as nil.
bool writable(const Date& date)
{
    Date back;
    return Date::fromText(date.text(), back) && back == date;
}

// Base64 lines, each on its own line at the element's own depth; answers their bytes.
qint64 appendBase64(pugi::xml_node element, const QByteArray& bytes, int depth)
{
    qint64 written = 0;
    for (const QString& line : XMLTextForms::base64Lines(bytes)) {
        pugi::xml_node text = element.append_child(pugi::node_pcdata);
        text.set_value(line.toLatin1().constData());
        IndentNode(text, depth, false);
        written += 1 + depth + line.size();
    }
    return written;
}

bool walk(const Variant& value, pugi::xml_node node, Export& state, int depth, bool asPlist);

// Appends the element for one value to node; a container's end tag (and a Base64 element's)
// goes on a line of its own. False when a container in it nests too deep.
bool appendValue(const Variant& v, pugi::xml_node node, Export& state, int depth, bool asPlist)
{
    const char* const nothing = asPlist ? "false" : "null";
    pugi::xml_node e;
    bool closing = false;
    bool complete = true;
    qint64 textBytes = 0;
    switch (VarType(v)) {
    case Variant::TypeInteger:
        e = node.append_child("integer");
        textBytes = appendText(e, QString::number(v.toInteger()));
        break;
    case Variant::TypeDouble:
        e = node.append_child("real");
        textBytes = appendText(e, XMLTextForms::formatReal(v.toDouble()));
        break;
    case Variant::TypeDate:
        if (writable(v.toDate())) {
            e = node.append_child("date");
            textBytes = appendText(e, v.toDate().text());
        } else {
            e = node.append_child(nothing);
        }
        break;
    case Variant::TypeString:
        e = node.append_child("string");
        textBytes = appendText(e, v.toString());
        break;
    case Variant::TypeObject:
        // The class tests, in this order, accept subclasses.
        if (v.objectAs<Dictionary>()) {
            e = node.append_child("dict");
            complete = walk(v, e, state, depth + 1, asPlist);
            closing = true;
        } else if (const auto block = v.objectAs<MemoryBlock>()) {
            e = node.append_child("data");
            textBytes = appendBase64(e, block->bytes(), depth);
            closing = true;
        } else if (v.objectAs<Collection>()) {
            e = node.append_child("array");
            complete = walk(v, e, state, depth + 1, asPlist);
            closing = true;
        } else if (const auto item = v.objectAs<FolderItem>(); item && !asPlist) {
            e = node.append_child("file");
            const std::string saveInfo = item->path().string();
            textBytes =
                appendBase64(e, QByteArray(saveInfo.data(), qsizetype(saveInfo.size())), depth);
            closing = true;
        } else {
            e = node.append_child(nothing);
        }
        break;
    case Variant::TypeBoolean:
        e = node.append_child(v.toBoolean() ? "true" : "false");
        break;
    case Variant::TypeColor:
        e = node.append_child(asPlist ? "false" : "color");
        if (!asPlist)
            textBytes = appendText(e, XMLTextForms::colorText(v.toColor()));
        break;
    default:
        e = node.append_child(nothing);
        break;
    }
    IndentNode(e, depth, closing);
    state.count(depth, e.name(), textBytes, closing);
    return complete && state.withinBudget();
}

// Writes the entries of a container at depth, one indentation level for each; the element
// that holds them is one level less deep. False, before going deeper, when an entry would
// stand deeper than kMaxDepth: the walk thus never recurses further than that.
bool walk(const Variant& value, pugi::xml_node node, Export& state, int depth, bool asPlist)
{
    // A container is written once per document; met again, it stays empty.
    if (!state.visited.insert(value.toObject().get()).second)
        return true;
    const int count = StorageCount(value);
    if (count > 0 && depth + 1 > kMaxDepth)
        return false;
    for (int i = 0; i < count; ++i) {
        const Variant key = StorageKey(value, i);
        if (!key.isNil()) {
            pugi::xml_node keyElement = node.append_child("key");
            state.count(depth, "key", appendText(keyElement, key.toString()), false);
            IndentNode(keyElement, depth, false);
        }
        if (!appendValue(StorageValue(value, i), node, state, depth, asPlist))
            return false;
    }
    return true;
}

// The path a save replaces: path itself, or where its chain of symbolic links ends (the last
// link's target, which need not exist). A chain that does not end (a loop) stays at path.
std::string finalTarget(const std::string& path)
{
    std::string current = path;
    for (int hop = 0; hop < 128; ++hop) {
        struct stat status;
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        std::string target(size_t(status.st_size > 0 ? status.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || size_t(length) >= target.size())
            return current;
        target.resize(size_t(length));
        if (target.front() != '/') // relative to the folder holding the link
            target = current.substr(0, current.rfind('/') + 1) + target;
        current = target;
    }
    return path;
}

// Six letters or digits, as a temporary file's name ends.
std::string randomSuffix()
{
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, ' ');
    for (char& c : suffix)
        c = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))];
    return suffix;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Replaces the file at path with bytes as a whole, on the path's own bytes (a name that is not
// UTF-8 is kept): they go to a new file beside it, "<name>.XXXXXX", which is flushed to the disk
// and then renamed over it. A symbolic link is followed and its target replaced; a hard link is
// broken. The new file takes the old one's mode, or 0666 less the umask for a new one. False,
// with the temporary file removed and the old file untouched, on any failure; false also when
// the target exists and is not a regular file.
bool replaceFile(const std::string& path, const QByteArray& bytes)
{
    const std::string target = finalTarget(path);
    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    // A rename would put a regular file in place of a folder, FIFO, device or socket.
    if (exists && !S_ISREG(old.st_mode))
        return false;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + "." + randomSuffix();
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool written = writeAll(fd, bytes) && (!exists || ::fchmod(fd, old.st_mode & 0777) == 0) &&
                   ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

void IndentNode(pugi::xml_node node, int depth, bool closing)
{
    const std::string text = kEndOfLine + std::string(size_t(std::max(depth, 0)), '\t');
    node.parent().insert_child_before(pugi::node_pcdata, node).set_value(text.c_str());
    if (closing)
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

bool ParseStorage(const Variant& value, pugi::xml_node node, bool asPlist)
{
    // The entries of an xmldict root, or of a plist's "dict", one level deeper in the document.
    Export state;
    state.depthOffset = asPlist ? 2 : 1;
    state.elements = asPlist ? 2 : 1;
    state.nesting = asPlist ? 3 : 1;
    return walk(value, node, state, 1, asPlist);
}

std::unique_ptr<pugi::xml_document> ExportXML(const std::shared_ptr<Dictionary>& dictionary,
                                              bool asPlist)
{
    requireDictionary(dictionary);
    auto document = std::make_unique<pugi::xml_document>();
    pugi::xml_node declaration = document->append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    pugi::xml_node root = document->append_child(asPlist ? "plist" : "xmldict");
    root.append_attribute("version") = asPlist ? "1.0" : "1.1";
    if (asPlist) {
        pugi::xml_node dict = root.append_child("dict");
        if (!ParseStorage(Variant(dictionary), dict, true))
            return nullptr;
        IndentNode(root, 0, true);
        IndentNode(dict, 0, true);
    } else {
        if (!ParseStorage(Variant(dictionary), root, false))
            return nullptr;
        IndentNode(root, 0, true);
    }
    document->append_child(pugi::node_pcdata).set_value(kEndOfLine);
    return document;
}

QString ExportXMLString(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    const std::unique_ptr<pugi::xml_document> exported = ExportXML(dictionary, asPlist);
    if (!exported)
        return {};
    std::ostringstream out;
    exported->save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string text;
    // A reader turns a raw CR into LF; written as a character reference it comes back as CR.
    for (char c : out.str()) {
        if (c == '\r')
            text += "&#13;";
        else
            text += c;
    }
    // The declaration line, then the DOCTYPE line, then the rest. A document the reader would
    // refuse for its size is not written.
    const size_t afterDeclaration = text.find(kEndOfLine) + 1;
    const std::string document = text.substr(0, afterDeclaration) +
                                 (asPlist ? kPlistDoctype : kXmldictDoctype) + kEndOfLine +
                                 text.substr(afterDeclaration);
    if (qint64(document.size()) > kMaxDocumentBytes)
        return {};
    return QString::fromUtf8(document.data(), qsizetype(document.size()));
}

bool SaveXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file, bool asPlist)
{
    requireDictionary(dictionary);
    if (file.isNil())
        throw NilObjectException("XMLDictionary: the file is nil");
    const QByteArray bytes = ExportXMLString(dictionary, asPlist).toUtf8();
    return !bytes.isEmpty() && replaceFile(file.path().string(), bytes);
}

} // namespace XMLDictionary
