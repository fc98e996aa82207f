// The program's own icon: drawn from its SVG at every size, and the about box's picture.

#include <QImage>
#include <gtest/gtest.h>

#include "ledger/About.h"
#include "platform/program_icon.h"

namespace {

const QColor Cover("#2e6b4f");

bool shows(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

}  // namespace

TEST(ProgramIcon, IsDrawnSharpAtEverySizeAWindowAsksFor) {
    const QIcon icon = platform::programIcon();
    for (const int side : {16, 32, 48, 256}) {
        const QImage image = icon.pixmap(side, side).toImage();
        EXPECT_EQ(image.size(), QSize(side, side));
        EXPECT_TRUE(shows(image, Cover)) << side;
    }
}

TEST(ProgramIcon, FillsTheAboutBoxPictureArea) {
    ledger::TF_About about;
    const QImage picture = about.Image1->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(54, 49));
    EXPECT_EQ(picture, platform::programPicture(QSize(54, 49)).toImage());
    EXPECT_TRUE(shows(picture, Cover));
    EXPECT_EQ(picture.pixelColor(27, 24).alpha(), 255);  // the book stands in the middle
}
