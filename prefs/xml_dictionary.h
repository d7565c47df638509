#pragma once

#include "platform/containers.h"
#include "platform/folder_item.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

// Stores a Dictionary as an XML document and reads it back, in two dialects: the XML property
// list 1.0 ("plist") and our own xmldict 1.1, which also holds nil, colours and file
// references. The module keeps no state between calls.
//
// Parsing: pugixml is the document model (ExportXML builds one, the document form of LoadXML
// reads one), but it parses fragments and is lenient by design, so it never sees text that has
// not been checked. The reader decodes the bytes itself with Qt's QStringDecoder (ICU-backed,
// so any encoding a declaration names is honoured and an unknown one refused), then proves the
// text well-formed with Qt's QXmlStreamReader, which is in Qt Core already and is a strict,
// non-validating XML 1.0 parser (we take the fifth edition's names and versions where it keeps
// the fourth's; see xml_document_text.h). Checks around pugixml alone would re-implement XML's
// well-formedness rules piece by piece, and a parser of our own would be more code to trust
// than the one Qt ships. What QXmlStreamReader lets pass is refused around it (see
// xml_document_text.h): a second or late DOCTYPE, entity declarations, unpaired surrogates,
// attribute names that are no names. The one deliberate extension: character references to C0
// control characters (&#1;) read, because the writer keeps such characters in strings that
// way. The checked text is then read into the Dictionary without building the model, which
// alone takes several times a document's size (only a value that holds markup is parsed by
// pugixml, on its own), and ExportXMLString writes its text without the model too; both give
// exactly what the model gives. The fuzz target (tests/fuzz) holds the reader against expat
// and the text forms against the model.
namespace XMLDictionary {

// Elements may nest this deep, the element that holds the top-level entries counting as one
// (so both dialects allow the same content). The writer refuses deeper content, the reader
// deeper documents.
constexpr int kMaxDepth = 512;
// The reader's budget of work, so that no document within kMaxDocumentBytes can take the
// program down, and reading one takes at most about ten times its size in memory: at most
// kMaxElements elements; the depths of all elements added up (each counting as deep as it
// stands, the root as 1) at most kMaxNesting, which bounds what writing the values back costs
// (each line is indented by its depth); and at most maxContainers(size) "dict" and "array"
// elements, the values that take most memory (about 150 bytes each). A document the writer
// writes is always within it: a container takes it at least 17 bytes, and the writer keeps to
// the other limits itself.
constexpr qint64 kMaxElements = qint64(1) << 22;
constexpr qint64 kMaxNesting = qint64(1) << 25;
constexpr qint64 maxContainers(qint64 documentBytes)
{
    return (qint64(1) << 16) + documentBytes / 16;
}
// The largest document the reader takes; larger input is refused without being read.
constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;

// --- Storage access: one walk serves a Dictionary and a Collection held in a Variant. Any
// other Variant is an empty container without keys, and storing into it does nothing.
// Indexes are 0-based for both kinds; callers pass only 0 .. StorageCount - 1.

int StorageCount(const Variant& container);
// A Dictionary's key at index; nil for a Collection or anything else.
Variant StorageKey(const Variant& container, int index);
// A Dictionary's value under its key at index, a Collection's item index + 1; else nil.
Variant StorageValue(const Variant& container, int index);
// A Dictionary's value under key; nil when it has none, and for every other container.
Variant StorageByKey(const Variant& container, const Variant& key);
// Into a Dictionary: sets key to value, or does nothing when key is nil. Into a Collection:
// appends value, ignoring key. Into anything else: nothing.
void StoreValue(const Variant& key, const Variant& value, const Variant& container);

// --- Writer. Every text uses "\n" as its line end and TABs for indentation. A Dictionary or
// Collection met a second time in one export (shared or cyclic) is written as an empty
// container. Values the dialect cannot hold are written as "null" (xmldict) or "false" (plist),
// and so is a Date whose text form would not read back as the same moment (an invalid date,
// or one outside the years 1 to 9999 in UTC). The writer writes nothing the reader refuses:
// control characters in strings and keys become character references (&#1;), CR included;
// the characters XML cannot carry at all (NUL, U+FFFE, U+FFFF, an unpaired surrogate) become
// U+FFFD, so "a\0b" reads back as "a\uFFFDb"; and content nested deeper than kMaxDepth, or
// whose document would pass the reader's budget or kMaxDocumentBytes, is refused as a whole
// (the walk stops as soon as it does). The walk never recurses more than kMaxDepth levels.

// A new document holding the dictionary, with its XML declaration and without DOCTYPE;
// nullptr when the content nests deeper than kMaxDepth or passes the reader's budget. Throws
// NilObjectException for a nil dictionary.
std::unique_ptr<pugi::xml_document> ExportXML(const std::shared_ptr<Dictionary>& dictionary,
                                              bool asPlist);
// The complete document text: declaration, DOCTYPE, root, and one line end at the end; empty
// when the content nests deeper than kMaxDepth, or the document would pass the reader's budget
// or kMaxDocumentBytes.
QString ExportXMLString(const std::shared_ptr<Dictionary>& dictionary, bool asPlist);
// ExportXMLString's text as UTF-8, without the detour through QString.
QByteArray ExportXMLUtf8(const std::shared_ptr<Dictionary>& dictionary, bool asPlist);
// Writes ExportXMLString's text into file, replacing it as a whole: the text goes to a new
// file in the same folder ("<name>.XXXXXX", six letters or digits), flushed to the disk, that
// then takes the file's place, so the old content stays intact on any failure. The path is
// used as its bytes, so a name that is not UTF-8 is written exactly. The file keeps its mode
// (a new one gets 0666 less the umask). A symbolic link is followed and its target replaced; a hard
// link is broken (the path gets the new file, the other names keep the old content). False, with
// nothing written, when the content nests deeper than kMaxDepth or is beyond the budget, when the
// path names something other than a regular file (a folder, FIFO, device or socket, left alone), or
// when the file cannot be written (its folder is missing, no permission, a full disk). Throws
// NilObjectException for a nil dictionary or file.
bool SaveXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file, bool asPlist);

