#pragma once
// The edits of one wall that the wall dialogs share: its ends, typed as two points or as
// a length and a rotation from the start (each form follows the other, except while the
// program fills the edits itself: muted), its alignment, thickness and heights.

#include "editors/wall_dialog_values.h"

struct CPlDPoint;
class CPlLocalize;
class CPlProjectUnits;
class CPlWall;
class QAbstractButton;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

class CPlWallEdits {
public:
    struct SEdits {
        QLineEdit* fromX;
        QLineEdit* fromY;
        QLineEdit* toX;
        QLineEdit* toY;
        QLineEdit* length;
        QLineEdit* rotation;
        QLineEdit* thickness;
        QLineEdit* fromHeight;
        QLineEdit* toHeight;
        QRadioButton* const* alignment;  // three: kinds 0, 1 and any other
    };
    // units: the project whose precision rounds an end given by length and rotation.
    CPlWallEdits(const SEdits& edits, const CPlProjectUnits& units) : m_edits(edits), m_units(units) { }

    // The wall's ends, alignment, thickness and heights, muted (length and rotation
    // are not computed here).
    void Show(const CPlWall& wall);
    // The texts as the wall record is made from them; the styles stay 0.
    SPlWallDialogTexts Texts() const;

    // The points changed: length and rotation follow when both points are given.
    void PointsChanged();
    // Length or rotation typed: the end follows from the start. A length that is not a
    // length keeps the end; a rotation that is not a number counts as 0.
    void PolarChanged();
    // False when a coordinate is not a length.
    [[nodiscard]] bool ReadFrom(CPlDPoint& point) const;
    [[nodiscard]] bool ReadTo(CPlDPoint& point) const;

    bool muted = false;

private:
    SEdits m_edits;
    const CPlProjectUnits& m_units;
};

// The error box of edits that make no wall, owned by the dialog.
void ShowMissingWallValues(QWidget* owner);
// "Height (From):" or "Height (To):" in the language: the wall dialogs' height (item 13,
// its final colon dropped) with the end's name (item 3 or 4) of the section.
CPlStringW WallHeightLabel(const CPlLocalize& texts, int section, int endItem);
// The closing buttons of a wall dialog ("Messages" 1, 2 and 4; a dialog without Help
// passes none) and the hint of its calculator button ("Messages" 60 and its key C).
void LocalizeWallDialogButtons(const CPlLocalize& texts, QPushButton* ok, QPushButton* cancel, QPushButton* help,
                               QAbstractButton* calc);
// The row of closing buttons of a dialog without a help topic: the calculator button on
// the left, "OK" (the default) and "Cancel" on the right.
QHBoxLayout* MakeOkCancelRow(QWidget* dialog, QAbstractButton* calc, QPushButton*& ok, QPushButton*& cancel);

// The group "Selected Wall" that the wall dialogs share: the edits under "x:" and "y:"
// for From and To, Length, Rotation with the degree sign and the dial, the alignment's
// radio buttons (made here, the first checked), Thickness and the two heights, the start
// height with the button that gives the end the same height. A form adds its own rows
// from nextRow on.
struct SPlWallEditsGroup {
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    int nextRow = 0;
    QLabel* from = nullptr;
    QLabel* to = nullptr;
    QLabel* length = nullptr;
    QLabel* rotation = nullptr;
    QLabel* align = nullptr;
    QLabel* thickness = nullptr;
    QLabel* fromHeight = nullptr;
    QLabel* toHeight = nullptr;
    QLabel* units[4] = {};  // of the length, the thickness and the two heights
    QToolButton* sameHeight = nullptr;
};
SPlWallEditsGroup MakeWallEditsGroup(const CPlWallEdits::SEdits& edits, QWidget* dial, QRadioButton* (&alignment)[3]);
// The group's texts in the language: the labels from the numerical editor's section
// (item 8 the group) and the rotation from the object dialog's.
void LocalizeWallEditsGroup(const CPlLocalize& texts, const SPlWallEditsGroup& group);
