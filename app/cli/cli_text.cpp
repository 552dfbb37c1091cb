/*
 * Escapes C0 controls, DEL and C1 controls as two hex digits, so ESC becomes "\x1b"; line breaks
 * and tabs are kept outside cells.
 */
#include "cli_text.h"

QByteArray shown(const QString& text, bool cell) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u < 0xA0);
        if (!control || (!cell && (u == u'\n' || u == u'\t'))) {
            out += c;
            continue;
        }
        out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    }
    return out.toLocal8Bit();
}
