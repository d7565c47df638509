/*
 * Implements Variant's accessors over a std::variant whose alternative index maps to a VarType
 * code. Each conversion reads the active alternative with get_if and falls back to an empty value,
 * except that Integer and Double convert to each other.
 */
#include "platform/variant.h"

#include <cmath>
#include <limits>

Variant::Type Variant::type() const
{
    // These indexes follow the order of alternatives in m_value's declaration, and index 0,
    // monostate, is nil; reordering that list breaks this mapping.
    switch (m_value.index()) {
    case 1:
        return TypeInteger;
    case 2:
        return TypeDouble;
    case 3:
        return TypeDate;
    case 4:
        return TypeString;
    case 5:
        return TypeObject;
    case 6:
        return TypeBoolean;
    case 7:
        return TypeColor;
    default:
        return TypeNil;
    }
}

int32_t Variant::toInteger() const
{
    if (const auto* value = std::get_if<int32_t>(&m_value))
        return *value;
    if (const auto* value = std::get_if<double>(&m_value)) {
        if (std::isnan(*value))
            return 0;
        // Clamping before the cast avoids undefined behaviour: 3e9 gives 2147483647, -3e9 gives
        // -2147483648, and NaN gives 0. Other values truncate toward zero, so 2.9 gives 2.
        if (*value >= double(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
        if (*value <= double(std::numeric_limits<int32_t>::min()))
            return std::numeric_limits<int32_t>::min();
        return int32_t(*value);
    }
    return 0;
}

double Variant::toDouble() const
{
    if (const auto* value = std::get_if<double>(&m_value))
        return *value;
    if (const auto* value = std::get_if<int32_t>(&m_value))
        return *value;
    return 0;
}

bool Variant::toBoolean() const
{
    const auto* value = std::get_if<bool>(&m_value);
    return value != nullptr && *value;
}

QString Variant::toString() const
{
    switch (type()) {
    case TypeInteger:
        return QString::number(std::get<int32_t>(m_value));
    case TypeDouble:
        // With fifteen significant digits, 0.1 prints as 0.1 rather than 0.10000000000000001.
        return QString::number(std::get<double>(m_value), 'g', 15);
    case TypeDate:
        return std::get<Date>(m_value).text();
    case TypeString:
        return std::get<QString>(m_value);
    case TypeBoolean:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case TypeColor:
        // Writes eight lowercase hex digits, zero-padded, so an rgb of 0xFF gives &h000000ff.
        return QStringLiteral("&h%1").arg(std::get<Color>(m_value).rgb, 8, 16, QLatin1Char('0'));
    default:
        return {};
    }
}

Date Variant::toDate() const
{
    const auto* value = std::get_if<Date>(&m_value);
    return value != nullptr ? *value : Date();
}

Color Variant::toColor() const
{
    const auto* value = std::get_if<Color>(&m_value);
    return value != nullptr ? *value : Color();
}

ObjectRef Variant::toObject() const
{
    const auto* value = std::get_if<ObjectRef>(&m_value);
    return value != nullptr ? *value : ObjectRef();
}

bool Variant::operator==(const Variant& other) const
{
    if (type() != other.type())
        return false;
    // Strings compare ignoring case, so "Abc" equals "aBC"; every other kind uses the held
    // alternatives' own ==.
    if (type() == TypeString)
        return toString().compare(other.toString(), Qt::CaseInsensitive) == 0;
    return m_value == other.m_value;
}
