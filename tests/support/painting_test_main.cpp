// The entry point of test programs that paint without widgets: a QGuiApplication on the offscreen platform
// unless another is named, with Arial drawn by its metric twin as the program does.
#include <QFont>
#include <QGuiApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    QFont::insertSubstitutions(
        QStringLiteral("Arial"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
