// The parts grid's cell dialogs: rotation, material and size of the current part.
#include "ui/part_cell_dialogs.h"
#include "ui/translate_forms.h"

#include "ui/edge_part_dialog.h"

#include "core/units.h"
#include "data/part_model.h"
#include "session/session.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The caption's English text as a QString, read as Latin-1, so the part_cells_text strings it is
// given must be plain Latin-1 to come out right.
QString Text(const char* english) {
    return QString::fromLatin1(english);
}

// OK and Cancel under a dialog, OK the default button.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(Text(part_cells_text::kOk), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkBtn"));
    // OK is the default and Cancel never becomes the auto-default, so Enter pressed anywhere in
    // the dialog, a line edit included, always means OK, even when Cancel has the focus.
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(Text(part_cells_text::kCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    // The box's accepted and rejected signals go to the dialog's accept and reject, so an
    // overridden accept such as SizeDialog's is the one that runs.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The label that says how many parts a choice reaches; the program fills it.
QLabel* ReachLabel(QDialog* dialog) {
    auto* label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("ReachLabel"));
    // The text comes from code at load time, and the label is marked with tag -1 the way this
    // file's other code-filled labels are.
    label->setProperty("tag", -1);
    return label;
}

QString ReachText(int parts) {
    // More than one part gives the "many" text with the count, so 3 gives kReachMany with %1 set
    // to 3; both 1 and 0 give the single-part text.
    return parts > 1 ? UiText(part_cells_text::kReachMany).arg(parts) : UiText(part_cells_text::kReachOne);
}

// "012 Left Side": the part the dialog is about.
QString PartName(const PartModel& parts) {
    // The ID and the description are joined by a space and trimmed, so a part with no description
    // shows just "012" with no trailing space, and a part with neither shows an empty label.
    return QStringList{parts.currentValue(PartModel::PartID).toString(),
                       parts.currentValue(PartModel::Description).toString()}
        .join(QLatin1Char(' '))
        .trimmed();
}

} // namespace

// --- Rotation ---

RotationDialog::RotationDialog(Session& session, QWidget* parent) : QDialog(parent), m_changes(session) {
    setObjectName(QStringLiteral("RotationFrm"));
    setWindowTitle(Text(part_cells_text::kRotationCaption));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("RotationList"));
    m_list->setToolTip(Text(part_cells_text::kRotationHint));
    // A double-click makes its row the current one, so accepting here leaves chosenId returning
    // that row's rule.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(m_list, 1);
    m_reach = ReachLabel(this);
    layout->addWidget(m_reach);
    layout->addWidget(OkCancel(this));
    // Shown in the program's language.
    TranslateWindow(this);
}

// The list is rebuilt on every load; when currentId matches no rule, nothing is selected and
// chosenId stays -1 until the user picks one.
void RotationDialog::load(int currentId) {
    m_list->clear();
    for (const RotationChoice& rule : m_changes.rotations()) {
        auto* item = new QListWidgetItem(rule.name, m_list);
        // The rule's ID rides in Qt::UserRole, and chosenId reads it back from there.
        item->setData(Qt::UserRole, rule.id);
        if (rule.id == currentId) m_list->setCurrentItem(item);
    }
    // Every rule in view, without a scroll bar.
    const int rows = qMax(4, m_list->count());
    m_list->setFixedHeight(m_list->sizeHintForRow(0) * rows + 2 * m_list->frameWidth() + 4);
    // The list is as wide as its widest name plus 40, but never narrower than 220.
    m_list->setMinimumWidth(qMax(m_list->sizeHintForColumn(0) + 40, 220));
    m_reach->setText(ReachText(m_changes.reach()));
}

int RotationDialog::chosenId() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

int RotationDialog::run() {
    // exec blocks until the dialog closes; Cancel, Escape and the close box all give -1.
    return exec() == QDialog::Accepted ? chosenId() : -1;
}

// --- Material ---

