// A name longer than the screen is wide, in an editable box: the box keeps its width and
// its popup list grows no wider than the screen.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <gtest/gtest.h>

#include "platform/text_fit.h"

namespace {

TEST(TextFit, EditableBoxKeepsItsWidthAndItsListStaysOnTheScreen) {
    QWidget window;
    window.resize(300, 100);
    auto* box = new QComboBox(&window);
    box->setEditable(true);
    box->setGeometry(10, 10, 150, 24);
    const int screenWidth = window.screen()->availableGeometry().width();
    box->addItem(QString(screenWidth, u'W'));
    platform::keepTextsWhole(window);
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(box->width(), 150);

    box->showPopup();
    QApplication::processEvents();
    const QWidget* popup = box->view()->window();
    EXPECT_GT(popup->width(), box->width());
    EXPECT_LE(popup->width(), screenWidth);
    box->hidePopup();
}

}  // namespace
