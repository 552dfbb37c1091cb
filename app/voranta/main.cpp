// voranta: the desktop program.
#include "session/app_startup.h"
#include "ui/voranta_app.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ApplyProcessSettings();
    QApplication::setApplicationName(QStringLiteral("Voranta"));
    // mid(1) drops the program's own name, so RunVoranta gets only the user's arguments, and its
    // result becomes the exit code.
    return RunVoranta(app.arguments().mid(1));
}
