#pragma once
// The "Complex Object" dialog: the line colour, fill, caption colour and line style of a
// new complex object, where its members differ, chosen from the members' own values.

#include <QDialog>

#include <functional>

#include "project/group_colors.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class CPlPart;

class TFormGroupColor : public QDialog {
public:
    explicit TFormGroupColor(QWidget* parent = nullptr);

    // A copy of the merger; its open choices start on their first entry.
    void LoadMerger(const CPlGroupColorMerger& merger);
    // The boxes' choices into the dialog's merger, applied to the object.
    void StoreChoices(CPlPart& object);
    void ShowChoices();
    void Relocalize();
    const CPlGroupColorMerger& Merger() const { return m_merger; }

    QComboBox* CbLineColor;
    QComboBox* CbLineStyle;
    QComboBox* CbFillColor;
    QComboBox* CbTextColor;
    // Asks the program's help for the dialog's topic; the Help button's click.
    std::function<void(int context)> showHelp;

protected:
    void showEvent(QShowEvent* event) override;

private:
    CPlGroupColorMerger m_merger;
    QGroupBox* m_colors;
    QLabel* m_line;
    QLabel* m_style;
    QLabel* m_fill;
    QLabel* m_caption;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
