#include "app/main_frame.h"

#include <gtest/gtest.h>

#include <QTest>

#include "tests/support/qt_application.h"

namespace {

TEST(MainFrameTest, ShowsTheApplicationTitle) {
    testing_support::EnsureApplication();
    CMainFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    EXPECT_EQ(frame.windowTitle(), QString("モルテナベルノ"));
    EXPECT_TRUE(frame.isVisible());
    EXPECT_GT(frame.width(), 0);
}

}  // namespace
