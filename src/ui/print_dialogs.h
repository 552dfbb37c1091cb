#pragma once
// The printing dialogs of the main window: the print layout dialog (which material lines' cut plans), the
// summary choices, the assembly list's sections and the cabinet labels' picture; and the print preview
// that shows a document, from which the user prints it or saves it as a PDF file.

#include <QDialog>
#include <QPrintPreviewDialog>

#include <memory>
#include <vector>

class MaterialsList;
class PrintCommands;
class QCheckBox;
class QListWidget;
class QRadioButton;
struct PrintDocument;

// The print preview of a document ("PreviewFrm"), with its own printer set to the document's paper. Given
// the printing commands, its tool bar also saves the document as a file of each kind it can be written as
// ("ExportPdf", "ExportHtml", "ExportCsv", "ExportRtf"): in the job's folder under the document's name, or
// where the user picks when the ReportUI setting is on.
class ReportPreview : public QPrintPreviewDialog {
    Q_OBJECT
public:
    ReportPreview(const PrintDocument& document, QWidget* parent = nullptr,
                  PrintCommands* commands = nullptr);
    ~ReportPreview() override;

private:
    std::unique_ptr<PrintDocument> m_document;
};

// Opens the document in the print preview and returns when it is closed.
void ShowPrintPreview(QWidget* parent, const PrintDocument& document, PrintCommands* commands = nullptr);

// A check list of the job's material lines; a line can be ticked, and starts ticked, only when it holds a
// result. "Print" closes with the ticked lines, "Cancel" with none.
class PrintLayoutDialog : public QDialog {
    Q_OBJECT
public:
    PrintLayoutDialog(const MaterialsList& lines, int lengthUnit, QWidget* parent = nullptr);
    std::vector<int> tickedLines() const;

private:
    QListWidget* m_list = nullptr;
};

// Material, edging and hardware summary check boxes.
class SummaryDialog : public QDialog {
    Q_OBJECT
public:
    explicit SummaryDialog(QWidget* parent = nullptr);
    bool material() const;
    bool edging() const;
    bool hardware() const;

private:
    QCheckBox* m_material = nullptr;
    QCheckBox* m_edging = nullptr;
    QCheckBox* m_hardware = nullptr;
};

// "Assembly Report": four sections as bits 1, 2, 4 and 8.
class AssemblyDialog : public QDialog {
    Q_OBJECT
public:
    explicit AssemblyDialog(QWidget* parent = nullptr);
    int sections() const;

private:
    std::vector<QCheckBox*> m_boxes;
};

// "LabelsFrm": the cabinet picture with or without doors.
class CabinetLabelsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CabinetLabelsDialog(QWidget* parent = nullptr);
    bool withoutDoors() const;

private:
    QRadioButton* m_withoutDoors = nullptr;
};
