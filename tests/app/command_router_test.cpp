/*
 * Registers small recording targets with a CommandRouter and checks who receives a command, how
 * the actions follow the targets' answers, and which texts an action carries. Commands enter
 * through Execute or by triggering a QAction, and the targets write into one shared log, which
 * therefore shows the order across them. Enabled and checked states are compared after
 * UpdateActions has asked the targets again.
 */
#include "app/command_router.h"

#include <gtest/gtest.h>

#include "app/core/command_ids.h"
#include "app/core/command_strings.h"
#include "tests/support/qt_application.h"

namespace {

class Target final : public CommandTarget {
public:
    Target(std::string name, std::vector<int> ids, std::vector<std::string>& log)
        : name_(std::move(name)), ids_(std::move(ids)), log_(log) {}
    bool HasCommand(int id) const override {
        return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
    }
    void OnCommand(int id) override { log_.push_back(name_ + " " + std::to_string(id)); }
    void OnUpdateCommand(int id, CommandState& state) override {
        if (id == disabledId) state.enabled = false;
        if (id == checkedId) state.checked = true;
    }
    // Zero stands for no command. A test sets these after registration to change the target's
    // answer for the next UpdateActions.
    int disabledId = 0;
    int checkedId = 0;

private:
    std::string name_;
    std::vector<int> ids_;
    std::vector<std::string>& log_;
};

TEST(CommandRouterTest, ACommandGoesToTheFirstTargetOnTheRouteAndIsOffWithoutOne) {
    testing_support::EnsureApplication();
    std::vector<std::string> log;
    Target app("app", {kCmdAppAbout, kCmdSearch}, log);
    Target frame("frame", {kCmdSearch, kCmdHelp}, log);
    Target view("view", {kCmdSearch}, log);
    CommandRouter router;
    // The targets are added in the reverse of the order in which they are asked, so the result
    // shows that the route decides and not the order of adding.
    router.AddTarget(&app, CommandRouter::Route::Application);
    router.AddTarget(&frame, CommandRouter::Route::Frame);
    router.AddTarget(&view, CommandRouter::Route::View);

    EXPECT_TRUE(router.Execute(kCmdSearch));
    router.Action(kCmdHelp)->trigger();
    EXPECT_TRUE(router.Execute(kCmdAppAbout));
    EXPECT_FALSE(router.Execute(kCmdScan));
    // All three targets have the search command, but only the view, asked first, logs it. The
    // scan, which none of them has, leaves no line.
    EXPECT_EQ(log, (std::vector<std::string>{"view 32838", "frame 32842", "app 57664"}));

    QAction* scan = router.Action(kCmdScan);
    QAction* about = router.Action(kCmdAppAbout);
    // The action is off from its creation, before any UpdateActions.
    EXPECT_FALSE(scan->isEnabled());
    EXPECT_FALSE(about->isCheckable());
    frame.disabledId = kCmdHelp;
    app.checkedId = kCmdAppAbout;
    router.UpdateActions();
    EXPECT_FALSE(router.Action(kCmdHelp)->isEnabled());
    // A QAction can be checked only when it is checkable, so the update must also have made it so;
    // it was not checkable above.
    EXPECT_TRUE(about->isChecked());
    EXPECT_TRUE(router.Action(kCmdSearch)->isEnabled());

    router.RemoveTarget(&view);
    EXPECT_TRUE(router.Execute(kCmdSearch));
    EXPECT_EQ(log.back(), "frame 32838");
    router.RemoveTarget(&frame);
    router.RemoveTarget(&app);
    router.UpdateActions();
    EXPECT_FALSE(router.Action(kCmdSearch)->isEnabled());
}

TEST(CommandRouterTest, ActionsCarryTheirMenuTextStatusTextAndTooltip) {
    testing_support::EnsureApplication();
    CommandRouter router;
    QAction* search = router.Action(kCmdSearch);
    // Asking twice for one id must give the same action, as menus and toolbars share its state.
    EXPECT_EQ(search, router.Action(kCmdSearch));
    EXPECT_EQ(search->text(), QString("検索(&F)..."));
    EXPECT_EQ(search->statusTip(), QString("文書を検索します。"));
    EXPECT_EQ(search->toolTip(), QString("検索"));
    EXPECT_EQ(search->data().toInt(), kCmdSearch);
    EXPECT_EQ(ToolTipOfPrompt("only a status text"), "");
    // The prompt is split at its first line break only; later breaks stay in the tooltip.
    EXPECT_EQ(ToolTipOfPrompt("status\ntip\nmore"), "tip\nmore");
}

}  // namespace
