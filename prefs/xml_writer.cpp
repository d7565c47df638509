#include "prefs/xml_dictionary.h"

#include "prefs/xml_text_forms.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Where the walk writes: the document model (ExportXML) or the text itself (ExportXMLString,
// which so needs no model: the model takes several times the text's size). Both give the same
// document; the writer's tests hold the text to the model's serialization.
class Sink
{
public:
    virtual ~Sink() = default;
    // Starts an element named name inside the current one, on a line of its own at depth; it
    // becomes the current one.
    virtual void open(const char* name, int depth) = 0;
    // The current element's text (escaped as the serializer does); answers its UTF-8 size.
    virtual qint64 text(const QString& text) = 0;
    // Base64 lines inside the current element, each on its own line at depth.
    virtual qint64 base64(const QByteArray& bytes, int depth) = 0;
    // Ends the current element; with closing, its end tag starts a line at depth.
    virtual void close(int depth, bool closing) = 0;
};

class ModelSink : public Sink
{
public:
    explicit ModelSink(pugi::xml_node container) : m_current(container) {}

    void open(const char* name, int) override { m_current = m_current.append_child(name); }
    qint64 text(const QString& text) override
    {
        const QByteArray utf8 = xmlCharacters(text).toUtf8();
        m_current.append_child(pugi::node_pcdata).set_value(utf8.constData());
        return utf8.size();
    }
    qint64 base64(const QByteArray& bytes, int depth) override
    {
        qint64 written = 0;
        for (const QString& line : XMLTextForms::base64Lines(bytes)) {
            pugi::xml_node text = m_current.append_child(pugi::node_pcdata);
            text.set_value(line.toLatin1().constData());
            IndentNode(text, depth, false);
            written += 1 + depth + line.size();
        }
        return written;
    }
    void close(int depth, bool closing) override
    {
        const pugi::xml_node element = m_current;
        m_current = m_current.parent();
        IndentNode(element, depth, closing);
    }

private:
    pugi::xml_node m_current;
};

// The document's text as the serializer writes the model (pugixml's raw format): an element
// without children as "<name/>", text with "&", "<" and ">" escaped and the control
// characters but TAB, LF and CR as two-digit references ("&#01;"); CR then as "&#13;", which a
// reader turns back into CR (a raw one would read as LF).
class TextSink : public Sink
{
public:
    explicit TextSink(std::string& out) : m_out(out) {}

    void open(const char* name, int depth) override
    {
        startContent();
        indent(depth);
        m_out += '<';
        m_out += name;
        m_names.push_back(name);
        m_startTagOpen = true;
    }
    qint64 text(const QString& text) override
    {
        startContent();
        const QByteArray utf8 = xmlCharacters(text).toUtf8();
        for (const char c : utf8) {
            const auto u = uchar(c);
            if (c == '&') {
                m_out += "&amp;";
            } else if (c == '<') {
                m_out += "&lt;";
            } else if (c == '>') {
                m_out += "&gt;";
            } else if (c == '\r') {
                m_out += "&#13;";
            } else if (u < 0x20 && c != '\t' && c != '\n') {
                m_out += "&#";
                m_out += char('0' + u / 10);
                m_out += char('0' + u % 10);
                m_out += ';';
            } else {
                m_out += c;
            }
        }
        return utf8.size();
    }
    qint64 base64(const QByteArray& bytes, int depth) override
    {
        qint64 written = 0;
        for (const QString& line : XMLTextForms::base64Lines(bytes)) {
            startContent();
            indent(depth);
            m_out += line.toStdString();
            written += 1 + depth + line.size();
        }
        return written;
    }
    void close(int depth, bool closing) override
    {
        const char* const name = m_names.back();
        m_names.pop_back();
        if (m_startTagOpen && !closing) {
            m_out += "/>";
            m_startTagOpen = false;
            return;
        }
        startContent();
        if (closing)
            indent(depth);
        m_out += "</";
        m_out += name;
        m_out += '>';
    }

private:
    void startContent()
    {
        if (m_startTagOpen)
            m_out += '>';
        m_startTagOpen = false;
    }
    void indent(int depth)
    {
        m_out += kEndOfLine;
        m_out.append(size_t(std::max(depth, 0)), '\t');
    }

    std::string& m_out;
    std::vector<const char*> m_names;
    bool m_startTagOpen = false;
};

// True when date's text form reads back as the same moment; other dates are written as nil.
bool writable(const Date& date)
{
    Date back;
    return Date::fromText(date.text(), back) && back == date;
}

bool walk(const Variant& value, Sink& sink, Export& state, int depth, bool asPlist);

