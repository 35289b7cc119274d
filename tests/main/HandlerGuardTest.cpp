// No error ends the program: one that leaves a handler of any kind reaches the window's
// error display, and a control number written beside an amount that does not convert
// keeps the typed order.
#include "Eventually.h"
#include "WindowHarness.h"
#include "db/DatabaseError.h"
#include "store/ErrorText.h"
#include "widgets/DBEdit.h"
#include "widgets/DBMemo.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using testsupport::click;
using testsupport::retype;
using testsupport::WindowHarness;

namespace {

// Calls `act` when the watched object receives an event of `type`.
class OnEvent : public QObject {
public:
    OnEvent(QObject* watched, QEvent::Type type, std::function<void()> act)
        : m_type(type), m_act(std::move(act)) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == m_type)
            m_act();
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_act;
};

// A server's error, so that the text shown is the one the program words for the user.
// Qt's own frames are built without exception cleanups: what they hold when an error unwinds
// through them, as it does here on purpose, is left behind by Qt, not by the program.
struct QtUnwindLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#endif
};

db::DatabaseError serverError(const char* where) {
    return {db::ErrorKind::ConnectionLost, std::string("mreža u prekidu: ") + where, 335544726};
}

} // namespace

TEST(HandlerGuard, AnErrorLeavingAHandlerOfAnyKindIsShownAndTheWindowGoesOn) {
    // From the start: Qt allocates what it then cannot release (a guarded pointer's count)
    // when the window is made.
    [[maybe_unused]] const QtUnwindLeaksIgnored qtFrames;
    WindowHarness h({.createWindow = false});
    h.folder.insertOrder("rbr, pl_opis", "1, 'Prvi'");
    ASSERT_TRUE(h.open());
    auto& w = h.w();
    const auto fail = [](const char* where) { throw serverError(where); };

    auto hooks = std::make_unique<QObject>();
    QObject::connect(w.Button4, &QPushButton::clicked, hooks.get(), [&] { fail("dugme"); });
    QObject::connect(w.Edit3, &QLineEdit::textChanged, hooks.get(), [&] { fail("izmena"); });
    const OnEvent key(w.DBEdit7, QEvent::KeyPress, [&] { fail("taster"); });
    const OnEvent drop(&w, QEvent::Drop, [&] { fail("prevlačenje"); });
    QMenu menu(&w);
    menu.addAction(QStringLiteral("Stavka"), &w, [&] { fail("meni"); });

    struct Kind {
        const char* name;
        std::function<void()> act;
    };
    const Kind kinds[] = {
        {"dugme", [&] { click(w.Button4); }},
        {"izmena", [&] { QTest::keyClicks(w.Edit3, QStringLiteral("P")); }},
        {"taster", [&] { QTest::keyClick(w.DBEdit7, Qt::Key_5); }},
        {"meni",
         [&] {
             menu.popup(w.mapToGlobal(QPoint(20, 20)));
             ASSERT_EVENTUALLY(menu.isVisible());
             EXPECT_TRUE(menu.isVisible());
             menu.setActiveAction(menu.actions().front());
             QTest::keyClick(&menu, Qt::Key_Return);
         }},
        {"prevlačenje",
         [&] {
             // A picture, which the window takes for a bill: a drop reaches the window only
             // after it accepted the drag's entering.
             QMimeData data;
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(Qt::white);
             data.setImageData(picture);
             QDragEnterEvent enter(QPoint(30, 30), Qt::CopyAction, &data, Qt::LeftButton,
                                   Qt::NoModifier);
             QApplication::sendEvent(&w, &enter);
             QDropEvent event(QPointF(30, 30), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
             QApplication::sendEvent(&w, &event);
         }},
        {"tajmer", [&] { QTimer::singleShot(0, &w, [&] { fail("tajmer"); }); }},
    };
    std::size_t shown = 0;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        kind.act();
        ++shown;
        ASSERT_EVENTUALLY_EQ(h.dialogs.errors().size(), shown);
        EXPECT_EQ(h.dialogs.errors().back(),
                  QString::fromStdString(store::userMessage(serverError(kind.name))));
    }

    // The program went on: the window is there and stores what is typed.
    hooks.reset();
    w.Edit3->setText(QStringLiteral("*"));
    EXPECT_TRUE(w.isVisible());
    retype(w.DBMemo3, QStringLiteral("Drugi"));
    w.ZQuery1.post();
    EXPECT_EQ(h.folder.scalar("select pl_opis from virman where rbr = 1"), "Drugi");
    EXPECT_EQ(h.dialogs.errors().size(), shown);
}

TEST(HandlerGuard, AControlNumberBesideAnAmountThatDoesNotConvertKeepsTheTypedOrder) {
    struct Case {
        const char* name;
        bool emptyList;
        bool byMenu; // the reference field's menu instead of the key
    };
    for (const Case c :
         {Case{"a row, F4", false, false}, Case{"an empty list, menu", true, true}}) {
        SCOPED_TRACE(c.name);
        WindowHarness h({.createWindow = false});
        if (!c.emptyList)
            h.folder.insertOrder("rbr, pl_opis", "1, 'Prvi'");
        ASSERT_TRUE(h.open());
        auto& w = h.w();
        retype(w.DBEdit4, QStringLiteral("1,000.00"));
        retype(w.DBEdit9, QStringLiteral("97"));
        retype(w.DBEdit10, QStringLiteral("001234"));
        if (c.byMenu) {
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                      w.DBEdit10->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(w.DBEdit10, &request);
            ASSERT_EVENTUALLY(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* write = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().startsWith(QStringLiteral("Upiši kontrolni broj")))
                    write = a;
            ASSERT_NE(write, nullptr);
            menu->setActiveAction(write);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(w.DBEdit10, Qt::Key_F4);
        }
        ASSERT_EVENTUALLY_EQ(w.DBEdit10->text(), QStringLiteral("82001234"));
        EXPECT_EQ(w.DBEdit10->text(), QStringLiteral("82001234"));
        EXPECT_TRUE(h.dialogs.errors().empty());

        // Storing names the amount; every typed text stays.
        click(w.Button4);
        ASSERT_EQ(h.dialogs.errors().size(), 1u);
        EXPECT_EQ(h.dialogs.errors()[0],
                  QStringLiteral("Polje „iznos“: '1,000.00' nije ispravan broj; upišite ga bez "
                                 "razdvajanja hiljada, sa '.' pre decimala (npr. 1250.50), ili sa "
                                 "decimalnim zarezom (1.250,50)."));
        EXPECT_EQ(w.DBEdit4->text(), QStringLiteral("1,000.00"));
        EXPECT_EQ(w.DBEdit9->text(), QStringLiteral("97"));
        EXPECT_EQ(w.DBEdit10->text(), QStringLiteral("82001234"));

        // The Serbian form with a decimal comma cannot mean anything else: it is taken.
        retype(w.DBEdit4, QStringLiteral("1.000,00"));
        click(w.Button4);
        EXPECT_EQ(h.dialogs.errors().size(), 1u);
        EXPECT_EQ(h.folder.scalar("select pr_pnb21 || ' ' || pr_pnb22 || ' ' || iznos from virman"),
                  "97 82001234 1000.00");
    }
}
