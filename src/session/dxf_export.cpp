/*
 * Writes the DXF files of the optimizer's cutting plans and supplies the database and report
 * helpers around that export. ExportPlans and PreviewSheet each build a short-lived Exporter over
 * the caller's DxfExportSettings. run finds the export root, builds the part file names and clears
 * earlier output. It then walks the checked materials, their plans, each plan's sheet and its
 * parts, with PartMachining drawing every part into the shared TDxf writer, and last saves the
 * parts list. A preview reuses exportSheet with writing off, so the shapes go to a TPreview
 * instead of a file. Errors collect in a DxfExportResult through fail, which keeps the first
 * message.
 */
#include "session/dxf_export.h"

#include "dxf/dxf_writer.h"
#include "dxf/parts_list.h"
#include "dxf/preview_geometry.h"
#include "dxf/stroke_labels.h"
#include "optimizer/material.h"
#include "optimizer/packing_model.h"
#include "rules/dxf_data.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The layers entry and the colour that sheetOutline uses for the outline rectangle.
constexpr int kSheetSlot = 19;
constexpr PreviewColour kSheetColour = 255;

// The rule set's flip flag of a part type, as the part file's position comment carries it.
bool FlipFlag(const RuleSet& rules, int type) {
    // Types 0 and 1 share the tops flag, type 2 uses the bottoms flag and types 4 and 12 use the
    // fixed flag. Any other type is never flipped.
    if (type == 0 || type == 1) return rules.flag("cbFlipTops");
    if (type == 2) return rules.flag("cbFlipBottoms");
    if (type == 4 || type == 12) return rules.flag("cbFlipFixed");
    return false;
}

// Without details, only the row id, the quantity and the back-face flag are filled, and the text
// fields stay empty.
PartFileFields FieldsOf(const TPart& p, bool backFace) {
    PartFileFields f;
    f.rowId = p.partId;
    f.quantity = p.quantity;
    f.backFace = backFace;
    if (p.details) {
        f.job = p.details->Job;
        f.note = p.details->Note;
        f.cabinet = p.details->Cabinet;
        f.model = p.details->Model;
        f.partId = p.details->PartID;
        f.description = p.details->Description;
    }
    return f;
}

// One Exporter serves one export or one preview. The members are initialised in declaration order:
// m_context needs m_labels, and m_machining needs m_dxf and m_context, so reordering these fields
// would break the constructor.
class Exporter {
public:
    Exporter(const DxfExportSettings& s, DxfExportResult& r)
        : m_s(s), m_r(r), m_layout(DxfLayoutOf(s.switches)), m_flags(dxfWriterFlags(s.switches)),
          m_labels(LabelSettingsOf(s.switches)), m_context{s.switches, s.layers, s.labelChoices, m_labels,
                                                           s.drawerCutterDiameter},
          m_machining(m_dxf, m_context) {
        // The context and m_s refer into the settings, so the settings must outlive the Exporter.
        // ExportPlans and PreviewSheet keep the Exporter for the call only.
        m_context.drawers = &s.drawers;
        // SetUnits is given true for any unit other than millimetres.
        m_dxf.SetUnits(s.unit != LengthUnit::Millimetres);
        m_dxf.SetRules({s.switches.flag("cbDxfSwap"), s.layers, {}});
        m_dxf.writeThickness = !s.switches.flag("cbDxf2D");
        m_dxf.writeExtrusions = s.switches.flag("cbDxfExtrusions");
        m_dxf.labelScale = m_labels.scale;
        m_dxf.labelSpacing = m_labels.spacing;
        m_dxf.symbolScale = m_labels.symbolScale;
    }

