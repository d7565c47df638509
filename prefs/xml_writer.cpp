#include "prefs/xml_dictionary.h"

#include "prefs/xml_text_forms.h"

#include <QRandomGenerator>
#include <cerrno>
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

// The containers written so far in one export, by identity.
using Visited = std::unordered_set<const Object*>;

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

void appendText(pugi::xml_node element, const QString& text)
{
    element.append_child(pugi::node_pcdata).set_value(xmlCharacters(text).toUtf8().constData());
}

// True when date's text form reads back as the same moment; other dates are written as nil.
bool writable(const Date& date)
{
    Date back;
    return Date::fromText(date.text(), back) && back == date;
}

// Base64 lines, each on its own line at the element's own depth.
void appendBase64(pugi::xml_node element, const QByteArray& bytes, int depth)
{
    for (const QString& line : XMLTextForms::base64Lines(bytes)) {
        pugi::xml_node text = element.append_child(pugi::node_pcdata);
        text.set_value(line.toLatin1().constData());
        IndentNode(text, depth, false);
    }
}

bool walk(const Variant& value, pugi::xml_node node, Visited& visited, int depth, bool asPlist);

// Appends the element for one value to node; a container's end tag (and a Base64 element's)
// goes on a line of its own. False when a container in it nests too deep.
bool appendValue(const Variant& v, pugi::xml_node node, Visited& visited, int depth, bool asPlist)
{
    const char* const nothing = asPlist ? "false" : "null";
    pugi::xml_node e;
    bool closing = false;
    bool complete = true;
    switch (VarType(v)) {
    case Variant::TypeInteger:
        e = node.append_child("integer");
        appendText(e, QString::number(v.toInteger()));
        break;
    case Variant::TypeDouble:
        e = node.append_child("real");
        appendText(e, XMLTextForms::formatReal(v.toDouble()));
        break;
    case Variant::TypeDate:
        if (writable(v.toDate())) {
            e = node.append_child("date");
            appendText(e, v.toDate().text());
        } else {
            e = node.append_child(nothing);
        }
        break;
    case Variant::TypeString:
        e = node.append_child("string");
        appendText(e, v.toString());
        break;
    case Variant::TypeObject:
        // The class tests, in this order, accept subclasses.
        if (v.objectAs<Dictionary>()) {
            e = node.append_child("dict");
            complete = walk(v, e, visited, depth + 1, asPlist);
            closing = true;
        } else if (const auto block = v.objectAs<MemoryBlock>()) {
            e = node.append_child("data");
            appendBase64(e, block->bytes(), depth);
            closing = true;
        } else if (v.objectAs<Collection>()) {
            e = node.append_child("array");
            complete = walk(v, e, visited, depth + 1, asPlist);
            closing = true;
        } else if (const auto item = v.objectAs<FolderItem>(); item && !asPlist) {
            e = node.append_child("file");
            const std::string saveInfo = item->path().string();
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
            appendText(e, XMLTextForms::colorText(v.toColor()));
        break;
    default:
        e = node.append_child(nothing);
        break;
    }
    IndentNode(e, depth, closing);
    return complete;
}

// Writes the entries of a container at depth, one indentation level for each; the element
// that holds them is one level less deep. False, before going deeper, when an entry would
// stand deeper than kMaxDepth: the walk thus never recurses further than that.
bool walk(const Variant& value, pugi::xml_node node, Visited& visited, int depth, bool asPlist)
{
    // A container is written once per document; met again, it stays empty.
    if (!visited.insert(value.toObject().get()).second)
        return true;
    const int count = StorageCount(value);
    if (count > 0 && depth + 1 > kMaxDepth)
        return false;
    for (int i = 0; i < count; ++i) {
        const Variant key = StorageKey(value, i);
        if (!key.isNil()) {
            pugi::xml_node keyElement = node.append_child("key");
            appendText(keyElement, key.toString());
            IndentNode(keyElement, depth, false);
        }
        if (!appendValue(StorageValue(value, i), node, visited, depth, asPlist))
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
    Visited visited;
    return walk(value, node, visited, 1, asPlist);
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
    // The declaration line, then the DOCTYPE line, then the rest.
    const size_t afterDeclaration = text.find(kEndOfLine) + 1;
    const std::string document = text.substr(0, afterDeclaration) +
                                 (asPlist ? kPlistDoctype : kXmldictDoctype) + kEndOfLine +
                                 text.substr(afterDeclaration);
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
