// The grid of the table editors, its cell painting and its titles.
#include "ui/grid_view.h"

#include "data/record_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <qdrawutil.h>

#include <algorithm>

GridView::GridView(QWidget* parent) : QTableView(parent) {
    // Clicking a section emits the column and its field tag, which is 0 for a field without a tag.
    setHorizontalHeader(new GridHeader(this));
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSortMarks(defaultSortMarks());
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { emit titleClicked(column, fieldTag(column)); });
}

// Both the cells and the header are redrawn, since the header's tint and sort mark depend on the
// same settings.
void GridView::repaintAll() {
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

void GridView::setCustomRow(bool on) {
    // Each setter redraws only when its value actually changes; setAltList and setSortMarks always
    // redraw.
    if (m_customRow == on) return;
    m_customRow = on;
    repaintAll();
}

void GridView::setRowColor(const QColor& color) {
    if (m_rowColor == color) return;
    m_rowColor = color;
    repaintAll();
}

void GridView::setActiveColor(const QColor& color) {
    if (m_activeColor == color) return;
    m_activeColor = color;
    repaintAll();
}

void GridView::setAltList(const QStringList& fields) {
    m_altList = fields;
    repaintAll();
}

void GridView::setSortColumn(int sortColumn) {
    if (m_sortColumn == sortColumn) return;
    m_sortColumn = sortColumn;
    repaintAll();
}

void GridView::setSortMarks(const QList<QPixmap>& marks) {
    m_sortMarks = marks;
    repaintAll();
}

// Keys are stored lowered so that fieldTag, which lowers the field name too, matches regardless of
// case; two keys that differ only in case end as one entry.
void GridView::setFieldTags(const QHash<QString, int>& tags) {
    m_fieldTags.clear();
    for (auto it = tags.begin(); it != tags.end(); ++it)
        m_fieldTags.insert(it.key().toLower(), it.value());
    repaintAll();
}

// One entry per model column in logical order, named by fieldName; empty when no model is set.
QList<ColumnWidth> GridView::columnWidths() const {
    QList<ColumnWidth> widths;
    if (!model()) return widths;
    for (int column = 0; column < model()->columnCount(); ++column)
        widths.append({fieldName(column), columnWidth(column)});
    return widths;
}

// Widths are matched to columns by field name regardless of case; a field the model lacks is
// ignored, a column not listed keeps its width, and for a field listed twice the later width wins.
void GridView::applyColumnWidths(const QList<ColumnWidth>& widths) {
    if (!model()) return;
    QHash<QString, int> byField;
    for (const ColumnWidth& column : widths)
        byField.insert(column.field.toLower(), column.width);
    for (int column = 0; column < model()->columnCount(); ++column) {
        const auto found = byField.constFind(fieldName(column).toLower());
        if (found != byField.constEnd()) setColumnWidth(column, *found);
    }
}

// Two 14x12 pixmaps: index 0 is a triangle pointing up for ascending, index 1 one pointing down
// for descending, as GridHeader picks them.
QList<QPixmap> GridView::defaultSortMarks() {
    QList<QPixmap> marks;
    for (const bool ascending : {true, false}) {
        QPixmap mark(14, 12);
        mark.fill(Qt::transparent);
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(64, 64, 64));
        const QPolygon up({QPoint(2, 9), QPoint(12, 9), QPoint(7, 3)});
        const QPolygon down({QPoint(2, 3), QPoint(12, 3), QPoint(7, 9)});
        p.drawPolygon(ascending ? up : down);
        marks << mark;
    }
    return marks;
}

// A RecordModel names its own columns; any other model is asked for FieldNameRole header data, and
// without it for the displayed header text.
QString GridView::fieldName(int column) const {
    if (const auto* records = qobject_cast<const RecordModel*>(model())) return records->columnName(column);
    if (!model()) return {};
    const QVariant name = model()->headerData(column, Qt::Horizontal, FieldNameRole);
    return name.isValid() ? name.toString() : model()->headerData(column, Qt::Horizontal).toString();
}

int GridView::fieldTag(int column) const {
    return m_fieldTags.value(fieldName(column).toLower(), 0);
}

