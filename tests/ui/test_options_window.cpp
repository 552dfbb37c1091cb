// The "Rules" window over the options editor: every control of the editor is a widget of its name showing
// the editor's value, a value typed and saved in the window is what voranta-cli then shows, and the keys.
#include "data_test_support.h"

#include "ui/options_window.h"

#include "core/prompter.h"
#include "session/app_startup.h"
#include "session/options_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class OptionsWindowTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        QString error;
        ASSERT_TRUE(CopyTemplateDataFolder(TemplateKind::Created, folder().path(), &error))
            << error.toStdString();
        startup = std::make_unique<AppStartup>(prompter);
        ASSERT_TRUE(startup->open({.missing = MissingDatabase::Refuse, .machiningData = true}))
            << startup->errorString().toStdString();
        editor = std::make_unique<OptionsEditor>(startup->data(), startup->machining(), &startup->jobs());
        ASSERT_TRUE(editor->prepare());
        window = std::make_unique<OptionsWindow>(*editor, folder().path() + "/Graphics");
    }
    void TearDown() override {
        window.reset();
        editor.reset();
        startup.reset();
        DataFolderTest::TearDown();
    }
    // Types into a box and leaves it, as the user does.
    void type(const char* name, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(window->controlWidget(QLatin1String(name)));
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        emit edit->editingFinished();
    }
    QString cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VORANTA_DATA_DIR", folder().path());
        p.setProcessEnvironment(env);
        p.start(VORANTA_CLI, args);
        EXPECT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    ScriptedPrompter prompter;
    std::unique_ptr<AppStartup> startup;
    std::unique_ptr<OptionsEditor> editor;
    std::unique_ptr<OptionsWindow> window;
};

TEST_F(OptionsWindowTest, EveryControlIsAWidgetOfItsNameShowingItsValue) {
    for (int i = 0; i < editor->controls().size(); ++i) {
        const EditorControl& control = editor->controls()[i];
        SCOPED_TRACE(control.name.toStdString());
        QWidget* widget = window->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget, window->controlWidget(control.name));
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            EXPECT_EQ(edit->text(), editor->text(i));
        else if (auto* check = qobject_cast<QCheckBox*>(widget))
            EXPECT_EQ(check->isChecked(), editor->storedValue(i) == "1");
        else if (auto* combo = qobject_cast<QComboBox*>(widget))
            EXPECT_EQ(combo->currentText(), editor->text(i));
        else
            EXPECT_NE(qobject_cast<QPushButton*>(widget), nullptr);
    }
    // The header lists show the current sets.
    auto* rules = window->findChild<QComboBox*>("cbRulesSet");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->currentText(), startup->machining().ruleSetName());
}

TEST_F(OptionsWindowTest, ASavedChangeIsWhatTheCommandLineShows) {
    window->showPage(EditorPage::CncRules, "General");
    type("EditShelfDepth", "12,5");
    type("EditBlindOverrunFront", "5");
    type("EditUpperShelfList", "37, -42, c1");
    auto* active = qobject_cast<QCheckBox*>(window->controlWidget("cbHangerDepth"));
    ASSERT_NE(active, nullptr);
    const bool wasActive = active->isChecked();
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(5, active->height() / 2));
    EXPECT_NE(window->controlWidget("EditHangerDepth")->isEnabled(), wasActive);
    window->findChild<QPushButton*>("SaveCNCRulesBtn")->click();
    const QString shown = cli({"rules", "show", "default"});
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  0  EditShelfDepth +12\.5\n)")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  1  EditBlindOverrunFront .*-5\n)")));
    EXPECT_TRUE(shown.contains(QRegularExpression(R"(\n  5  EditUpperShelfList .*37,-42,c1\n)")));
    EXPECT_TRUE(shown.contains(
        QRegularExpression(QStringLiteral(R"(\n  9  cbHangerDepth .*%1\n)").arg(wasActive ? "0" : "1"))));
    // A length that does not evaluate is refused with the reason and the box shows the value again.
    prompter.asked.clear();
    type("EditShelfDepth", "12 mm of oak");
    EXPECT_EQ(prompter.textsOf(ScriptedPrompter::Kind::Inform).size(), 1);
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->controlWidget("EditShelfDepth"))->text(), "12.5");
}

TEST_F(OptionsWindowTest, EscClosesTheWindowExceptInACheckBoxOfTheMainOptions) {
    window->show();
    window->showPage(EditorPage::MainOptions);
    QWidget* box = window->controlWidget("cbAutoAdd");
    box->setFocus();
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QWidget* kerf = window->controlWidget("EditKerf");
    kerf->setFocus();
    QTest::keyClick(kerf, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

TEST_F(OptionsWindowTest, EnterMovesToTheNextControlAndF2CopiesTheSettingName) {
    window->show();
    window->showPage(EditorPage::MainOptions);
    QWidget* kerf = window->controlWidget("EditKerf");
    kerf->setFocus();
    QApplication::processEvents();
    QTest::keyClick(kerf, Qt::Key_F2);
    EXPECT_EQ(QApplication::clipboard()->text(), "Kerf");
    QTest::keyClick(kerf, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(QApplication::focusWidget(), kerf);
}

} // namespace
