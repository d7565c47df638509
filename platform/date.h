#pragma once

#include <QDateTime>
#include <QString>

// A moment in time, to the whole second. Its text form is UTC in the form property lists use,
// "yyyy-MM-ddTHH:mm:ssZ"; fractions of a second are dropped when a Date is made (towards the
// earlier second), so that the text form always holds the whole moment.
class Date
{
public:
    Date() = default; // the start of 1970, UTC
    explicit Date(const QDateTime& moment);
    static Date fromSecondsSinceEpoch(qint64 seconds);

    const QDateTime& moment() const { return m_moment; }
    QString text() const;
    // Reads the text form, or ISO 8601 with an offset ("2024-05-01T10:00:00+02:00") or with
    // fractions of a second (dropped). Answers false, leaving date alone, on any other text and
    // for a moment outside the years 1 to 9999 in UTC.
    static bool fromText(const QString& text, Date& date);

    bool operator==(const Date& other) const { return m_moment == other.m_moment; }

private:
    QDateTime m_moment = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
};