    bool run(const std::vector<const TMaterial*>& materials) {
        QString error;
        const std::optional<QString> root =
            ExportRoot(m_s.jobsFolder, m_s.jobName, m_s.batch, m_layout, &error);
        // Without a root, nothing is cleared, created or written.
        if (!root) return fail(error);
        m_root = *root;
        m_r.root = m_root;

        // One-part files are named from the job's rows, as the parts grid names them; without them from
        // every row of the results.
        QList<PartFileFields> rows = m_s.partRows;
        // Fallback when no job rows were given: each part id is taken once, from the first
        // material in which it appears. That material's name containing "@_" marks the part as
        // back face.
        if (rows.isEmpty()) {
            QSet<qint64> named;
            for (const TMaterial* m : materials) {
                const bool backFace = m->name.contains(QLatin1String("@_"));
                for (const TPart* p : m->run->parts)
                    if (!named.contains(p->partId)) {
                        named.insert(p->partId);
                        rows.push_back(FieldsOf(*p, backFace));
                    }
            }
        }
        m_partFiles.emplace(rows, m_layout);
        // The clearing runs before any file of this run exists, so it can only remove earlier
        // output or files outside keepFiles.
        clearEarlier(materials);
        if (!QDir().mkpath(m_root)) return fail(QStringLiteral("cannot create the folder %1").arg(m_root));

        m_dxf.planExportRunning = true;
        bool ok = true;
        for (const TMaterial* m : materials)
            if (m->checked && !(ok = exportMaterial(*m))) break;
        m_dxf.planExportRunning = false;
        // A slide that could not be looked up left drawer machining out: not a finished export.
        if (ok && !m_s.drawers.error().isEmpty())
            ok = fail(QStringLiteral("the slides of the drawer systems could not be read: %1")
                          .arg(m_s.drawers.error()));
        // The list is saved also after a failure: it names the files written.
        const bool listed = saveList();
        // Sorting and unique turn the placed ids into a set. For example, [7, 3, 7] becomes [3,
        // 7], so each row is stamped once.
        std::sort(m_r.placedRows.begin(), m_r.placedRows.end());
        m_r.placedRows.erase(std::unique(m_r.placedRows.begin(), m_r.placedRows.end()), m_r.placedRows.end());
        return ok && listed;
    }

    // The per-sheet routine for one stock piece without writing: its shapes go to the preview.
    bool preview(const TMaterial& m, const tFreeRect& piece, TPreview& preview) {
        const tPack& run = *m.run;
        bool found = false;
        // The piece is matched by address against every stock entry except the last. A copy of a
        // piece, or the last entry, is refused.
        for (std::size_t i = 0; i + 1 < run.stock.size(); ++i)
            found = found || &run.stock[i] == &piece;
        if (!found) return fail(QStringLiteral("the sheet is not one of the material's"));
        m_writing = false;
        preview.ClearPreview();
        m_dxf.SetPreview(&preview);
        // Shapes are laid out with y upwards, as in the file; the screen's y grows downwards.
        m_dxf.mirrorPreview = true;
        m_dxf.planExportRunning = true;
        // The file name is empty because nothing is opened or ended while m_writing is false.
        exportSheet(m, run, piece, {});
        m_dxf.planExportRunning = false;
        m_dxf.SetPreview(nullptr);
        return true;
    }

private:
    // What an earlier export left that this one replaces: everything in its folder, or the files of the
    // materials and part rows exported only.
    void clearEarlier(const std::vector<const TMaterial*>& materials) {
        QSet<QString> keep;
        for (const QString& file : m_s.keepFiles)
            keep.insert(QFileInfo(file).absoluteFilePath());
        if (m_s.clean == DxfExportSettings::Clean::WholeExport) {
            ClearEarlierExport(m_root, m_s.cleanDescends, keep);
            return;
        }
        QStringList files;
        for (const TMaterial* m : materials) {
            if (!m->checked) continue;
            files += EarlierSheetFiles(m_root, MaterialFileName(m->thickness, m->name));
            for (const TPart* p : m->run->parts) {
                const QString path = m_partFiles->path(m_root, p->partId);
                if (!path.isEmpty()) files.append(QFileInfo(path).absoluteFilePath());
            }
        }
        files.removeDuplicates();
        // Both lists hold absolute paths, so a kept file is matched exactly and survives.
        files.removeIf([&](const QString& f) { return keep.contains(f); });
        ClearFiles(m_root, files);
    }

    // Only the first error message is kept; later calls only keep ok false. Returning false lets
    // callers write "return fail(...)".
    bool fail(const QString& error) {
        if (m_r.ok) m_r.error = error;
        m_r.ok = false;
        return false;
    }

