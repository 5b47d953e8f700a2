// Where the message form and the about box open on the screen.
#include "displayfixture.h"

#include <QScreen>

#include "journal/qd1u10.h"
#include "journal/qd1u11.h"

namespace {

class PlacementOnScreenTest : public DisplayTest
{
protected:
    // The main window small and in a corner, far from the screen's centre.
    void startInACorner()
    {
        writeIni("");
        startActive();
        MainForm->setGeometry(20, 20, 300, 200);
        ProcessEvents();
        centre = MainForm->screen()->geometry().center();
    }

    // Where the window stands once shown (a modal show places it the same way).
    static QPoint centreWhileShown(QDialog *window)
    {
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        ProcessEvents();
        const QPoint shownAt = window->frameGeometry().center();
        window->hide();
        ProcessEvents();
        return shownAt;
    }

    QPoint centre;
};

TEST_F(PlacementOnScreenTest, theMessageFormAndTheAboutBoxOpenCentredOnTheScreen)
{
    startInACorner();
    ErrorForm1->ErrorIndex = 3;
    EXPECT_LE((centreWhileShown(ErrorForm1) - centre).manhattanLength(), 2);
    EXPECT_LE((centreWhileShown(InfoForm1) - centre).manhattanLength(), 2);
}

} // namespace
