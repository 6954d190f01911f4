#pragma once
// Two views of the program picture ("SplashScreen.png" in the program folder, 570 x 224):
// the start-up splash, a bare top-most window that the program entry shows before the
// main window exists and that start-up removes once the program is up, and the About
// box, which the main window fills and shows.

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "foundation/string_w.h"

class QLabel;
class QPushButton;

// The program picture's path.
CPlStringW SplashPicturePath();

// The splash's place: centred on the work area's size, measured from the screen origin
// (halves rounded toward zero; a work area smaller than the picture gives a negative
// offset).
QPoint SplashPosition(const QRect& workArea, const QSize& picture);
// Shows the splash over the parent; nothing when the picture cannot be read.
void ShowStartupSplash(QWidget* parent);
// Removes the splash; false when there was none. Calling it again is harmless.
bool CloseStartupSplash();
// The splash window while it is shown, else null.
QWidget* StartupSplashWindow();

// The maker's addresses behind the About box's two links.
extern const char16_t* const kPlWebAddress;
extern const char16_t* const kPlEmailAddress;

class TFormSplash : public QDialog {
public:
    explicit TFormSplash(QWidget* parent = nullptr);

    // 1 (OK, Enter and Esc all close).
    int ShowModal();
    // Widens the box to its second column, takes the language's caption, centres the picture.
    void FormShow();
    void LbWebLinkClick();
    void LbEmailLinkClick();

    QLabel* Image1 = nullptr;
    QLabel* LbAbout = nullptr;
    QLabel* LbDetails = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* LbWebLink = nullptr;
    QLabel* LbEmailLink = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
