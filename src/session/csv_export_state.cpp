// The "Csv Export" page's state and commands.
#include "session/csv_export_state.h"

#include "core/prompter.h"
#include "data/data_folder.h"
#include "data/data_module.h"
#include "data/part_model.h"
#include "session/session.h"

#include <algorithm>
#include <optional>

// m_parts is the session's part model, and the grid reads every cell from it through
// m_partColumns.
CsvExportState::CsvExportState(Session& session, Prompter& prompter, const DataFolder& folder,
                               QObject* parent)
    : QAbstractTableModel(parent), m_session(session), m_prompter(prompter), m_folder(folder),
      m_parts(session.parts()) {
    // The grid follows the parts: read anew, rows added or removed, values changed.
    const auto reset = [this] {
        // Looks up each field's column again after the part model changes, since its column
        // positions may have moved. m_partColumns must already have one entry per entry of
        // m_columns.
        beginResetModel();
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            m_partColumns[i] = m_parts.columnOf(m_columns[i].field);
        endResetModel();
    };
    connect(&m_parts, &QAbstractItemModel::modelReset, this, reset);
    connect(&m_parts, &QAbstractItemModel::layoutChanged, this, reset);
    connect(&m_parts, &QAbstractItemModel::rowsInserted, this, reset);
    connect(&m_parts, &QAbstractItemModel::rowsRemoved, this, reset);
    // A change anywhere in the parts marks the whole grid changed. It is skipped on an empty grid
    // because index(rowCount() - 1, ...) would be invalid there.
    connect(&m_parts, &QAbstractItemModel::dataChanged, this, [this] {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
}

// Each text is read as UTF-8 and translated only when the session has a translator.
QString CsvExportState::text(const char* english) const {
    const QString text = QString::fromUtf8(english);
    return m_session.translator() ? m_session.translator()(text) : text;
}

void CsvExportState::tell(const QString& text) {
    m_prompter.inform(text);
}

// A failed catalogue read changes nothing. Once the catalogue is read, the checks and columns are
// reset, and a failed layout read after that leaves the grid empty and m_current unchanged.
bool CsvExportState::load() {
    CsvLayouts layouts(m_session.data().db());
    std::vector<CsvCatalogueEntry> catalogue;
    if (!layouts.readCatalogue(catalogue)) {
        tell(layouts.errorString());
        return false;
    }
    beginResetModel();
    m_catalogue = std::move(catalogue);
    // Holds one check per catalogue entry, index for index.
    m_checked.assign(m_catalogue.size(), false);
    m_columns.clear();
    m_partColumns.clear();
    m_showParts = false;
    endResetModel();
    emit checksChanged();
    if (!readLayouts()) return false;
    // Selects the first layout, or -1 when there is none, in which case showLayout leaves the grid
    // empty.
    m_current = m_layouts.empty() ? -1 : 0;
    emit layoutsChanged();
    showLayout();
    return true;
}

// m_layouts is replaced only when the whole read succeeds.
bool CsvExportState::readLayouts() {
    CsvLayouts layouts(m_session.data().db());
    std::vector<CsvLayout> read;
    if (!layouts.readLayouts(read)) {
        tell(layouts.errorString());
        return false;
    }
    m_layouts = std::move(read);
    return true;
}

// Returns the first entry with that title, or -1 when no entry has it.
int CsvExportState::catalogueIndexOfTitle(const QString& title) const {
    for (std::size_t i = 0; i < m_catalogue.size(); ++i)
        if (m_catalogue[i].title == title) return int(i);
    return -1;
}

// Builds a one-column list with width 0. value(0) yields an empty string when CsvTitles returns no
// title.
QString CsvExportState::titleOf(const QString& field) const {
    return CsvTitles(m_catalogue, {CsvColumn{field, 0}}).value(0);
}

QStringList CsvExportState::captions() const {
    return CsvTitles(m_catalogue, m_columns);
}

void CsvExportState::clearColumns() {
    beginResetModel();
    m_columns.clear();
    m_partColumns.clear();
    m_showParts = false;
    m_checked.assign(m_catalogue.size(), false);
    endResetModel();
    emit checksChanged();
}

void CsvExportState::showLayout() {
    // Clearing first removes the previous layout's checks and columns before the new ones are
    // added.
    clearColumns();
    if (m_current < 0 || m_current >= int(m_layouts.size())) return;
    beginResetModel();
    for (const CsvColumn& column : m_layouts[std::size_t(m_current)].columns) {
        m_columns.push_back(column);
        m_partColumns.push_back(m_parts.columnOf(column.field));
        // The first entry of that title is checked.
        const int entry = catalogueIndexOfTitle(titleOf(column.field));
        if (entry >= 0) m_checked[std::size_t(entry)] = true;
    }
    m_showParts = true;
    endResetModel();
    emit checksChanged();
}

void CsvExportState::setChecked(int index, bool checked) {
    // Ignores indexes out of range and states that are already set, so nothing is reset twice.
    if (index < 0 || index >= catalogueCount() || m_checked[std::size_t(index)] == checked) return;
    m_checked[std::size_t(index)] = checked;
    const CsvCatalogueEntry& entry = m_catalogue[std::size_t(index)];
    beginResetModel();
    if (checked) {
        m_columns.push_back({entry.fieldName, kNewColumnWidth});
        m_partColumns.push_back(m_parts.columnOf(entry.fieldName));
        m_showParts = true;
    } else {
        // Unchecking removes the first grid column whose caption equals the entry's title. For
        // captions ["Name", "Width"], unchecking Width erases column 1. The grid is hidden only
        // when no check remains.
        const QStringList titles = captions();
        const int column = int(titles.indexOf(entry.title));
        if (column >= 0) {
            m_columns.erase(m_columns.begin() + column);
            m_partColumns.erase(m_partColumns.begin() + column);
        }
        if (std::none_of(m_checked.begin(), m_checked.end(), [](bool b) { return b; })) m_showParts = false;
    }
    endResetModel();
}

void CsvExportState::moveColumn(int from, int to) {
    const int n = int(m_columns.size());
    // Both indexes must be existing columns. Moving 0 to 2 in [A, B, C] erases A, then inserts it
    // at 2, giving [B, C, A].
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    beginResetModel();
    const CsvColumn column = m_columns[std::size_t(from)];
    const int partColumn = m_partColumns[std::size_t(from)];
    m_columns.erase(m_columns.begin() + from);
    m_partColumns.erase(m_partColumns.begin() + from);
    m_columns.insert(m_columns.begin() + to, column);
    m_partColumns.insert(m_partColumns.begin() + to, partColumn);
    endResetModel();
}

// The width changes only the columns in memory, with no reset since no cell changes. It is stored
// by addLayout or updateLayout.
void CsvExportState::setColumnWidth(int column, int pixels) {
    if (column < 0 || column >= int(m_columns.size()) || pixels <= 0) return;
    m_columns[std::size_t(column)].size = pixels;
}

QStringList CsvExportState::layoutNames() const {
    QStringList names;
    for (const CsvLayout& layout : m_layouts)
        names << layout.name;
    return names;
}

void CsvExportState::chooseLayout(int index) {
    if (index < 0 || index >= int(m_layouts.size())) return;
    m_current = index;
    showLayout();
}

// The inner block ends the caption object's lifetime right after the question. A cancelled
// question returns false with no message.
bool CsvExportState::addLayout() {
    std::optional<QString> name;
    {
        PromptCaption caption(m_prompter, text(csv_text::kReportName));
        name = m_prompter.askText(text(csv_text::kNewName), QString());
    }
    if (!name) return false;
    CsvLayouts layouts(m_session.data().db());
    int id = 0;
    // The new layout is saved with the grid's current columns, so the grid needs no reshowing
    // afterwards.
    if (!layouts.add(*name, m_columns, &id)) {
        // The refusal's message is made of translated pieces around the name as typed.
        switch (layouts.refusalKind()) {
        case CsvLayouts::Refusal::NameTaken:
            tell(QStringLiteral("%1 '%2' %3")
                     .arg(text(csv_text::kReportName), *name, text(csv_text::kNameTaken)));
            break;
        case CsvLayouts::Refusal::NameTooShort:
            tell(QStringLiteral("%1 '%2'").arg(text(csv_text::kNameTooShort), *name));
            break;
        case CsvLayouts::Refusal::None:
            tell(layouts.errorString());
            break;
        }
        return false;
    }
    if (!readLayouts()) return false;
    // Falls back to the first layout when the new id is not among those read.
    m_current = 0;
    for (std::size_t i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i].id == id) m_current = int(i);
    emit layoutsChanged();
    return true;
}

bool CsvExportState::deleteLayout() {
    if (m_current < 0 || m_current >= int(m_layouts.size())) return false;
    CsvLayouts layouts(m_session.data().db());
    if (!layouts.remove(m_layouts[std::size_t(m_current)].id)) {
        tell(layouts.errorString());
        return false;
    }
    m_layouts.erase(m_layouts.begin() + m_current);
    // Deleting the last of three layouts makes index 1 current, and deleting the only one gives
    // -1, which clears the grid.
    if (m_current >= int(m_layouts.size())) m_current = int(m_layouts.size()) - 1;
    emit layoutsChanged();
    if (m_current >= 0)
        showLayout();
    else
        clearColumns();
    return true;
}

// Writes the grid's columns to the database first, then copies them into the layout in memory only
// when that succeeds.
bool CsvExportState::updateLayout() {
    if (m_current < 0 || m_current >= int(m_layouts.size())) return false;
    CsvLayout& layout = m_layouts[std::size_t(m_current)];
    CsvLayouts layouts(m_session.data().db());
    if (!layouts.update(layout.id, m_columns)) {
        tell(layouts.errorString());
        return false;
    }
    layout.columns = m_columns;
    return true;
}

void CsvExportState::clear() {
    clearColumns();
}

QString CsvExportState::exportFile() {
    const bool anyChecked = std::any_of(m_checked.begin(), m_checked.end(), [](bool b) { return b; });
    // Nothing is written, and an empty path returned, without a check or a valid current layout.
    if (!anyChecked || m_current < 0 || m_current >= int(m_layouts.size())) return {};
    // Without an open job there is no folder to write to.
    if (m_session.data().currentJobName().isEmpty()) return {};
    CsvLayout layout = m_layouts[std::size_t(m_current)];
    // The file uses the grid's columns as they are now, even unsaved ones, under the layout's
    // name.
    layout.columns = m_columns;
    const QString path = CsvExportPath(m_folder.jobsPath(), m_session.data().currentJobName(), layout.name);
    QString error;
    if (!WriteCsvFile(path, CsvExportLines(m_parts, m_catalogue, layout), &error)) {
        tell(error);
        return {};
    }
    // %1 of the created-file text takes the path written.
    tell(text(csv_text::kFileCreated).arg(path));
    return path;
}

int CsvExportState::rowCount(const QModelIndex& parent) const {
    // The table is flat, and it has no rows until a layout is shown or a column checked.
    if (parent.isValid() || !m_showParts || m_columns.empty()) return 0;
    return m_parts.rowCount();
}

int CsvExportState::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CsvExportState::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= int(m_partColumns.size()) ||
        index.row() >= m_parts.rowCount())
        return {};
    return CsvPartValue(m_parts, index.row(), m_partColumns[std::size_t(index.column())]);
}

QVariant CsvExportState::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size())) return {};
    // Shows the catalogue title of the column's field, which is empty when the catalogue has no
    // entry for it.
    if (role == Qt::DisplayRole) return titleOf(m_columns[std::size_t(section)].field);
    return {};
}
