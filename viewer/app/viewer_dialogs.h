// The viewer's small windows: the help picture, the OpenGL information and the name
// dialog for a new viewpoint; and where its save dialogs open.
#pragma once

#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The folder in which the screenshot and the movie dialogs open before anything was saved:
// the user's documents folder, the home folder where there is none.
QString FirstSaveFolder();

class TFormHelp : public QDialog {
public:
    explicit TFormHelp(QWidget* parent, const std::string& caption = "Help");
    QLabel* Image1 = nullptr;
    QPushButton* BtnCancel = nullptr;  // hidden: Escape closes the window

protected:
    // The client area takes the size of the picture.
    void showEvent(QShowEvent* event) override;
};

class TOpenGLInformation : public QDialog {
public:
    TOpenGLInformation();
    QPlainTextEdit* MemoInfo = nullptr;
    // Centred on the window, moved as little as it takes to stand whole
    // on that window's screen (a main window at the screen's edge).
    void CentreOn(const QWidget& window);
};

class TFormSetName : public QDialog {
public:
    struct Texts {
        std::string Caption = "Add Viewpoint", Name = "Name:", OK = "OK", Cancel = "Cancel";
    };
    TFormSetName(QWidget* parent, const Texts& texts);
    QLabel* LbName = nullptr;
    QLineEdit* EdName = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
};

// The help picture: the keys and buttons of the viewer.
QImage HelpPicture();
