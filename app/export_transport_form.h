#pragma once
// "Collect for Output": the folder that receives a copy of the project with every local
// file it refers to. OK does the whole work.

#include <QDialog>
#include <functional>

#include "foundation/string_w.h"

class CPlAppCore;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormExportTransport : public QDialog {
public:
    explicit TFormExportTransport(CPlAppCore& core, QWidget* parent = nullptr);

    // False while the dialog stays open.
    bool BtnOKClick();
    void BtnBrowseClick();
    void Localize();

    // Set by the main window: the folder picker (title, start folder), empty when cancelled.
    std::function<CPlStringW(const CPlStringW& title, const CPlStringW& start)> chooseFolder;

    QLabel* LbMessage;
    QLabel* LbOutputFolder;
    QLineEdit* EdOutputFolder;
    QPushButton* BtnBrowse;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

private:
    CPlAppCore& m_core;
};
