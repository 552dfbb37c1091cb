// The Importing dialog's state and commands.
#include "import/import_dialog_state.h"

#include "core/file_read.h"
#include "data/delimited_reader.h"
#include "data/import_fields.h"
#include "data/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace {

// The start of the file the preview keeps.
constexpr qsizetype kPreviewCharacters = 1 << 20;
// The lines of the file shown as they stand, and at most this many characters of them.
constexpr int kFileStartLines = 6;
constexpr qsizetype kFileStartCharacters = 16 * 1024;

} // namespace

ImportDialogState::ImportDialogState(const QSqlDatabase& db, Settings& settings, Prompter& prompter,
                                     QObject* parent)
    : QObject(parent), m_store(db), m_settings(settings), m_prompter(prompter) {}

// With no translator set, the English text is used as it stands.
QString ImportDialogState::translated(const char* text) const {
    const QString english = QString::fromLatin1(text);
    return m_translate ? m_translate(english) : english;
}

bool ImportDialogState::fail(const QString& error) {
    m_error = error;
    return false;
}

QString ImportDialogState::caption() const {
    return translated(import_text::kCaption) + QDir::toNativeSeparators(m_path);
}

// Walks over at most kFileStartLines line ends; end lands just past the sixth '\n', or at the end
// of the text. That span is capped at kFileStartCharacters, and carriage returns are removed. For
// example, "a\r\nb\r\n" gives end 6 and shows "a\nb\n".
QString ImportDialogState::fileStart() const {
    qsizetype end = 0;
    for (int line = 0; line < kFileStartLines && end < m_text.size(); ++line) {
        const qsizetype next = m_text.indexOf(QLatin1Char('\n'), end);
        end = next < 0 ? m_text.size() : next + 1;
    }
    QString start = m_text.left(std::min(end, kFileStartCharacters));
    start.remove(QLatin1Char('\r'));
    return start;
}

// The order matters: the names must be known to find the stored ImportName's place, and the text
// must be read before loadConfig builds the preview from it.
bool ImportDialogState::open(const QString& path) {
    m_error.clear();
    m_path = path;
    const std::optional<QStringList> names = m_store.names();
    if (!names) return fail(m_store.errorString());
    m_names = *names;
    m_openedName = m_settings.get<"ImportName">();
    // -1 when the stored ImportName is not among the names; nothing is then selected.
    m_selected = int(m_names.indexOf(m_openedName));

    QFile file(path);
    QString error;
    if (!OpenToRead(file, &error)) return fail(error);
    // The preview shows the first two records; the start of the file holds them.
    m_text = DecodeImportText(file.readAll()).left(kPreviewCharacters);
    return loadConfig(m_openedName);
}

bool ImportDialogState::selectConfig(int index) {
    if (index < 0 || index >= m_names.size()) return false;
    m_selected = index;
    return loadConfig(m_names[index]);
}

// A database failure in exists() or read() returns false with the store's error. For a found name,
// header, units and delimiter are replaced, with stored units 1 and 2 becoming indexes 0 and 1.
// For a missing name they keep their current values, while defaults and choices take
// UnknownImportConfig's blanks and zeros.
bool ImportDialogState::loadConfig(const QString& name) {
    const std::optional<bool> found = m_store.exists(name);
    const std::optional<ImportConfig> config = found ? m_store.read(name) : std::nullopt;
    if (!config) return fail(m_store.errorString());
    if (*found) {
        m_current.header = config->hasHeader;
        m_current.units = config->units - 1;
        m_current.delimiter = config->delimiter;
    }
    m_current.defaults = config->defaults;
    m_current.choices = config->maps;
    // The snapshot is taken before match() runs, so choices found by matching count as changes.
    // Save and Undo are then enabled.
    m_saved = m_current;
    readPreview();
    fillColumnBoxes();
    if (!*found && m_current.header) match();
    emit stateChanged();
    return true;
}

// Builds the preview from the first record, read as column names, and the second, read as
// examples. Both are parsed whatever the header setting, and columnItems picks which list to show.
// With an empty text, only the "<Ignore>" entries remain.
void ImportDialogState::readPreview() {
    const QChar delimiter = m_current.delimiter.isEmpty() ? QChar() : m_current.delimiter[0];
    // Records as the import reads them: a quoted field may hold line breaks.
    DelimitedReader reader(delimiter, std::numeric_limits<int>::max());
    reader.setText(m_text);
    const auto fieldsOfNext = [&] {
        DelimitedRecord record;
        if (!reader.next(record)) return QStringList();
        for (QString& field : record.fields)
            field = field.trimmed();
        return record.fields;
    };
    const QString ignore = QLatin1Char('<') + translated(import_text::kIgnore) + QLatin1Char('>');
    m_columnNames = QStringList{ignore} + fieldsOfNext();
    m_matchNames.clear();
    for (const QString& name : std::as_const(m_columnNames))
        m_matchNames << name.toLower();
    // The empty first entry makes a column choice k index its example directly.
    m_examples = QStringList{QString()} + fieldsOfNext();
    m_choiceTexts = QStringList{ignore};
    for (qsizetype k = 1; k < m_examples.size(); ++k)
        m_choiceTexts << translated(import_text::kColumnChoice).arg(k).arg(m_examples[k]);
}

// Called after every rebuild of the preview. While a configuration is selected, this drops unsaved
// column choices in favour of the saved ones.
void ImportDialogState::fillColumnBoxes() {
    // With a configuration selected the boxes show its choices; else they keep theirs.
    if (m_selected >= 0) m_current.choices = m_saved.choices;
}

