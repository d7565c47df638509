#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The reader's gate: turns a document's bytes or text into UTF-8 for the XML document model,
// but only when they are a well-formed XML 1.0 document. The document model (pugixml) parses
// fragments and is lenient by design, so nothing reaches it unchecked.
//
// Bytes are decoded by the encoding their byte order mark or first bytes show, else by the
// one the XML declaration names, else as UTF-8; any encoding Qt's ICU-backed QStringDecoder
// knows is honoured, an unknown one, or one that contradicts the bytes, is refused. Every
// character must be one XML allows: invalid byte sequences, unpaired surrogates, U+FFFE,
// U+FFFF and raw control characters other than TAB, LF and CR are refused. Character
// references to those control characters (&#1; to &#31;) are accepted, as XML 1.1 does: the
// writer keeps such characters in strings that way. &#0; is refused.
//
// Well-formedness is that of XML 1.0, fifth edition: names by its name characters (colons
// anywhere in them, as in a document without namespaces), a version "1.x" read as 1.0, any
// character but the quote in a system literal. It is checked by QXmlStreamReader, which keeps
// the fourth edition's names, version 1.0 only and no "<" or "&" in system literals: the names
// it would refuse are checked here and handed to it in a form it takes (see StreamReaderText in
// the .cpp). What it lets pass is refused as well: an attribute name with a character that is
// no name character, a document type declaration after the root, twice, or with a name that
// is no XML name, and an undeclared entity next to an external DTD. Where the reader departs
// from the fifth edition: references to C0 control characters read (above); any document type
// declaration that declares an entity is refused (below); and inside the internal subset's
// declarations, a character beyond ASCII outside a literal must be a name character, but the
// first character of a name there is not held to the stricter rule for a name's start, and
// ASCII there is left to QXmlStreamReader.
// A document type declaration that declares entities is refused, so no entity is ever
// expanded and nothing outside the document is ever fetched. Elements nested more than
// XMLDictionary::kMaxDepth + 1 deep are refused here, before any document model is built.
namespace XMLDocumentText {

// A document whose characters begin with U+FEFF after its byte order mark (two marks) is
// refused: the second is a character before the root.

// The document's characters as UTF-8, without a byte order mark; nullopt when bytes are not a
// well-formed document in an encoding they can be decoded by, or are longer than
// XMLDictionary::kMaxDocumentBytes.
std::optional<QByteArray> fromBytes(QByteArray bytes);

// The same for text that is already characters: an encoding named in its declaration is not
// applied again. A leading U+FEFF is taken for a byte order mark and dropped.
std::optional<QByteArray> fromText(const QString& text);

} // namespace XMLDocumentText
