/*
 * Lets GoogleTest print QString and QStringList as quoted text, through PrintTo overloads it finds
 * by argument-dependent lookup.
 */
#pragma once

// Readable failure messages for Qt values.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}