// With a RecordModel the highlighted row is the model's current record, which need not be the
// view's current index; otherwise it is the view's current row, or -1.
int GridView::highlightedRow() const {
    if (const auto* records = qobject_cast<const RecordModel*>(model())) return records->currentRow();
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

// Walks the header in visual order and returns the logical index of the first section not hidden,
// or -1 when all are hidden or no model is set.
int GridView::firstShownColumn() const {
    if (!model()) return -1;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int column = header->logicalIndex(visual); !header->isSectionHidden(column)) return column;
    return -1;
}

void GridView::setModel(QAbstractItemModel* model) {
    // Dropping the old model's connections first keeps a previous model from moving the counter or
    // the current index; the counter restarts at 0.
    for (const QMetaObject::Connection& c : std::as_const(m_recordConnections))
        disconnect(c);
    m_recordConnections.clear();
    m_modelChanging = 0;
    auto* records = qobject_cast<RecordModel*>(model);
    if (records) {
        // While the model moves, inserts or removes rows the view moves its current index by itself; that
        // is no choice of the user's. Connected before the view's own handlers, so it is known in time.
        const auto begin = [this] { ++m_modelChanging; };
        // Held at 0 so an end signal without its begin cannot drive the counter negative.
        const auto end = [this] { m_modelChanging = std::max(0, m_modelChanging - 1); };
        m_recordConnections << connect(records, &QAbstractItemModel::rowsAboutToBeInserted, this, begin)
                            << connect(records, &QAbstractItemModel::rowsInserted, this, end)
                            << connect(records, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin)
                            << connect(records, &QAbstractItemModel::rowsRemoved, this, end)
                            << connect(records, &QAbstractItemModel::rowsAboutToBeMoved, this, begin)
                            << connect(records, &QAbstractItemModel::rowsMoved, this, end)
                            << connect(records, &QAbstractItemModel::layoutAboutToBeChanged, this, begin)
                            << connect(records, &QAbstractItemModel::layoutChanged, this, end)
                            << connect(records, &QAbstractItemModel::modelAboutToBeReset, this, begin)
                            << connect(records, &QAbstractItemModel::modelReset, this, end);
    }
    QTableView::setModel(model);
    // The fill and the current index follow the table's current record, wherever it is moved from.
    if (records) {
        // Connected after QTableView::setModel, so on a reset the view has handled it before
        // followCurrentRecord sets the current index.
        m_recordConnections << connect(records, &RecordModel::currentRowChanged, this,
                                       [this] { followCurrentRecord(); });
        m_recordConnections << connect(records, &QAbstractItemModel::modelReset, this,
                                       [this] { followCurrentRecord(); });
    }
}

// Redraws for the fill, then moves the current index to the record's row, keeping the current
// column or else the first shown one. It stops when the row is -1 or already current, so the
// resulting currentChanged finds the row equal to the record row and calls setCurrentRow nothing
// more.
void GridView::followCurrentRecord() {
    viewport()->update();
    const auto* records = qobject_cast<const RecordModel*>(model());
    if (!records) return;
    const int row = records->currentRow();
    if (row < 0) return;
    if (currentIndex().isValid() && currentIndex().row() == row) return;
    const int column = currentIndex().isValid() ? currentIndex().column() : firstShownColumn();
    if (column < 0) return;
    selectionModel()->setCurrentIndex(model()->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridView::setCellColouring(CellColouring colouring) {
    m_cellColouring = std::move(colouring);
    viewport()->update();
}

std::optional<GridView::CellColours> GridView::cellColours(const QModelIndex& index) const {
    // No colours without a colouring function or for an invalid index; the delegate then keeps the
    // default look.
    if (!m_cellColouring || !index.isValid()) return std::nullopt;
    return m_cellColouring(index);
}

namespace {

QStringList Lowered(const QStringList& names) {
    QStringList lowered;
    for (const QString& name : names)
        lowered << name.toLower();
    return lowered;
}

} // namespace

void GridView::setCheckFields(const QStringList& fields, const QStringList& clickable) {
    m_checkFields = Lowered(fields);
    // Both lists are lowered to match fieldName case-insensitively; a clickable field counts only
    // when it is also a check field, since clickToggles requires isCheckColumn.
    m_clickFields = Lowered(clickable);
    viewport()->update();
}

bool GridView::isCheckColumn(int column) const {
    return !m_checkFields.isEmpty() && m_checkFields.contains(fieldName(column).toLower());
}

bool GridView::clickToggles(int column) const {
    return isCheckColumn(column) && m_clickFields.contains(fieldName(column).toLower());
}

// The indicator keeps 1 pixel off each cell edge and is centred: in a 20-pixel-high cell the
// style's size fits, in a 10-pixel-high one it shrinks to at most 8.
QRect GridView::checkBoxRect(const QRect& cell) const {
    const QRect inner = cell.adjusted(1, 1, -1, -1);
    const int width = std::min(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this), inner.width());
    const int height =
        std::min(style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this), inner.height());
    QRect box(0, 0, width, height);
    box.moveCenter(inner.center());
    return box;
}

