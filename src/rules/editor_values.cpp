/*
 * Reads typed lengths through the expression evaluator after tidying the text, and uses that
 * reading to check and normalise comma-separated spacing lists while codes beginning with "c" pass
 * through. editorListError and normaliseEditorList share typedListItems, so the check and the
 * normaliser always see the same items. showEditorList works the other way, turning a stored list
 * back into display-unit lengths.
 */
#include "rules/editor_values.h"

#include "core/expr_eval.h"
#include "core/units.h"
#include "rules/item_string.h"

// For example "~1,5 mm" is evaluated as "1.5", and in fractional inches "1 1/2" becomes "1 1/2\""
// before ParseLength sees it. message is written only on failure.
std::optional<double> readEditorLength(TExprEval& eval, LengthUnit unit, const QString& text,
                                       QString* message) {
    QString typed = text;
    typed.remove(u'~');
    typed.remove(QLatin1String("mm"));
    typed.replace(u',', u'.');
    typed = typed.trimmed();
    if (unit == FractionalInches && !typed.contains(u'"')) typed += u'"';
    QString why;
    double mm = 0;
    if (!ParseLength(eval, unit, typed, why, mm)) {
        if (message) *message = why;
        return std::nullopt;
    }
    return mm;
}

namespace {

// The items of a typed list as the normalising reads them.
QStringList typedListItems(const QString& text) {
    // Blanks become underscores before the lenient split, which would otherwise cut "1 1/2" into
    // two items, and are restored after it. For example "1 1/2, c1" becomes "1_1/2,_c1", which
    // splits into "1 1/2" and "c1".
    QString marked = text;
    marked.replace(u' ', u'_');
    QStringList items;
    for (QString item : splitItems(marked.toLower(), Splitting::Lenient))
        // Trimmed, so that a code typed after ", " is still a code.
        items.append(item.replace(u'_', u' ').trimmed());
    return items;
}

// A lone "c" is not a code here, so it is read as a length.
bool isListCode(const QString& item) {
    return item.size() > 1 && item.startsWith(u'c');
}

} // namespace

QString editorListError(TExprEval& eval, LengthUnit unit, const QString& text) {
    for (const QString& item : typedListItems(text)) {
        if (item.isEmpty() || isListCode(item)) continue;
        QString message;
        if (!readEditorLength(eval, unit, item, &message))
            return message.isEmpty() ? QStringLiteral("\"%1\" is not a length").arg(item) : message;
    }
    return {};
}

// An item that does not read is written as 0, so editorListError is the place to reject such text
// first.
QString normaliseEditorList(TExprEval& eval, LengthUnit unit, const QString& text) {
    QStringList items;
    for (const QString& item : typedListItems(text)) {
        if (isListCode(item))
            items.append(item);
        else
            items.append(formatItemNumber(readEditorLength(eval, unit, item).value_or(0.0)));
    }
    return items.join(u',');
}

QString generalNumberText(double value) {
    return QString::number(value, 'g', 15);
}

QString showEditorList(const QString& list, LengthUnit unit) {
    QStringList shown;
    // Unlike isListCode, any item starting with "c", a lone "c" included, is kept as it is.
    for (const QString& item : splitItems(list, Splitting::Lenient)) {
        if (item.startsWith(u'c'))
            shown.append(item);
        else
            shown.append(FormatLength(unit, ReadStorageLength(item)));
    }
    return shown.join(u',');
}
