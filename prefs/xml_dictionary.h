#pragma once

#include "platform/containers.h"
#include "platform/folder_item.h"

#include <QString>
#include <memory>
#include <pugixml.hpp>

// Stores a Dictionary as an XML document and reads it back, in two dialects: the XML property
// list 1.0 ("plist") and our own xmldict 1.1, which also holds nil, colours and file
// references. The module keeps no state between calls.
namespace XMLDictionary {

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
// container. Values the dialect cannot hold are written as "null" (xmldict) or "false" (plist).

// A new document holding the dictionary, with its XML declaration and without DOCTYPE.
// Throws NilObjectException for a nil dictionary.
std::unique_ptr<pugi::xml_document> ExportXML(const std::shared_ptr<Dictionary>& dictionary,
                                              bool asPlist);
// The complete document text: declaration, DOCTYPE, root, and one line end at the end.
QString ExportXMLString(const std::shared_ptr<Dictionary>& dictionary, bool asPlist);
// Writes ExportXMLString's text into file, replacing it as a whole: the text goes to a new
// file in the same folder that then takes the file's place, so the old content stays intact
// on any failure. False when the file cannot be written (its folder is missing, no
// permission, a full disk); no file is created then. Throws NilObjectException for a nil
// dictionary or file.
bool SaveXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file, bool asPlist);

// Appends to node the elements of the Dictionary or Collection in value, entries at depth 1.
void ParseStorage(const Variant& value, pugi::xml_node node, bool asPlist);
// Puts a line end and depth TABs before node; with closing, also as node's last child, so its
// end tag starts a line at the same depth. node must have a parent.
void IndentNode(pugi::xml_node node, int depth, bool closing);

// --- Reader. Adds the document's entries to the dictionary, never emptying it first: an entry
// replaces the value under its key, a "dict" entry is merged into a Dictionary already there.
// False (and the dictionary unchanged) when the text is not well-formed XML, the version is
// above the dialect's, a plist's root does not hold a "dict" first, or elements are nested
// more than kMaxDepth deep.

constexpr int kMaxDepth = 512;

// False also when the file cannot be read. Throws NilObjectException for a nil file.
bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const FolderItem& file);
// The whole document as text.
bool LoadXML(const std::shared_ptr<Dictionary>& dictionary, const QString& text);
// The document's bytes; the encoding is found as an XML parser finds it (UTF-8 unless the
// document says otherwise).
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
