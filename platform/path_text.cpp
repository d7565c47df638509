/*
 * Turns path bytes into QString and back without losing a byte. Valid UTF-8 sequences become their
 * characters. Every other byte becomes the single code unit 0xDC00 + byte, which textToPath turns
 * back into that byte. validSequence alone decides which bytes count as valid, so both directions
 * agree on what gets escaped.
 */
#include "platform/path_text.h"

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // byte b (0x80..0xFF) stands as kEscapeBase + b

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when it is not one
// (a stray continuation byte, a truncated sequence, an overlong form, an encoded surrogate
// or a value beyond U+10FFFF). Its code point goes to codePoint.
size_t validSequence(std::string_view bytes, char32_t& codePoint)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // 0xC0 and 0xC1 are left out because they can only start overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        lowest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short at the end is invalid, so each of its bytes is then escaped one at a
    // time.
    if (bytes.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // This catches what the lead-byte ranges let through: E0 80 80 decodes to 0 (overlong), ED A0
    // 80 to U+D800 (a surrogate) and F4 90 80 80 to U+110000.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString pathToText(std::string_view bytes)
{
    QString text;
    text.reserve(qsizetype(bytes.size()));
    size_t i = 0;
    while (i < bytes.size()) {
        char32_t codePoint = 0;
        const size_t length = validSequence(bytes.substr(i), codePoint);
        if (length == 0) {
            // Only the first byte is escaped and scanning resumes at the next, so the bytes 0xFF
            // 0x41 give U+DCFF and then 'A'.
            text += QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        text += QString::fromUcs4(&codePoint, 1);
        i += length;
    }
    return text;
}

std::string textToPath(const QString& text)
{
    std::string bytes;
    bytes.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // A proper pair is one code point above U+FFFF and becomes four UTF-8 bytes.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += char(unit - kEscapeBase);
        } else if (QChar::isSurrogate(unit)) {
            // Any other lone surrogate has no UTF-8 form, so it becomes the replacement character.
            appendUtf8(bytes, 0xFFFD);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}
