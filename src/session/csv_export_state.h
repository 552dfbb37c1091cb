#pragma once
// The main window's "Csv Export" page without widgets: the catalogue of part fields with their checks, the
// columns of the layout being composed (field, title, width) shown over the current job's parts, the saved
// layouts with the one chosen, and the page's commands (add, delete, update, clear, export).

#include "reports/csv_export.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

class DataFolder;
class PartModel;
class Prompter;
class Session;

namespace csv_page_text {
inline constexpr char kPageCaption[] = "Csv Export";
inline constexpr char kAdd[] = "Add";
inline constexpr char kAddHint[] = "Add New Csv Report";
inline constexpr char kDelete[] = "Delete";
inline constexpr char kDeleteHint[] = "Delete Csv Report";
inline constexpr char kUpdate[] = "Update";
inline constexpr char kUpdateHint[] = "Update Csv Columns";
inline constexpr char kClear[] = "Ckear";
inline constexpr char kClearHint[] = "Clear Column List and Grid";
inline constexpr char kExport[] = "Export";
inline constexpr char kExportHint[] = "Export Csv File";
inline constexpr char kFields[] = "Fields";
inline constexpr char kLayout[] = "Csv Report";
} // namespace csv_page_text

// The preview grid: one column per layout column (its title as caption), one row per part of the grid
// while the grid shows the parts (at least one column), each cell as the file would hold it.
class CsvExportState : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kNewColumnWidth = 80;

    CsvExportState(Session& session, Prompter& prompter, const DataFolder& folder, QObject* parent = nullptr);

    // Reads the catalogue and the saved layouts; the first layout becomes current and is shown. False,
    // the user told, when the database cannot be read.
    bool load();

    // --- The catalogue (the field list) ---
    int catalogueCount() const { return int(m_catalogue.size()); }
    const CsvCatalogueEntry& catalogueEntry(int index) const { return m_catalogue[std::size_t(index)]; }
    bool isChecked(int index) const { return m_checked[std::size_t(index)]; }
    // Checking appends a column of the entry's field (width 80) and shows the parts; unchecking removes the
    // first column of that title, and the grid no longer shows parts when no entry is checked.
    void setChecked(int index, bool checked);

    // --- The columns of the grid ---
    const std::vector<CsvColumn>& columns() const { return m_columns; }
    QStringList captions() const;
    // A column dragged to another place; every column after it moves up one.
    void moveColumn(int from, int to);
    void setColumnWidth(int column, int pixels);
    // The grid shows the parts (some entry checked or a layout loaded).
    bool showsParts() const { return m_showParts; }

    // --- The saved layouts (the combo) ---
    QStringList layoutNames() const;
    int currentLayout() const { return m_current; }
    // Chooses a layout: the grid is cleared and shows the layout's columns.
    void chooseLayout(int index);

    // --- Commands ---
    // Asks a name and stores the grid's columns as a new layout, which becomes current. False when
    // cancelled or refused (the user told why).
    bool addLayout();
    // Deletes the chosen layout; the next one (the one before when it was the last) becomes current and is
    // shown, so the grid never shows the columns of a layout that is gone.
    bool deleteLayout();
    // Stores the grid's columns, in their order and widths, as the chosen layout's.
    bool updateLayout();
    // Unchecks every entry and removes every column; the grid shows no parts.
    void clear();
    // Writes the job's parts that no filter hides with the grid's columns to
    // "<jobs>/<job>/<layout name, blanks as _>.csv" and says where; nothing without a checked entry or a
    // layout. The path written, empty when nothing was written.
    QString exportFile();

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The layouts or the current one changed (the combo is filled anew).
    void layoutsChanged();
    // Entries were checked or unchecked by a command (the field list shows the checks anew).
    void checksChanged();

private:
    QString text(const char* english) const; // translated
    void tell(const QString& text);
    bool readLayouts();
    void showLayout();
    void clearColumns();
    int catalogueIndexOfTitle(const QString& title) const;
    QString titleOf(const QString& field) const;

    Session& m_session;
    Prompter& m_prompter;
    const DataFolder& m_folder;
    PartModel& m_parts;
    std::vector<CsvCatalogueEntry> m_catalogue;
    std::vector<bool> m_checked;
    std::vector<CsvColumn> m_columns;
    std::vector<int> m_partColumns; // each column's column of the parts model, -1 when it has none
    std::vector<CsvLayout> m_layouts;
    int m_current = -1;
    bool m_showParts = false;
};
