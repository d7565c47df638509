#include "prefs/xml_dictionary.h"

#include "prefs/xml_text_forms.h"

#include <QSaveFile>
#include <sstream>
#include <sys/stat.h>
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

// True when path names nothing, or (following symbolic links) a regular file.
bool replaceable(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode);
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
    const std::string path = file.path().string();
    // The atomic replace would put a regular file in place of a FIFO or a device node.
    if (bytes.isEmpty() || !replaceable(path))
        return false;
    QSaveFile out(QString::fromUtf8(path.data(), qsizetype(path.size())));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // flush() first: commit() would rename a file whose buffered tail failed to reach the disk.
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace XMLDictionary