// Appends to node the elements of the Dictionary or Collection in value, entries at depth 1.
// False when the content nests deeper than kMaxDepth or is beyond the budget; node then holds what
// was written before the walk stopped.
bool ParseStorage(const Variant& value, pugi::xml_node node, bool asPlist);
// Puts a line end and depth TABs before node; with closing, also as node's last child, so its
// end tag starts a line at the same depth. node must have a parent.
void IndentNode(pugi::xml_node node, int depth, bool closing);

// --- Reader. Adds the document's entries to the dictionary, never emptying it first: an entry
// replaces the value under its key, a "dict" entry is merged into a Dictionary already there.
// False (and the dictionary unchanged) when the text is not well-formed XML 1.0 (see above and
// xml_document_text.h), the version is above the dialect's, a plist's root does not hold a
// "dict" first, elements are nested more than kMaxDepth deep, or the document is beyond the
// budget (kMaxElements, kMaxNesting, maxContainers).

// False also when the file cannot be read, is not a regular file (a FIFO, device, socket or
// folder, refused without waiting for it), or is larger than kMaxDocumentBytes (refused
// without reading it). A symbolic link is followed. Throws NilObjectException for a nil file.
bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file);
// The whole document as text; an encoding its declaration names is not applied again.
bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const QString& text);
// The document's bytes, decoded as the byte order mark, the first bytes or the declaration
// say (UTF-8 when nothing does); false also for an unknown encoding, bytes that are invalid in
// the encoding, and more than kMaxDocumentBytes.
bool LoadXMLBytes(const std::shared_ptr<Dictionary>& dictionary, const QByteArray& bytes);
// A parsed document. Throws NilObjectException when it has no root element.
bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const pugi::xml_document& document);

// Stores the entries of the container element node into container, pairing each "key" with
// the value element after it.
void ParseXML(pugi::xml_node node, const Variant& container);
// An element's text: its text children as they are and every other child (element, comment,
// CDATA section) as its markup, in document order, whitespace kept.
QString NodeContents(pugi::xml_node node);

} // namespace XMLDictionary
