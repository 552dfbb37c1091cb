/*
 * Converts between the Defaults table row and a Settings object, one column at a time as
 * kDefaultsColumns describes them. FactoryValue gives each column's starting value from its table
 * entry. LoadedValue parses a stored field into the column's type through the stored* helpers,
 * falls back to the factory value, and then applies the column's load rule. LoadSettings passes
 * each read column through LoadedValue into Settings::setValue, and SaveSettings collects each
 * saved column through boundValue and writes them in one UPDATE or INSERT.
 */
#include "data/settings.h"

#include "core/units.h"

#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <cmath>

namespace {

// Fills error, when one is given, with the step and the driver's message, and returns false so
// that callers can return its result directly.
bool fail(QString* error, const QString& what, const QSqlError& sqlError) {
    if (error) *error = QStringLiteral("%1: %2").arg(what, sqlError.text());
    return false;
}

QString nameOf(const SettingColumn& column) {
    // The table's names are string views without a terminating NUL, so both the pointer and the
    // length are passed.
    return QString::fromLatin1(column.name.data(), column.name.size());
}

bool storedDouble(const QVariant& stored, double& value) {
    bool ok = false;
    // Text is trimmed first, so " 3.5 " reads as 3.5; NaN and infinity count as unreadable.
    const double v = stored.typeId() == QMetaType::QString ? stored.toString().trimmed().toDouble(&ok)
                                                           : stored.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool storedInt(const QVariant& stored, int& value) {
    double v = 0;
    // Only whole numbers within int's range pass: "12" and 12.0 give 12, while 2.5 or 1e10 fail
    // and leave value untouched.
    if (!storedDouble(stored, v) || v != std::trunc(v) || v < INT_MIN || v > INT_MAX) return false;
    value = int(v);
    return true;
}

bool storedBool(const QVariant& stored, bool& value) {
    if (stored.typeId() == QMetaType::QString) {
        const QString t = stored.toString().trimmed().toLower();
        // Only the words true and false, in any letter case, are read as words; other text must
        // read as a number, where nonzero is true, so "2" is true and "yes" fails.
        if (t == QLatin1String("true")) return value = true, true;
        if (t == QLatin1String("false")) return value = false, true;
    }
    double v = 0;
    if (!storedDouble(stored, v)) return false;
    value = v != 0;
    return true;
}

// The value bound for a column on saving; booleans are stored as 1 and 0.
QVariant boundValue(const SettingValue& value) {
    if (auto b = std::get_if<bool>(&value)) return int(*b);
    if (auto d = std::get_if<double>(&value)) return *d;
    if (auto i = std::get_if<int>(&value)) return *i;
    const QString& text = std::get<QString>(value);
    return text.isNull() ? QStringLiteral("") : text; // a null QString would be stored as NULL
}

} // namespace

SettingValue FactoryValue(const SettingColumn& column) {
    // Integer columns truncate the double held in the table, and Boolean columns treat any nonzero
    // entry as true.
    switch (column.type) {
    case SettingType::Real:
        return column.factory;
    case SettingType::Integer:
        return int(column.factory);
    case SettingType::Boolean:
        return column.factory != 0;
    case SettingType::Text:
        break;
    }
    return QString::fromUtf8(column.factoryText.data(), column.factoryText.size());
}

SettingValue LoadedValue(const SettingColumn& column, const QVariant& stored) {
    if (stored.isNull()) return FactoryValue(column);
    // Starting from the factory value means that a stored value which fails to parse leaves the
    // factory value in place.
    SettingValue value = FactoryValue(column);
    switch (column.type) {
    case SettingType::Real: {
        double v = 0;
        if (storedDouble(stored, v)) value = v;
        break;
    }
    case SettingType::Integer: {
        int v = 0;
        if (storedInt(stored, v)) value = v;
        break;
    }
    case SettingType::Boolean: {
        bool v = false;
        if (storedBool(stored, v)) value = v;
        break;
    }
    case SettingType::Text:
        // Text columns take whatever the field converts to, with no parse check.
        value = stored.toString();
        break;
    }
    // The rules' std::get calls rely on the column type: UnitRange and ZeroIsFactory apply to
    // Integer columns, and EmptyIsFactory applies to Text columns.
    switch (column.rule) {
    case LoadRule::AsStored:
        break;
    case LoadRule::UnitRange:
        if (!CodeFromStored<LengthUnit>(std::get<int>(value))) value = StoredCode(Millimetres);
        break;
    case LoadRule::EmptyIsFactory:
        // For example, an empty stored Language loads as "en".
        if (std::get<QString>(value).isEmpty()) value = FactoryValue(column);
        break;
    case LoadRule::ZeroIsFactory:
        // For example, a stored FontSize of 0 loads as 8.
        if (std::get<int>(value) == 0) value = FactoryValue(column);
        break;
    }
    return value;
}

Settings::Settings() {
    setFactoryValues();
}

void Settings::setFactoryValues() {
    for (int i = 0; i < kDefaultsColumnCount; ++i)
        m_values[i] = FactoryValue(kDefaultsColumns[i]);
}

bool Settings::setValue(int column, SettingValue value) {
    // Comparing variant indexes keeps each slot's alternative fixed, so an int passed for a Real
    // column is refused.
    if (column < 0 || column >= kDefaultsColumnCount || value.index() != m_values[column].index())
        return false;
    m_values[column] = std::move(value);
    return true;
}

bool LoadSettings(const QSqlDatabase& db, Settings& settings, bool& hasRow, QString* error) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM [Defaults]")))
        return fail(error, QStringLiteral("Cannot read the settings"), query.lastError());
    // Only the first row returned is read.
    hasRow = query.next();
    if (!hasRow) return true;
    const QSqlRecord record = query.record();
    for (int i = 0; i < kDefaultsColumnCount; ++i) {
        const SettingColumn& column = kDefaultsColumns[i];
        if (column.use != SettingUse::LoadSave && column.use != SettingUse::LoadOnly) continue;
        // A column missing from the table reads as a null value, which loads as the factory value.
        const int field = record.indexOf(nameOf(column));
        settings.setValue(i, LoadedValue(column, field < 0 ? QVariant() : record.value(field)));
    }
    return true;
}