// Writes the element for one value; a container's end tag (and a Base64 element's) goes on a
// line of its own. False when a container in it nests too deep, or the document passes the
// reader's budget.
bool appendValue(const Variant& v, Sink& sink, Export& state, int depth, bool asPlist)
{
    const char* const nothing = asPlist ? "false" : "null";
    const char* name = nothing;
    bool closing = false;
    bool complete = true;
    qint64 textBytes = 0;
    const auto element = [&](const char* elementName) {
        name = elementName;
        sink.open(name, depth);
    };
    switch (VarType(v)) {
    case Variant::TypeInteger:
        element("integer");
        textBytes = sink.text(QString::number(v.toInteger()));
        break;
    case Variant::TypeDouble:
        element("real");
        textBytes = sink.text(XMLTextForms::formatReal(v.toDouble()));
        break;
    case Variant::TypeDate:
        if (writable(v.toDate())) {
            element("date");
            textBytes = sink.text(v.toDate().text());
        } else {
            element(nothing);
        }
        break;
    case Variant::TypeString:
        element("string");
        textBytes = sink.text(v.toString());
        break;
    case Variant::TypeObject:
        // The class tests, in this order, accept subclasses.
        if (v.objectAs<Dictionary>()) {
            element("dict");
            complete = walk(v, sink, state, depth + 1, asPlist);
            closing = true;
        } else if (const auto block = v.objectAs<MemoryBlock>()) {
            element("data");
            textBytes = sink.base64(block->bytes(), depth);
            closing = true;
        } else if (v.objectAs<Collection>()) {
            element("array");
            complete = walk(v, sink, state, depth + 1, asPlist);
            closing = true;
        } else if (const auto item = v.objectAs<FolderItem>(); item && !asPlist) {
            element("file");
            const std::string saveInfo = item->path().string();
            textBytes = sink.base64(QByteArray(saveInfo.data(), qsizetype(saveInfo.size())), depth);
            closing = true;
        } else {
            element(nothing);
        }
        break;
    case Variant::TypeBoolean:
        element(v.toBoolean() ? "true" : "false");
        break;
    case Variant::TypeColor:
        element(asPlist ? "false" : "color");
        if (!asPlist)
            textBytes = sink.text(XMLTextForms::colorText(v.toColor()));
        break;
    default:
        element(nothing);
        break;
    }
    if (!complete)
        return false;
    sink.close(depth, closing);
    state.count(depth, name, textBytes, closing);
    return state.withinBudget();
}

// Writes the entries of a container at depth, one indentation level for each; the element
// that holds them is one level less deep. False, before going deeper, when an entry would
// stand deeper than kMaxDepth: the walk thus never recurses further than that.
bool walk(const Variant& value, Sink& sink, Export& state, int depth, bool asPlist)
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
            sink.open("key", depth);
            state.count(depth, "key", sink.text(key.toString()), false);
            sink.close(depth, false);
        }
        if (!appendValue(StorageValue(value, i), sink, state, depth, asPlist))
            return false;
    }
    return true;
}

// The budget of an export whose entries stand in an xmldict root or a plist's "dict": the
// reader counts the root, and the "dict" one level deeper.
Export exportState(bool asPlist)
{
    Export state;
    state.depthOffset = asPlist ? 2 : 1;
    state.elements = asPlist ? 2 : 1;
    state.nesting = asPlist ? 3 : 1;
    return state;
}

// ExportXMLString's text as UTF-8; empty when the content nests too deep or passes the
// reader's budget.
std::string exportText(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    requireDictionary(dictionary);
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>)";
    text += kEndOfLine;
    text += asPlist ? kPlistDoctype : kXmldictDoctype;
    text += kEndOfLine;
    text += asPlist ? R"(<plist version="1.0">)" : R"(<xmldict version="1.1">)";
    if (asPlist)
        text += std::string(kEndOfLine) + "<dict>";
    TextSink sink(text);
    Export state = exportState(asPlist);
    if (!walk(Variant(dictionary), sink, state, 1, asPlist))
        return {};
    text += asPlist ? "\n</dict>\n</plist>\n" : "\n</xmldict>\n";
    if (qint64(text.size()) > kMaxDocumentBytes)
        return {};
    return text;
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
    std::string text = kEndOfLine; // appended, not "+": g++ 12 warns wrongly (-Wrestrict) of that
    text.append(size_t(std::max(depth, 0)), '\t');
    node.parent().insert_child_before(pugi::node_pcdata, node).set_value(text.c_str());
    if (closing)
        node.append_child(pugi::node_pcdata).set_value(text.c_str());
}

bool ParseStorage(const Variant& value, pugi::xml_node node, bool asPlist)
{
    ModelSink sink(node);
    Export state = exportState(asPlist);
    return walk(value, sink, state, 1, asPlist);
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
    const std::string text = exportText(dictionary, asPlist);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray ExportXMLUtf8(const std::shared_ptr<Dictionary>& dictionary, bool asPlist)
{
    const std::string text = exportText(dictionary, asPlist);
    return QByteArray(text.data(), qsizetype(text.size()));
}

bool SaveXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file, bool asPlist)
{
    requireDictionary(dictionary);
    if (file.isNil())
        throw NilObjectException("XMLDictionary: the file is nil");
    const QByteArray bytes = ExportXMLUtf8(dictionary, asPlist);
    return !bytes.isEmpty() && replaceFile(file.path().string(), bytes);
}

} // namespace XMLDictionary
