#include "platform/date.h"

// Fractions of a second are dropped here, not when writing: the text form has none, and a
// Date must read back from its text as the same moment.
Date::Date(const QDateTime& moment)
    : m_moment(moment.toUTC().addMSecs(-moment.toUTC().time().msec()))
{}

Date Date::fromSecondsSinceEpoch(qint64 seconds)
{
    return Date(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

QString Date::text() const
{
    return m_moment.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

bool Date::fromText(const QString& text, Date& date)
{
    // A moment without an offset would be read as local time; ours always carry one.
    const QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid() || moment.timeSpec() == Qt::LocalTime)
        return false;
    // The text form has four-digit years: a moment outside them could not be written back.
    const int year = moment.toUTC().date().year();
    if (year < 1 || year > 9999)
        return false;
    date = Date(moment);
    return true;
}