void GridView::setDialogFields(const QStringList& fields) {
    m_dialogFields = Lowered(fields);
    viewport()->update();
}

bool GridView::isDialogColumn(int column) const {
    return !m_dialogFields.isEmpty() && m_dialogFields.contains(fieldName(column).toLower());
}

// The button sits at the cell's right edge: a cell 24 pixels high gives a side of min(22, 18) = 18
// and a rect 18 wide and 21 high; a cell of 2 pixels or less gets an empty rect.
QRect GridView::dialogButtonRect(const QRect& cell) const {
    const int side = std::min(cell.height() - 2, 18);
    if (side <= 0) return {};
    return QRect(cell.right() - side, cell.top() + 1, side, cell.height() - 3);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    // Plain Space on a check cell emits checkToggled and is not passed on, so the base class never
    // starts an edit or selection change with it.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && current.isValid() &&
        isCheckColumn(current.column())) {
        event->accept();
        emit checkToggled(current);
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only the cell that was current before the click: the first click moves there, the next one acts.
    const bool wasCurrent = index.isValid() && index == currentIndex();
    QTableView::mousePressEvent(event);
    // Acts only for the left button and only while the clicked cell is still current after the
    // base handler.
    if (event->button() != Qt::LeftButton || !wasCurrent || index != currentIndex()) return;
    const QPoint at = event->position().toPoint();
    const QRect cell = visualRect(index);
    if (clickToggles(index.column()) && checkBoxRect(cell).contains(at))
        emit checkToggled(index);
    else if (isDialogColumn(index.column()) && dialogButtonRect(cell).contains(at))
        emit dialogRequested(index);
}

bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A double-click or the edit key on a dialog cell asks for the dialog and reports the edit as
    // taken; on a check cell it is taken with nothing opened.
    if (index.isValid() && (trigger == DoubleClicked || trigger == EditKeyPressed)) {
        if (isDialogColumn(index.column())) {
            emit dialogRequested(index);
            return true;
        }
        // A check cell is turned over with Space or a click, never edited.
        if (isCheckColumn(index.column())) return true;
    }
    // Every other trigger on a check cell opens nothing; NoEditTriggers still reaches the base
    // class.
    if (index.isValid() && isCheckColumn(index.column()) && trigger != NoEditTriggers) return false;
    return QTableView::edit(index, trigger, event);
}

void GridView::keyReleaseEvent(QKeyEvent* event) {
    viewport()->update();
    QTableView::keyReleaseEvent(event);
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    auto* records = qobject_cast<RecordModel*>(model());
    // Moves the model's current record to the row the user chose; skipped while the model is
    // changing rows, for an invalid index, and when the row is already the record's, which also
    // ends the round trip from followCurrentRecord.
    if (!records || m_modelChanging > 0 || !current.isValid() || current.row() == records->currentRow())
        return;
    // Saving the row left may be refused; the grid then goes back to it once this change is over.
    if (!records->setCurrentRow(current.row()))
        QMetaObject::invokeMethod(
            this, [this] { followCurrentRecord(); }, Qt::QueuedConnection);
}

