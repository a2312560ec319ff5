// Readable gtest output for Qt values.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

// Used by gtest in failure messages, so a QString shows as quoted text.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    // Prints e.g. ["a", "b"]: every item but the first is preceded by a comma.
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << ']';
}
// Prints e.g. QRect(0, 0, 10x20).
inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << "x" << rect.height()
        << ')';
}