    bool exportMaterial(const TMaterial& m) {
        const tPack& run = *m.run;
        const QString material = MaterialFileName(m.thickness, m.name);
        // The stock pieces in use, the first of each plan standing for it: a plan cut from several pieces
        // is one file.
        std::map<int, const tFreeRect*> plans;
        // Example: used pieces with route plans 3, 3 and 5 give two entries: plan 3 maps to the
        // first piece, plan 5 to the third. The parts of all three pieces still go into
        // placedRows.
        for (std::size_t i = 0; i + 1 < run.stock.size(); ++i) {
            std::vector<TPart*> placed;
            run.PartsOfSheet(run.stock[i].sheet, placed);
            // A piece with no parts adds no plan, so it gives no file.
            if (placed.empty()) continue;
            for (const TPart* p : placed)
                m_r.placedRows.push_back(p->partId);
            plans.try_emplace(run.stock[i].routePlan, &run.stock[i]);
        }
        const QString folder = MaterialFolder(m_root, material, m_layout);
        // The folder is made only when the layout gives a material folder and the material has a
        // plan to write.
        if (!folder.isEmpty() && !plans.empty() && !QDir().mkpath(folder))
            return fail(QStringLiteral("cannot create the folder %1").arg(folder));
        for (const auto& [plan, piece] : plans)
            if (!exportSheet(m, run, *piece, SheetFilePath(m_root, material, plan, m_layout))) return false;
        return true;
    }

    bool exportSheet(const TMaterial& m, const tPack& run, const tFreeRect& piece, const QString& fileName) {
        std::vector<TPart*> placed;
        run.PartsOfSheet(piece.sheet, placed);
        // A stable sort keeps the order from PartsOfSheet for parts with equal sequence numbers.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const TPart* a, const TPart* b) { return a->sequence < b->sequence; });
        // The trim is added on both sides. Example: a piece 2440 long with a trim of 10 gives a
        // sheet 2460 long.
        const double sheetLength = piece.length + 2 * run.trim;
        const double sheetWidth = piece.width + 2 * run.trim;
        // A preview draws the sheet with its parts also where the export writes one file per part.
        const bool onePart = m_layout.onePartPerFile && m_writing;
        // In one-part mode no sheet file is opened here; each part opens and ends its own file in
        // exportPart.
        if (!onePart) {
            m_dxf.BeginFile(fileName, m_flags, {}, 0, m_s.switches.flag("cbDxfSwap"), false, false,
                            kSheetFilePartType, sheetLength, sheetWidth);
            sheetOutline(sheetLength, sheetWidth, m.thickness);
        }
        for (const TPart* p : placed)
            if (!exportPart(m, run, *p, sheetLength, sheetWidth)) return false;
        // A preview never ends a file, and a one-part export has already ended each part's file.
        if (!onePart && m_writing) return endFile();
        return true;
    }

    void sheetOutline(double length, double width, double thickness) {
        // Without cbDxfSheet, no outline is drawn, neither in sheet files nor in one-part files.
        if (!m_s.switches.flag("cbDxfSheet")) return;
        m_dxf.swapAxes = false;
        m_dxf.SetOrigin(width, 0, 0);
        // The rectangle spans the whole length by width, at depth minus the thickness.
        m_dxf.WriteRectangle(m_s.layers[kSheetSlot], kSheetColour, -thickness, 0, 0, length, width);
    }

