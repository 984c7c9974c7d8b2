/*
 * Checks the message boxes of the Qt prompter by pressing their buttons from a timer. The
 * prompter's calls block while the box is open, so each test sets the timer first, then calls the
 * prompter, and compares the noted contents once the call has returned.
 */
#include "platform/qt_prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "tests/support/qt_application.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;

// Holds copies taken while the box is open, since the checks run after it has closed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Presses `button` on the message box as soon as it is shown, noting what it shows.
void PressWhenShown(QMessageBox::StandardButton button, SeenBox& seen) {
    // The zero timer cannot fire until an event loop runs, which is the one the modal box starts.
    // `seen` is held by reference, so it must outlive the prompter call.
    QTimer::singleShot(0, [button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->button(button)->click();
    });
}

TEST(QtPrompterTest, AskShowsTheMessageAndReturnsThePressedButton) {
    testing_support::EnsureApplication();
    QMainWindow window;
    platform::QtPrompter prompter(&window);
    SeenBox seen;
    PressWhenShown(QMessageBox::No, seen);
    // The default answer is Yes but No is pressed, so a prompter that merely returned its default
    // would fail.
    const PromptAnswer answer =
        prompter.ask({.text = "置き換えますか？", .icon = platform::PromptIcon::Question},
                     PromptButtons::YesNo, PromptAnswer::Yes);
    EXPECT_EQ(answer, PromptAnswer::No);
    EXPECT_EQ(seen.text, QString("置き換えますか？"));
    // The message has no caption, so the prompter's own one appears.
    EXPECT_EQ(seen.caption, QString("モルテナベルノ"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(QtPrompterTest, NotifyShowsOneOkButtonAndItsOwnCaption) {
    testing_support::EnsureApplication();
    platform::QtPrompter prompter;
    SeenBox seen;
    PressWhenShown(QMessageBox::Ok, seen);
    prompter.notify({.text = "空き容量が不足しています。", .caption = "Error"});
    EXPECT_EQ(seen.caption, QString("Error"));
    // No icon was given either, and a message without one is shown as a warning.
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

}  // namespace
