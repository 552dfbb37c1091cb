// The entry point of test programs that build widgets: a QApplication on the offscreen platform unless
// another is named, so they run, and list their tests, without a display.
#include "session/app_startup.h"
#include "ui/voranta_app.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ApplyProcessSettings();
    ApplyAppearance();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
