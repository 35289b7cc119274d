// Qt's own texts in the real program: the grid's delete question and a text field's
// context menu speak Serbian once the program's translation is installed, as main() does.
#include "app/QtTranslation.h"

#include "ModalAnswers.h"
#include "TempDatabase.h"
#include "app/Program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using testsupport::ModalAnswers;

TEST(QtTranslation, TheDeleteQuestionAndATextFieldsMenuAreSerbian) {
    auto& application = *qobject_cast<QApplication*>(QCoreApplication::instance());
    app::installQtTranslation(application);
    testsupport::TempWorkingFolder folder;
    folder.insertOrder("sifkom, rbr, pl_opis", "'1', 1, 'Petar'");
    testsupport::CurrentDirectory cwd(folder.path());

    QStringList buttons, entries;
    ModalAnswers answers;
    QWidget* shown = nullptr;
    // A context menu of the payer's account field, once the question is answered.
    const auto openMenu = [&shown] {
        auto* edit = shown->findChild<QLineEdit*>(QStringLiteral("DBEdit2"));
        ASSERT_TRUE(edit);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
    };
    answers.whenIdle = [&](QWidget* window) {
        ASSERT_TRUE(window);
        shown = window;
        answers.then(ModalAnswers::Action([&](QMessageBox& box) {
            for (QAbstractButton* b : box.buttons())
                buttons << b->text();
            box.button(QMessageBox::No)->click(); // keeps the order
            QTimer::singleShot(0, shown, openMenu);
        }));
        answers.then(ModalAnswers::WidgetAction([&](QWidget& menu) {
            for (QAction* a : menu.actions())
                if (!a->isSeparator())
                    entries << a->text().section(QLatin1Char('\t'), 0, 0);
            menu.close();
            QTimer::singleShot(0, [] { QApplication::closeAllWindows(); });
        }));
        auto* grid = window->findChild<QWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        QTimer::singleShot(0, grid, [grid] {
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        });
    };
    // Only there so that a fault fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::closeAllWindows(); });
    guard.start(60000);
    EXPECT_EQ(app::runProgram(application), 0);

    buttons.sort();
    EXPECT_EQ(buttons.join(QLatin1Char('|')).toStdString(), "&Da|&Ne");
    for (const char* entry :
         {"&Opozovi", "&Ponovi", "Ise&ci", "&Kopiraj", "Na&lepi", "Obriši", "Izaberi sve"})
        EXPECT_TRUE(entries.contains(QString::fromUtf8(entry)))
            << entry << " not in: " << entries.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(folder.scalar("select count(*) from virman"), "1");
    EXPECT_EQ(answers.unplanned, 0);
}