MaterialDialog::MaterialDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_changes(session) {
    setObjectName(QStringLiteral("MaterialFrm"));
    setWindowTitle(Text(part_cells_text::kMaterialCaption));
    auto* layout = new QVBoxLayout(this);
    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(Text(part_cells_text::kFind), this);
    findLabel->setObjectName(QStringLiteral("FindLabel"));
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("FindEdit"));
    m_find->setToolTip(Text(part_cells_text::kFindHint));
    m_find->setClearButtonEnabled(true);
    findLabel->setBuddy(m_find);
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    layout->addLayout(findRow);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("MaterialList"));
    m_list->setToolTip(Text(part_cells_text::kMaterialHint));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({Text(part_cells_text::kMaterialCaption), Text(part_cells_text::kThickness),
                             Text(part_cells_text::kWidth), Text(part_cells_text::kLength),
                             Text(part_cells_text::kGrain)});
    // Only the three size titles (thickness, width and length) are right-aligned in the header.
    for (int column = 1; column < 4; ++column)
        m_list->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    m_list->header()->setStretchLastSection(false);
    // The name column takes the spare width; the other columns are sized to their contents by
    // load.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->setMinimumSize(460, 260);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // Each keystroke in the find box narrows the list again, and the event filter passes the
    // browsing keys on to the list.
    connect(m_find, &QLineEdit::textChanged, this, &MaterialDialog::narrow);
    m_find->installEventFilter(this);
    layout->addWidget(m_list, 1);
    m_reach = ReachLabel(this);
    layout->addWidget(m_reach);
    layout->addWidget(OkCancel(this));
    // Shown in the program's language.
    TranslateWindow(this);
    // Focus starts in the find box, so typing narrows the list straight away.
    m_find->setFocus();
}

void MaterialDialog::load(int currentMaterialId) {
    m_list->clear();
    // The unit is read at each load, so the sizes appear in the display unit in force when the
    // dialog opens.
    const LengthUnit unit = m_session.data().lengthUnit();
    for (const SheetChoice& sheet : m_changes.sheetMaterials()) {
        auto* item = new QTreeWidgetItem(
            m_list, {sheet.name, FormatLength(unit, sheet.thickness), FormatLength(unit, sheet.width),
                     FormatLength(unit, sheet.length), sheet.grain ? QStringLiteral("Y") : QString()});
        // The sheet's materialId is kept in column 0's UserRole, and chosenKey returns it.
        item->setData(0, Qt::UserRole, sheet.materialId);
        for (int column = 1; column < 5; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (sheet.materialId == currentMaterialId) m_list->setCurrentItem(item);
    }
    // Columns from 1 onward fit their text; column 0 is left to stretch.
    for (int column = 1; column < m_list->columnCount(); ++column)
        m_list->resizeColumnToContents(column);
    if (m_list->currentItem()) m_list->scrollToItem(m_list->currentItem());
    m_reach->setText(ReachText(m_changes.reach()));
    // The items were just rebuilt with all of them visible, so the text already in the find box is
    // applied again.
    narrow(m_find->text());
}

void MaterialDialog::narrow(const QString& text) {
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        // The match is a case-insensitive substring of the name column only, so "oak" keeps "Red
        // Oak 18"; empty text shows every sheet.
        const bool shown = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown) firstShown = item;
    }
    // What stays selected is always a sheet that is shown.
    QTreeWidgetItem* current = m_list->currentItem();
    // Only while text is typed: when nothing matches, firstShown is null, the selection is cleared
    // and chosenKey gives -1. Clearing the box keeps whatever was selected.
    if ((!current || current->isHidden()) && !text.isEmpty()) m_list->setCurrentItem(firstShown);
}

