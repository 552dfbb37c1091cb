/*
 * Placed in Qt's namespace so GoogleTest finds these printers by argument-dependent lookup. The
 * Latin-1 view is printed by its size, not up to a terminator.
 */
#pragma once
// Readable GoogleTest failure messages for Qt strings.

#include <QString>

#include <ostream>
#include <string_view>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(QLatin1String text, std::ostream* out) {
    *out << '"' << std::string_view(text.data(), std::size_t(text.size())) << '"';
}
QT_END_NAMESPACE
