#pragma once

#include "platform/color.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The text forms of the values in an XML dictionary document.
namespace XMLTextForms {

// UTF-8 as the characters it holds, exactly: a U+FEFF at the start is a character like any
// other (QString::fromUtf8 would drop it as a byte order mark). The document's own byte order
// mark is gone before any of its text is read. Invalid sequences become U+FFFD.
QString textFromUtf8(QByteArrayView utf8);

// A real by the pattern "-#.0##############": a minus only for negative values, no digit
// before the point when the magnitude is below 1, one to fifteen digits after it (rounded to
// fifteen places, trailing zeros dropped), no grouping, no exponent: 0.1 -> ".1", 0 -> ".0",
// 1 -> "1.0", -0.25 -> "-.25". A value that rounds to zero has no sign. NaN and the
// infinities are written "nan", "inf" and "-inf".
QString formatReal(double value);

// The leading number of text, after leading whitespace: an optional sign, digits, an optional
// fraction and exponent (".5" counts). found tells whether there was one; 0 when not.
double leadingNumber(const QString& text, bool* found = nullptr);
// The leading number as a 32-bit Integer: the fraction dropped, values beyond 32 bits
// saturated, 0 when there is no number.
int32_t integerFromText(const QString& text);
// The leading number as a Double; "nan", "inf", "+inf" and "-inf" (any letter case, with
// surrounding whitespace) read as themselves; 0 when there is no number.
double realFromText(const QString& text);

// "#" followed by the colour's 24-bit value in upper-case hexadecimal, without leading zeros.
QString colorText(Color color);
// The first character dropped, the leading hexadecimal digits of the rest as the colour's
// value (either letter case; the low 24 bits); black when there are none.
Color colorFromText(const QString& text);

// Base64 (standard alphabet, "=" padding) broken into lines of 45 characters, the last one
// possibly shorter; no lines for no bytes.
QStringList base64Lines(const QByteArray& bytes);
// The bytes of Base64 text, every character outside the alphabet skipped.
QByteArray bytesFromBase64(const QString& text);

} // namespace XMLTextForms