    bool exportPart(const TMaterial& m, const tPack& run, const TPart& p, double sheetLength,
                    double sheetWidth) {
        const bool onePart = m_layout.onePartPerFile && m_writing;
        const double o = p.oversize;
        const double placedLength = p.length - o, placedWidth = p.width - o;
        const int type = p.PartType;
        const bool knownType = type >= 0 && type < PartTypeCount;
        // A row placed several times gets one file in a single run. Its later placements are
        // skipped before any rule lookup.
        if (onePart && m_rowsWritten.contains(p.partId)) return true; // one file per row
        // The part's rule set: its Rule named without regard to letter case, else "default".
        const RuleSetChoice rules = m_s.ruleSets.choose(p.details ? p.details->Rule : QString());
        if (!rules.known) {
            const QString name = p.details->Rule.trimmed();
            if (!m_r.unknownRuleSets.contains(name)) m_r.unknownRuleSets.append(name);
        }
        // When the catalogue yields no set, the Exporter's default-constructed rule set is used.
        const RuleSet& ruleSet = rules.set ? rules.set->values : m_builtInRules;
        if (onePart) {
            const QString path = m_partFiles->path(m_root, p.partId);
            if (!QDir().mkpath(QFileInfo(path).path()))
                return fail(QStringLiteral("cannot create the folder %1").arg(QFileInfo(path).path()));
            // Types outside 0 to PartTypeCount - 1 get an empty code rather than indexing
            // labelChoices.
            const QString code = knownType ? m_s.labelChoices[std::size_t(type)].code : QString();
            // cbUseCodeNotDesc selects the type's code as the cabinet text instead of the part's
            // description.
            const QString cabinetText = m_s.switches.flag("cbUseCodeNotDesc")
                                            ? code
                                            : (p.details ? p.details->Description : QString());
            m_dxf.BeginFile(path, m_flags, cabinetText, p.cabinetNumber, m_s.switches.flag("cbDxfSwap"),
                            FlipFlag(ruleSet, type), p.rotated, type, placedLength, placedWidth);
            sheetOutline(placedLength, placedWidth, m.thickness);
            m_dxf.SetOrigin(placedWidth, 0, 0);
        } else {
            // Positions on the sheet as the plan view shows them, then y upwards as DXF has it; a preview
            // keeps the view's y, which grows downwards on the screen.
            double x = p.x + run.trim, y = p.y + run.trim;
            // Example: layout 1 with a sheet 2460 long, x 110 and a length of 500 gives x = 2460 -
            // 110 - 500 = 1850, the mirror across the sheet.
            if (m_s.layout == 1 || m_s.layout == 2) x = sheetLength - x - p.length;
            const bool mirrorY =
                m_writing ? (m_s.layout == 0 || m_s.layout == 1) : (m_s.layout == 2 || m_s.layout == 3);
            if (mirrorY) y = sheetWidth - y - p.width;
            // The origin is moved by half the oversize on each axis.
            m_dxf.SetOrigin(placedWidth, x + o / 2, y + o / 2);
        }

        // The part's own frame: its length along x; a turned part is written exchanged.
        const double length = p.rotated ? placedWidth : placedLength;
        const double width = p.rotated ? placedLength : placedWidth;
        m_machining.MachinePart(p, length, width, ruleSet, rules.name);
        // swapAxes is reset after every part, so the next outline or part starts unswapped.
        m_dxf.swapAxes = false;

        // Only one-part files add lines to the parts list, so in sheet mode m_lines stays empty
        // and saveList writes nothing.
        if (onePart) {
            if (!endFile()) return false;
            m_rowsWritten.insert(p.partId);
            listLine(m, p, m_partFiles->relativePath(p.partId));
        }
        return true;
    }

    void listLine(const TMaterial& m, const TPart& p, const QString& file) {
        PartsListRow row;
        const int type = p.PartType;
        if (p.details) {
            const TPartDetails& d = *p.details;
            row.partId = d.PartID;
            row.cabinet = d.Cabinet;
            row.note = d.Note;
            row.model = d.Model;
            row.description = d.Description;
            row.job = d.Job;
            row.edging = d.Edging;
            row.edges = d.edgeThickness;
            row.rule = d.Rule;
            row.userFlag = d.UserFlag;
        }
        row.quantity = p.quantity;
        row.length = p.originalLength;
        row.width = p.originalWidth;
        row.thickness = p.thickness;
        row.material = m.name;
        // Only the file name goes into the list, not the relative folder.
        row.dxf = QFileInfo(file).fileName();
        row.partType = type;
        row.rotate = int(p.Rotate);
        if (type >= 0 && type < PartTypeCount) row.code = m_s.labelChoices[std::size_t(type)].code;
        m_lines.push_back(PartsListLine(row, m_s.unit));
    }

    // A file counts only once EndFile reports it written. The name recorded is the one the writer
    // holds for that file.
    bool endFile() {
        QString error;
        if (!m_dxf.EndFile(&error)) return fail(error);
        ++m_r.fileCount;
        m_r.files.push_back(m_dxf.fileName());
        return true;
    }