bool SaveSettings(const QSqlDatabase& db, const Settings& settings, const QString& debugFile,
                  QString* error) {
    QStringList names;
    QVariantList values;
    for (const SettingColumn& column : kDefaultsColumns) {
        if (column.use != SettingUse::LoadSave && column.use != SettingUse::SaveOnly) continue;
        // A SaveOnly column writes another column's value, so Strategy is saved from DefaultPlan.
        const int source =
            DefaultsColumnIndex(column.use == SettingUse::SaveOnly ? column.savedFrom : column.name);
        // names and values grow in step, so position i of each describes the same column, and the
        // values are later bound in this order.
        names << u'[' + nameOf(column) + u']';
        values << boundValue(settings.value(source));
    }

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM [Defaults]")) || !query.next())
        return fail(error, QStringLiteral("Cannot read the settings"), query.lastError());
    const bool hasRow = query.value(0).toLongLong() > 0;
    // Releases the count's result before the same query object is prepared for the write.
    query.finish();
    // With the names [Kerf] and [TrimSheets], this gives UPDATE [Defaults] SET [Kerf] = ?,
    // [TrimSheets] = ?, or INSERT INTO [Defaults] ([Kerf], [TrimSheets]) VALUES (?, ?); the UPDATE
    // has no WHERE clause.
    const QString sql =
        hasRow ? QStringLiteral("UPDATE [Defaults]\n  SET %1")
                     .arg(names.join(QLatin1String(" = ?,\n  ")) + QStringLiteral(" = ?"))
               : QStringLiteral("INSERT INTO [Defaults] (%1)\n  VALUES (%2)")
                     .arg(names.join(QLatin1String(", ")),
                          QStringList(values.size(), QStringLiteral("?")).join(QLatin1String(", ")));

    if (!debugFile.isEmpty()) {
        // Diagnostics only: a failure to write them must not stop the settings from being saved.
        QString text = sql + QStringLiteral(";\n");
        for (int i = 0; i < names.size(); ++i)
            text += QStringLiteral("-- %1 = %2\n").arg(names[i], values[i].toString());
        // QSaveFile replaces the file only on commit, so a write cut short keeps the previous
        // file.
        QSaveFile file(debugFile);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.toUtf8());
            file.commit();
        }
    }

    if (!query.prepare(sql))
        return fail(error, QStringLiteral("Cannot save the settings"), query.lastError());
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec()) return fail(error, QStringLiteral("Cannot save the settings"), query.lastError());
    return true;
}