// Choice 0 (default), -1, or a column past the second record's fields all give an empty example.
QString ImportDialogState::exampleText(int slot) const {
    const int choice = columnChoice(slot);
    return choice >= 1 && choice < m_examples.size() ? m_examples[choice] : QString();
}

// Changing the header re-reads the preview. With a configuration selected, it also resets the
// column choices to the saved ones.
void ImportDialogState::setHeader(bool on) {
    m_current.header = on;
    readPreview();
    fillColumnBoxes();
    emit stateChanged();
}

void ImportDialogState::setUnitsIndex(int index) {
    m_current.units = index;
    emit stateChanged();
}

void ImportDialogState::setDelimiter(const QString& delimiter) {
    m_current.delimiter = delimiter;
    readPreview();
    fillColumnBoxes();
    emit stateChanged();
}

// slot is not range-checked here or in setColumnChoice; callers pass 0..kImportSlotCount-1.
void ImportDialogState::setDefaultText(int slot, const QString& text) {
    m_current.defaults[std::size_t(slot)] = text;
    emit stateChanged();
}

void ImportDialogState::setColumnChoice(int slot, int choice) {
    m_current.choices[std::size_t(slot)] = choice;
    emit stateChanged();
}

// Matching ignores letter case and takes the first column with the name. For example, with names
// "<ignore>", "width", "length", the slot whose match name is "Length" gets 2; a slot with no
// matching column gets -1.
void ImportDialogState::match() {
    for (std::size_t slot = 0; slot < kImportSlots.size(); ++slot) {
        const std::string_view name = SlotMatchName(kImportSlots[slot]);
        const QString wanted = QString::fromLatin1(name.data(), qsizetype(name.size())).toLower();
        // The names list starts with "<Ignore>", so a position is the column number.
        const qsizetype at = m_matchNames.indexOf(wanted, 1);
        m_current.choices[slot] = at < 1 ? -1 : int(at);
    }
    emit stateChanged();
}

// Units index 0 becomes 1 (millimetres), 1 becomes 2 (inches), and -1 becomes 0.
ImportConfig ImportDialogState::currentConfig() const {
    ImportConfig config;
    config.name = selectedName();
    config.hasHeader = m_current.header;
    config.maps = m_current.choices;
    config.defaults = m_current.defaults;
    config.units = m_current.units + 1;
    config.delimiter = m_current.delimiter;
    return config;
}

// Both refusals, a default with a comma and a failed write, are shown to the user through the
// prompter.
bool ImportDialogState::writeConfig(const QString& name) {
    ImportConfig config = currentConfig();
    config.name = name;
    if (const QString why = UnstorableDefault(config); !why.isEmpty()) {
        m_prompter.inform(why);
        return false;
    }
    if (!m_store.write(config)) {
        m_error = m_store.errorString();
        m_prompter.inform(m_error);
        return false;
    }
    return true;
}

void ImportDialogState::setImportName(const QString& name) {
    m_settings.set<"ImportName">(name);
}

// The name is trimmed and rejected when empty or already in the table. It is written before it
// joins the list and becomes both the selection and the ImportName. The final loadConfig makes the
// saved snapshot equal what was written.
bool ImportDialogState::add() {
    const PromptCaption title(m_prompter, translated(import_text::kAddTitle));
    const std::optional<QString> answer = m_prompter.askText(translated(import_text::kAddPrompt), QString());
    if (!answer) return false;
    const QString name = answer->trimmed();
    if (name.isEmpty()) {
        m_prompter.inform(translated(import_text::kNameEmpty));
        return false;
    }
    const std::optional<bool> used = m_store.exists(name);
    if (!used) {
        m_prompter.inform(m_store.errorString());
        return false;
    }
    if (*used) {
        m_prompter.inform(translated(import_text::kNameUsed));
        return false;
    }
    if (!writeConfig(name)) return false;
    setImportName(name);
    m_names << name;
    m_selected = int(m_names.size() - 1);
    return loadConfig(name);
}

bool ImportDialogState::save() {
    // Without a configuration to write into, the changes get a name of their own.
    if (m_selected < 0) return add();
    const QString name = m_names[m_selected];
    if (!writeConfig(name)) return false;
    setImportName(name);
    return loadConfig(name);
}

// Keeps the same position, or the new last one when the last entry went. For example, deleting C
// from A, B, C selects B. Deleting the only entry leaves -1, so ImportName becomes empty and the
// empty name is loaded.
bool ImportDialogState::remove() {
    if (m_selected < 0) return false;
    if (!m_prompter.confirm(translated(import_text::kConfirmDelete))) return false;
    if (!m_store.remove(m_names[m_selected])) {
        m_error = m_store.errorString();
        m_prompter.inform(m_error);
        return false;
    }
    m_names.removeAt(m_selected);
    m_selected = std::min(m_selected, int(m_names.size()) - 1);
    const QString name = selectedName();
    setImportName(name);
    return loadConfig(name);
}

// Reloads the selected configuration as stored. With none selected, the empty name is loaded.
void ImportDialogState::undo() {
    loadConfig(selectedName());
}

// Restores both the ImportName setting and the selection that open() found.
void ImportDialogState::cancel() {
    setImportName(m_openedName);
    m_selected = int(m_names.indexOf(m_openedName));
    loadConfig(m_openedName);
}
