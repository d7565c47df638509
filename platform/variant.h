#pragma once

#include "platform/color.h"
#include "platform/date.h"
#include "platform/object.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <variant>

// A value of one of the kinds the program stores: nil, a 32-bit Integer, a Double, a Date,
// a String, an object (shared by reference), a Boolean or a Color.
class Variant
{
public:
    // The type codes, as VarType answers them.
    enum Type {
        TypeNil = 0,
        TypeInteger = 2,
        TypeDouble = 5,
        TypeDate = 7,
        TypeString = 8,
        TypeObject = 9,
        TypeBoolean = 11,
        TypeColor = 16,
    };

    Variant() = default; // nil
    Variant(int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(const Date& value) : m_value(value) {}
    Variant(const QString& value) : m_value(value) {}
    Variant(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(bool value) : m_value(value) {}
    Variant(Color value) : m_value(value) {}
    // A nil pointer gives a nil Variant.
    template <class T> Variant(const std::shared_ptr<T>& object)
    {
        if (object)
            m_value = ObjectRef(object);
    }

    Type type() const;
    bool isNil() const { return type() == TypeNil; }

    // Conversions; each answers its kind's empty value (0, "", false, nil) for a Variant of
    // another kind, except that Integers and Doubles convert to each other.
    int32_t toInteger() const;
    double toDouble() const;
    bool toBoolean() const;
    QString toString() const; // the text form of every kind but objects
    Date toDate() const;
    Color toColor() const;
    ObjectRef toObject() const;

    // The held object as T (or a subclass of it); nil when it is something else.
    template <class T> std::shared_ptr<T> objectAs() const
    {
        return std::dynamic_pointer_cast<T>(toObject());
    }

    // Equal kinds and values; Strings ignoring letter case, objects by identity.
    bool operator==(const Variant& other) const;

private:
    std::variant<std::monostate, int32_t, double, Date, QString, ObjectRef, bool, Color> m_value;
};

// The type code of value.
inline int VarType(const Variant& value)
{
    return value.type();
}