    // The same bytes go to the export root and then to the jobs folder; the first folder that
    // fails stops the saving. QSaveFile replaces an earlier list only on a successful commit.
    bool saveList() {
        if (m_lines.isEmpty()) return true;
        const QByteArray bytes = PartsListFile(m_lines);
        for (const QString& folder : {m_root, m_s.jobsFolder}) {
            QSaveFile file(QDir(folder).filePath(QString::fromLatin1(kPartsListFile)));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                return fail(QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
        }
        return true;
    }

    const DxfExportSettings& m_s;
    DxfExportResult& m_r;
    DxfExportLayout m_layout;
    DxfWriterFlags m_flags;
    LabelSettings m_labels;
    TDxf m_dxf;
    MachiningContext m_context;
    PartMachining m_machining;
    const RuleSet m_builtInRules;
    QString m_root;
    std::optional<PartFileNames> m_partFiles;
    QSet<qint64> m_rowsWritten;
    QStringList m_lines;
    bool m_writing = true; // false: a preview, no file is written
};

} // namespace

// Reads the three layout switches: batch folders, one part per file and cabinet folders.
DxfExportLayout DxfLayoutOf(const CncSwitches& switches) {
    DxfExportLayout layout;
    layout.batchEnabled = switches.flag("cbDxfEnableBatch");
    layout.onePartPerFile = switches.flag("cbOnePartPer");
    layout.cabinetFolders = switches.flag("cbDxfFolders");
    return layout;
}

// The timed seconds cover the clearing, the writing and the saving of the list.
DxfExportResult ExportPlans(const std::vector<const TMaterial*>& materials,
                            const DxfExportSettings& settings) {
    QElapsedTimer timer;
    timer.start();
    DxfExportResult result;
    Exporter(settings, result).run(materials);
    result.seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

// The error is copied out only on failure; a successful preview leaves it untouched.
bool PreviewSheet(const TMaterial& material, const tFreeRect& piece, const DxfExportSettings& settings,
                  TPreview& preview, QString* error) {
    DxfExportResult result;
    if (Exporter(settings, result).preview(material, piece, preview)) return true;
    if (error) *error = result.error;
    return false;
}

// The rows are ordered by ID. The LEFT JOIN keeps parts that have no material row, and their
// backFace is false. An empty list means either no parts or an error, told apart by error.
QList<PartFileFields> JobPartFileRows(const QSqlDatabase& db, int projectId, QString* error) {
    QList<PartFileFields> rows;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT p.[ID], p.[Job], p.[Note], p.[Cabinet], p.[Model], p.[PartID], p.[Description], "
            "p.[Quantity], m.[Material] FROM [Parts] p LEFT JOIN [Material] m ON m.[MaterialID] = "
            "p.[MaterialID] "
            "WHERE p.[ProjectID] = ? ORDER BY p.[ID]"))) {
        if (error) *error = query.lastError().text();
        return {};
    }
    query.addBindValue(projectId);
    if (!query.exec()) {
        if (error) *error = query.lastError().text();
        return {};
    }
    while (query.next()) {
        PartFileFields f;
        f.rowId = query.value(0).toLongLong();
        // Cut as the optimizer's part records cut them, so both give one name.
        f.job = CutText(query.value(1).toString(), PartTextLimit::Job);
        f.note = CutText(query.value(2).toString(), PartTextLimit::Note);
        f.cabinet = CutText(query.value(3).toString(), PartTextLimit::Cabinet);
        f.model = CutText(query.value(4).toString(), PartTextLimit::Model);
        f.partId = CutText(query.value(5).toString(), PartTextLimit::PartID);
        f.description = CutText(query.value(6).toString(), PartTextLimit::Description);
        f.quantity = query.value(7).toInt();
        f.backFace = query.value(8).toString().contains(QLatin1String("@_"));
        rows.push_back(f);
    }
    return rows;
}
// Only the rule sets named by the parts, plus "default", are loaded. Part names are trimmed and
// lowered, while database names are only lowered. Among rows whose names differ only in case, the
// first in Name order wins. The catalogue is reset only after the name query succeeds.
bool LoadExportRuleSets(const QSqlDatabase& db, const std::vector<const TMaterial*>& materials,
                        RuleSetCatalog& catalog, QString* error) {
    const auto failed = [&](const QSqlQuery& query) {
        if (error) *error = query.lastError().text();
        return false;
    };
    // The names the parts use, trimmed and in lower case, and the default set.
    QSet<QString> wanted{QStringLiteral("default")};
    for (const TMaterial* m : materials)
        for (const TPart* p : m->run->parts)
            if (p->details) wanted.insert(p->details->Rule.trimmed().toLower());
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SELECT [ID], [Name] FROM [Rules] ORDER BY [Name]"))) return failed(names);
    QList<std::pair<int, QString>> needed;
    QSet<QString> taken;
    while (names.next()) {
        const QString name = names.value(1).toString();
        const QString key = name.toLower();
        // The first set of a name is the one a part gets.
        if (wanted.contains(key) && !taken.contains(key)) {
            taken.insert(key);
            needed.append({names.value(0).toInt(), name});
        }
    }
    catalog = RuleSetCatalog();
    QSqlQuery row(db);
    if (!row.prepare(QStringLiteral("SELECT * FROM [DxfGroup] WHERE [ID] = ?"))) return failed(row);
    for (const auto& [id, name] : needed) {
        row.addBindValue(id);
        if (!row.exec()) return failed(row);
        NamedRuleSet set{name, {}};
        // A name without a DxfGroup row of the same ID still enters the catalogue, with default
        // values.
        if (row.next()) {
            QHash<QString, QString> values;
            const QSqlRecord record = row.record();
            // When a field name repeats in the record, the first value is kept.
            for (int i = 0; i < record.count(); ++i)
                if (!values.contains(record.fieldName(i)))
                    values.insert(record.fieldName(i), row.value(i).toString());
            set.values.readRow(values);
        }
        catalog.add(std::move(set));
    }
    return true;
}

