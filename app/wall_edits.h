#pragma once
// The edits of one wall that the wall dialogs share: its ends, typed as two points or as
// a length and a rotation from the start (each form follows the other, except while the
// program fills the edits itself: muted), its alignment, thickness and heights.

#include "editors/wall_dialog_values.h"

struct CPlDPoint;
class CPlLocalize;
class CPlProjectUnits;
class CPlWall;
class QLineEdit;
class QRadioButton;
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
