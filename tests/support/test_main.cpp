// The main of every test program: windows need a QApplication with the program's German
// Qt translation, and tests run offscreen.

#include <QApplication>
#include <gtest/gtest.h>

#include "platform/qt_translation.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installGermanQtTranslation(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
