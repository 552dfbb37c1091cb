/*
 * Shows the layout page's sheets as a one-column list. The model only reports a row count taken
 * from the LayoutPage and a 1-based number per row, while the delegate paints each row by reading
 * the page directly through the list's m_page, which friend access opens to it. The view's current
 * row is pushed into the page, and reload() sets it back on the view after a model reset. Each
 * mouse press clears the page's selected part, Ctrl+left click toggles a sheet's marks, and a
 * double click is reported with whether the sheet is an off cut.
 */
#include "ui/layout_list.h"

#include "optimizer/material.h"
#include "session/layout_page.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

LayoutListModel::LayoutListModel(LayoutPage& page, QObject* parent)
    : QAbstractListModel(parent), m_page(page) {}

int LayoutListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows, so any valid parent gets none.
    return parent.isValid() ? 0 : m_page.sheetCount();
}

QVariant LayoutListModel::data(const QModelIndex& index, int role) const {
    // Rows show as 1-based numbers, e.g. row 0 shows 1; every other role gives an empty QVariant.
    if (role == Qt::DisplayRole) return index.row() + 1;
    return {};
}

// The model holds no data of its own, so an empty reset is enough to make views ask rowCount again
// and repaint from the page.
void LayoutListModel::reload() {
    beginResetModel();
    endResetModel();
}

LayoutList::LayoutList(LayoutPage& page, QWidget* parent)
    : QListView(parent), m_page(page), m_model(new LayoutListModel(page, this)) {
    setObjectName(QStringLiteral("drawGrid"));
    setModel(m_model);
    setItemDelegate(new LayoutListDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Invalid indexes, such as the cleared current index after a reset, are ignored so the page
    // keeps its row.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) m_page.setCurrentRow(current.row());
            });
}

void LayoutList::setStyle(const PlanStyle& style) {
    m_style = style;
    viewport()->update();
}

void LayoutList::setRowHeight(int height) {
    // Rows are never lower than 24 pixels, e.g. 10 gives 24; the reset makes the view ask the
    // delegate's sizeHint again, which reads this height.
    m_rowHeight = std::max(24, height);
    m_model->reload();
}

void LayoutList::reload() {
    m_model->reload();
    // A reset drops the view's current index, so the page's row is set on it again; a negative row
    // leaves it unset.
    if (m_page.currentRow() >= 0) setCurrentIndex(m_model->index(m_page.currentRow()));
}

void LayoutList::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // Any click clears the selected part.
    m_page.clearSelection();
    // Only a Ctrl+left click on a row toggles its mark, and the press still goes on to the base
    // class, so it also moves the current row.
    if (index.isValid() && event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        // A false return is reported only when the page gives a reason; with an empty error string
        // nothing is emitted.
        if (!m_page.toggleSheetMark(index.row()) && !m_page.errorString().isEmpty())
            emit markFailed(m_page.errorString());
        viewport()->update();
    }
    QListView::mousePressEvent(event);
}

void LayoutList::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) return;
    // A null sheet sends false, the same as a sheet that is not an off cut.
    const tFreeRect* sheet = m_page.sheetOfRow(index.row());
    emit sheetDoubleClicked(sheet && sheet->isOffCut);
}

LayoutListDelegate::LayoutListDelegate(LayoutList* list) : QStyledItemDelegate(list), m_list(list) {}

QSize LayoutListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // At least 60 pixels wide; the height is the list's row height, the same for every row.
    return {std::max(option.rect.width(), 60), m_list->rowHeight()};
}

void LayoutListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const LayoutPage& page = m_list->m_page;
    const int row = index.row();
    const QRect cell = option.rect;
    const bool marked = page.sheetMarked(row);
    p->save();
    // The number box.
    const QRect box(cell.left(), cell.top(), kThumbnailNumberWidth, cell.height());
    // Marked sheets get a white number box and a red number; unmarked ones use the palette's
    // button colours.
    p->fillRect(box, marked ? QColor(Qt::white) : option.palette.color(QPalette::Button));
    QFont font = option.font;
    // When every sheet is shown only the bold number is drawn; otherwise the number and the series
    // length in parentheses are drawn 12 pixels apart, starting a third of the way down less 6,
    // e.g. 72/3 - 6 = 18 pixels below a 72-pixel row's top.
    if (page.everySheetShown()) {
        font.setBold(true);
        p->setFont(font);
        p->setPen(marked ? QColor(Qt::red) : option.palette.color(QPalette::ButtonText));
        p->drawText(box, Qt::AlignCenter, QString::number(row + 1));
    } else {
        p->setFont(font);
        p->setPen(option.palette.color(QPalette::ButtonText));
        const int top = cell.top() + cell.height() / 3 - 6;
        const int lineHeight = p->fontMetrics().height();
        p->drawText(QRect(box.left(), top, box.width(), lineHeight), Qt::AlignHCenter,
                    QString::number(row + 1));
        p->drawText(QRect(box.left(), top + 12, box.width(), lineHeight), Qt::AlignHCenter,
                    QStringLiteral("(%1)").arg(page.seriesLength(row)));
    }
    // The thumbnail.
    const QRect thumb(cell.left() + kThumbnailNumberWidth, cell.top(), cell.width() - kThumbnailNumberWidth,
                      cell.height());
    const tFreeRect* sheet = page.sheetOfRow(row);
    const TMaterial* material = page.material();
    // The thumbnail is drawn only with a sheet and a material and when the cell is wider than the
    // margins on both sides.
    if (sheet && material && thumb.width() > 2 * kThumbnailMargin) {
        const std::vector<const TPart*> parts = page.partsOfRow(row);
        SheetDrawing drawing;
        // The geometry is fitted to the thumbnail's size from a zero origin, so the painter is
        // moved to the thumbnail's corner for PaintThumbnail and moved back after.
        drawing.geometry = ComputePlanGeometry(thumb.size(), kThumbnailMargin, sheet->length, sheet->width,
                                               material->run->trim, material->kerf);
        drawing.layout = material->layout;
        drawing.kerf = material->kerf;
        drawing.parts = parts;
        p->translate(thumb.topLeft());
        PaintThumbnail(*p, thumb.size(), option.palette.color(QPalette::Mid), drawing, m_list->planStyle());
        p->translate(-thumb.topLeft());
    }
    // The current row's double frame: two red rectangles inset by 1 and 3 pixels.
    if (option.state & QStyle::State_Selected) {
        p->setPen(QPen(Qt::red, 1));
        p->setBrush(Qt::NoBrush);
        p->drawRect(thumb.adjusted(1, 1, -2, -2));
        p->drawRect(thumb.adjusted(3, 3, -4, -4));
    }
    // Undoes the font, pen, brush and translation changes so the next item does not inherit them.
    p->restore();
}