GridDelegate::GridDelegate(GridView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Without custom rows a cell paints as usual with its check box or dialog button added.
    if (!m_grid->customRow()) {
        QStyledItemDelegate::paint(painter, option, index);
        paintExtras(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell(option);
    // The highlighted row is the model's current record, so its fill follows the record even where
    // the view's selection differs.
    if (index.row() == m_grid->highlightedRow()) {
        // The current record's fill shows instead of the selection colour.
        painter->fillRect(option.rect, m_grid->activeColor());
        cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    }
    QStyledItemDelegate::paint(painter, cell, index);
    paintExtras(painter, option, index);
    painter->save();
    painter->setPen(QPen(m_grid->rowColor(), 1));
    // A line in the row colour along each cell's bottom edge separates the rows.
    painter->drawLine(option.rect.left(), option.rect.bottom(), option.rect.right(), option.rect.bottom());
    painter->restore();
}

void GridDelegate::paintExtras(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // A check cell takes its state from CheckStateRole when the model gives one, otherwise from
    // the edit value read as a bool.
    if (m_grid->isCheckColumn(index.column())) {
        QStyleOptionButton box;
        box.initFrom(m_grid);
        box.rect = m_grid->checkBoxRect(option.rect);
        const QVariant checked = index.data(Qt::CheckStateRole);
        const bool on =
            checked.isValid() ? checked.toInt() == Qt::Checked : index.data(Qt::EditRole).toBool();
        box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        m_grid->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
    } else if (m_grid->isDialogColumn(index.column()) && index == m_grid->currentIndex()) {
        QStyleOptionButton button;
        button.initFrom(m_grid);
        button.rect = m_grid->dialogButtonRect(option.rect);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        button.text = QStringLiteral("...");
        m_grid->style()->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
    }
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_grid->isCheckColumn(index.column())) {
        // The box is drawn by the grid, without the text of the value.
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
        option->text.clear();
    }
    // The text colour is set for selected cells too, so a coloured cell keeps its text colour when
    // selected.
    if (const std::optional<GridView::CellColours> colours = m_grid->cellColours(index)) {
        option->backgroundBrush = colours->fill;
        option->palette.setColor(QPalette::Text, colours->text);
        option->palette.setColor(QPalette::HighlightedText, colours->text);
    }
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Check cells never get an editor; their value changes only through checkToggled.
    if (m_grid->isCheckColumn(index.column())) return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    // Returning false keeps the base delegate from toggling the check state by itself on a click.
    if (m_grid->isCheckColumn(index.column())) return false;
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

GridHeader::GridHeader(GridView* grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid) {
    setSectionsClickable(true);
    setHighlightSections(false);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QList<QPixmap> marks = m_grid->sortMarks();
    // Every section is widened by a mark's width plus 3 pixels, so a caption is not cut off when a
    // mark is drawn beside it.
    if (marks.size() >= 2) size.rwidth() += marks[0].width() + 3;
    return size;
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    const bool hasData = model() != nullptr;
    // A field on the alt list gets tooltip colours, and only while custom rows are on.
    const bool tinted = hasData && m_grid->customRow() &&
                        m_grid->altList().contains(m_grid->fieldName(logicalIndex), Qt::CaseInsensitive);
    const QColor fill = palette().color(tinted ? QPalette::ToolTipBase : QPalette::Button);
    painter->save();
    painter->fillRect(rect, fill);
    qDrawShadePanel(painter, rect, palette(), false, 1);

    QRect text = rect;
    if (hasData) {
        text.adjust(4, 2, 0, 0);
        const QList<QPixmap> marks = m_grid->sortMarks();
        const int sorted = m_grid->sortColumn();
        // Nothing is sorted while the sort tag is 0, so an untagged field never shows a mark.
        if (marks.size() >= 2 && sorted != 0 && m_grid->fieldTag(logicalIndex) == std::abs(sorted)) {
            // A positive sort column draws the ascending mark and a negative one the descending
            // mark: -4 marks the field tagged 4 with the down triangle.
            const QPixmap& mark = marks[sorted < 1 ? 1 : 0];
            painter->drawPixmap(text.topLeft(), mark);
            text.setLeft(text.left() + mark.width() + 3);
        }
    }
    painter->setPen(palette().color(tinted ? QPalette::ToolTipText : QPalette::ButtonText));
    painter->setFont(font());
    // Without a model the section keeps only its fill and frame, with no caption.
    const QString caption =
        hasData ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter->restore();
}