static QString reportText(const DxfExportResult& result);

// The unknown rule set names follow the main report after a blank line.
QString DxfExportReport(const DxfExportResult& result) {
    QString unknown;
    if (!result.unknownRuleSets.isEmpty())
        unknown = QStringLiteral("\n\n") + QString::fromUtf8(dxf_export_report_text::kUnknownRuleSets)
                                               .arg(result.unknownRuleSets.join(QStringLiteral(", ")));
    return reportText(result) + unknown;
}

static QString reportText(const DxfExportResult& result) {
    // The checks run in order: failure first, with the number of files written; then no files;
    // then success with the count, seconds and folder.
    if (!result.ok)
        return QString::fromUtf8(dxf_export_report_text::kExportFailed)
            .arg(result.fileCount)
            .arg(result.error);
    if (result.fileCount == 0) return QString::fromUtf8(dxf_export_report_text::kNoFiles);
    return QString::fromUtf8(dxf_export_report_text::kSavedAskCam)
        .arg(result.fileCount)
        .arg(result.seconds, 0, 'f', 3)
        .arg(QDir::toNativeSeparators(result.root));
}

bool StampBatch(const QSqlDatabase& db, const QList<qint64>& rows, int batch, QString* error) {
    QSqlQuery query(db);
    if (!query.prepare(QStringLiteral("UPDATE [Parts] SET [Batch] = ? WHERE [ID] = ?"))) {
        if (error) *error = query.lastError().text();
        return false;
    }
    // The rows are updated one by one. On the first failing row the function returns, and the rows
    // before it are already updated.
    for (const qint64 row : rows) {
        query.addBindValue(batch);
        query.addBindValue(row);
        if (!query.exec()) {
            if (error) *error = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool LaunchCamProgram(const QString& program, QString* error) {
    const QFileInfo info(program);
    // An empty path, a missing file or a non-executable file is reported as missing, and no start
    // is tried.
    if (program.isEmpty() || !info.isFile() || !info.isExecutable()) {
        if (error) *error = QString::fromUtf8(dxf_export_report_text::kCamMissing).arg(program);
        return false;
    }
    // The program starts without arguments and is not waited for. Only a failed start is reported.
    if (!QProcess::startDetached(info.absoluteFilePath(), {})) {
        if (error) *error = QString::fromUtf8(dxf_export_report_text::kCamNotStarted).arg(program);
        return false;
    }
    return true;
}
