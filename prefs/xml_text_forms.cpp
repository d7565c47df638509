/*
 * Converts between the text forms that values take in the settings documents and the values
 * themselves: numbers, colours, Base64 data and UTF-8 text. Number readers go through
 * leadingNumber, which takes the number at the start of the text and ignores what follows, so
 * integerFromText and realFromText never fail and answer 0 on text without digits. The writers
 * formatReal, colorText and base64Lines produce forms that realFromText, colorFromText and
 * bytesFromBase64 read back.
 */
#include "prefs/xml_text_forms.h"

#include <QLocale>
#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace XMLTextForms {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // -1 marks a character that is not a hex digit, which ends a colour in colorFromText.
    return -1;
}

// For digits whose value lies outside a Double's range: infinity when it is too large, 0 when
// it is too small.
double beyondRange(std::string_view number)
{
    const size_t e = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // The exponent is capped at a million so that a long run of digits cannot overflow the
        // long long.
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
        if (negative)
            exponent = -exponent;
    }
    // The position of the first significant digit relative to the point.
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    // Example: "0.0001e-400" has its point at 1 and first nonzero digit at 5, so magnitude -4,
    // total -404, and the answer is 0; "1e400" gives magnitude 0 plus 400, so infinity.
    const long long magnitude =
        first < point ? (long long)(point - first) - 1 : -(long long)(first - point);
    return magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

} // namespace

QString textFromUtf8(QByteArrayView utf8)
{
    // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of dropping it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

QString formatReal(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // The shortest digits that read back as the same value, unless they need more than
    // fifteen places: 123.456 is "123.456", not the binary expansion's "123.456000000000003".
    QString text = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        text += QLatin1String(".0");
    else if (text.size() - point - 1 > 15)
        text = QString::number(std::fabs(value), 'f', 15);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    // The leading zero is dropped: 0.25 is written ".25", 3 is "3.0", and -0.0 becomes ".0"
    // without a sign.
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    const bool zero = text == QLatin1String(".0");
    return (value < 0 && !zero) ? QLatin1Char('-') + text : text;
}

double leadingNumber(const QString& text, bool* found)
{
    const QByteArray bytes = text.toLatin1(); // non-Latin-1 characters cannot be digits
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
        ++p;
    // Find the extent of [sign] digits [. digits] [e [sign] digits].
    const char* start = p;
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const char* digits = q;
    while (q < end && *q >= '0' && *q <= '9')
        ++q;
    // A point alone is no number, but ".5" and "5." are.
    bool any = q > digits;
    if (q < end && *q == '.') {
        const char* fraction = ++q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        any = any || q > fraction;
    }
    if (!any) {
        if (found != nullptr)
            *found = false;
        return 0;
    }
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < end && (*e == '+' || *e == '-'))
            ++e;
        const char* exponent = e;
        while (e < end && *e >= '0' && *e <= '9')
            ++e;
        // The exponent counts only when it has digits: "2e" reads 2 and "2e3x" reads 2000.
        if (e > exponent)
            q = e;
    }
    if (found != nullptr)
        *found = true;
    // from_chars ignores the locale and takes no leading '+'.
    const bool negative = *start == '-';
    if (*start == '+' || *start == '-')
        ++start;
    double value = 0;
    // Digits beyond a double's range are answered by magnitude alone: infinity or 0, with the sign
    // applied below.
    if (std::from_chars(start, q, value).ec == std::errc::result_out_of_range)
        value = beyondRange(std::string_view(start, size_t(q - start)));
    return negative ? -value : value;
}

int32_t integerFromText(const QString& text)
{
    const double value = leadingNumber(text);
    if (std::isnan(value))
        return 0;
    // Out-of-range values saturate: "3e10" gives the int32 maximum; others truncate toward zero,
    // so "-7.9" gives -7.
    if (value >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

double realFromText(const QString& text)
{
    bool found = false;
    const double value = leadingNumber(text, &found);
    if (found)
        return value;
    // Only when no digits lead: "nan", "inf", "+inf" and "-inf" in any case with surrounding
    // space; any other word, "infinity" included, reads 0.
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (word == QLatin1String("inf") || word == QLatin1String("+inf"))
        return std::numeric_limits<double>::infinity();
    if (word == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    return 0;
}

QString colorText(Color color)
{
    // Six hex digits at most, without zero padding: 0x00FF00 is written "#FF00", which
    // colorFromText reads back as the same colour.
    return QLatin1Char('#') + QString::number(color.rgb & 0xFFFFFF, 16).toUpper();
}

Color colorFromText(const QString& text)
{
    uint32_t value = 0;
    // Index 0 is skipped whatever it holds; reading stops at the first character that is not a hex
    // digit.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        value = (value << 4) | uint32_t(digit); // higher digits shift out: the low 24 bits stay
    }
    return Color{value & 0xFFFFFF};
}

QStringList base64Lines(const QByteArray& bytes)
{
    const QString text = QString::fromLatin1(bytes.toBase64());
    QStringList lines;
    // Lines of 45 characters, each a separate string; the reader drops any line breaks between
    // them.
    for (qsizetype i = 0; i < text.size(); i += 45)
        lines.append(text.mid(i, 45));
    return lines;
}

QByteArray bytesFromBase64(const QString& text)
{
    QByteArray alphabetOnly;
    alphabetOnly.reserve(text.size());
    // Everything outside the Base64 alphabet, such as line breaks and indentation, is dropped
    // before decoding.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
            u == '+' || u == '/' || u == '=')
            alphabetOnly.append(char(u));
    }
    return QByteArray::fromBase64(alphabetOnly);
}

} // namespace XMLTextForms
