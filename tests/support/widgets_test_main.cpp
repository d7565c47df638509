// The main of the window tests: the program's application object for all tests, on Qt's
// offscreen platform unless another is asked for, so no test needs a display.

#include "ui/app.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    App application(argc, argv);
    return RUN_ALL_TESTS();
}