bool MaterialDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_find && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The key event goes straight to the list, which moves its current row even though the
            // focus stays in the find box; returning true stops the line edit from handling the
            // key as well.
            QCoreApplication::sendEvent(m_list, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int MaterialDialog::chosenKey() const {
    const QTreeWidgetItem* item = m_list->currentItem();
    // A row that the find text has hidden does not count as chosen, even while it is still
    // current.
    return item && !item->isHidden() ? item->data(0, Qt::UserRole).toInt() : -1;
}

int MaterialDialog::run() {
    return exec() == QDialog::Accepted ? chosenKey() : -1;
}

// --- Size ---

SizeDialog::SizeDialog(Session& session, QWidget* parent)
    : QDialog(parent), m_session(session), m_changes(session) {
    setObjectName(QStringLiteral("SizeFrm"));
    setWindowTitle(Text(part_cells_text::kSizeCaption));
    auto* layout = new QVBoxLayout(this);
    m_part = new QLabel(this);
    m_part->setObjectName(QStringLiteral("PartLabel"));
    m_part->setProperty("tag", -1);
    layout->addWidget(m_part);
    // Each size with its box and the display unit after it.
    auto* form = new QGridLayout;
    // The unit caption is fixed when the dialog is built: Millimetres gives kMillimetres, and any
    // other unit gives kInches.
    const QString unitText =
        UiText(m_session.data().lengthUnit() == Millimetres ? part_cells_text::kMillimetres
                                                            : part_cells_text::kInches);
    // The lambda runs only during construction, so capturing form and unitText by reference is
    // fine; row 0 gives "UnitLabel1" and row 1 gives "UnitLabel2".
    const auto sizeBox = [&](int row, const char* name, const char* labelName, const char* caption) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(Text(part_cells_text::kSizeHint));
        box->setMinimumWidth(160);
        auto* label = new QLabel(Text(caption), this);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(box);
        auto* unit = new QLabel(unitText, this);
        unit->setObjectName(QStringLiteral("UnitLabel%1").arg(row + 1));
        unit->setProperty("tag", -1);
        form->addWidget(label, row, 0);
        form->addWidget(box, row, 1);
        form->addWidget(unit, row, 2);
        return box;
    };
    m_width = sizeBox(0, "WidthEdit", "WidthLabel", part_cells_text::kWidth);
    m_length = sizeBox(1, "LengthEdit", "LengthLabel", part_cells_text::kLength);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    // Shown in the program's language.
    TranslateWindow(this);
}

bool SizeDialog::load() {
    // sizeTexts is expected to give width then length; any other count means there is nothing to
    // edit, and the dialog is not shown.
    m_shown = m_changes.sizeTexts();
    if (m_shown.size() != 2) return false;
    m_part->setText(PartName(m_session.parts()));
    m_width->setText(m_shown[0]);
    m_length->setText(m_shown[1]);
    // The width is selected and focused, so typing replaces it at once.
    m_width->selectAll();
    m_width->setFocus();
    return true;
}

void SizeDialog::accept() {
    // When applySizes refuses, the dialog stays open with the typed text, so the user can correct
    // it or cancel.
    if (!m_changes.applySizes(m_width->text(), m_length->text())) return;
    QDialog::accept();
}

// --- The entry point ---

bool RunPartCellDialog(QWidget* parent, Session& session, int column) {
    PartModel& parts = session.parts();
    // The first switch turns away other columns before anything is asked of PartBulkChanges.
    switch (column) {
    case PartModel::Rotation:
    case PartModel::Material:
    case PartModel::Width_:
    case PartModel::Length_:
    case PartModel::Edging:
        break;
    default:
        return false;
    }
    // When the part may not be changed, no dialog opens at all.
    if (!PartBulkChanges(session).mayChange()) return false;
    switch (column) {
    case PartModel::Rotation: {
        RotationDialog dialog(session, parent);
        // The rotation cell's dialog is loaded with the part's Rotate value, so that rule starts
        // selected.
        dialog.load(ReadInteger(parts.currentValue(PartModel::Rotate)));
        const int id = dialog.run();
        // A cancelled dialog gives -1, which short-circuits; otherwise a fresh PartBulkChanges
        // applies the choice and its result is returned.
        return id >= 0 && PartBulkChanges(session).applyRotation(id);
    }
    case PartModel::Material: {
        MaterialDialog dialog(session, parent);
        dialog.load(ReadInteger(parts.currentValue(PartModel::MaterialID)));
        const int key = dialog.run();
        return key >= 0 && PartBulkChanges(session).applyMaterial(key);
    }
    case PartModel::Width_:
    case PartModel::Length_: {
        SizeDialog dialog(session, parent);
        // SizeDialog saves in its own accept, so Accepted here means the sizes were already
        // stored.
        return dialog.load() && dialog.exec() == QDialog::Accepted;
    }
    default: {
        // Only Edging can reach this branch, because the first switch let through only the five
        // listed columns.
        EdgePartDialog dialog(session, parent);
        return dialog.load() && dialog.exec() == QDialog::Accepted;
    }
    }
}
