#pragma once
// What importing a parts file into a job did, for the window, the command line and the tests.

#include "data/cabinet_lists.h"

#include <QString>
#include <QStringList>

struct PartsImportResult {
    enum Status {
        Imported,        // every part line was stored
        MaterialStopped, // a material could not be added: the lines before it were stored, error says where
        NeedsDialog,     // the Importing dialog must choose the configuration first; nothing was done
        Failed,          // nothing was stored; error says why, naming the file and line where there is one
    };
    Status status = Failed;
    QString configName;
    QString jobName;
    int projectId = 0;
    int rows = 0;                 // part rows stored
    int skippedLines = 0;         // lines with text but fewer than two fields
    QStringList newMaterialLines; // materials list lines the import added, "thickness - name"
    CabinetListsResult cabinetLists;
    QStringList warnings;
    QString error;
};
