#pragma once
// The floor opening dialog: position, size and rotation of one opening, the rotation
// also set by dragging on the dial.

#include <QDialog>
#include <QWidget>

#include "foundation/string_a.h"

class CPlHoleInFloor;
class QLabel;
class QLineEdit;

// Dragging on it with the left button sets the rotation edit: clockwise from straight
// up, whole degrees, with Shift in steps of 45.
class CPlRotationDial : public QWidget {
public:
    CPlRotationDial(QLineEdit& edit, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Follow(QMouseEvent* event);
    QLineEdit& m_edit;
};

class TFormWallHoleProp : public QDialog {
public:
    explicit TFormWallHoleProp(QWidget* parent);

    void LoadHole(const CPlHoleInFloor& hole, const CPlStringA& unitText);
    // Position, size and rotation; a text that does not parse keeps the record's value.
    bool SaveHole(CPlHoleInFloor& hole) const;
    // Every text parses: OK may close the dialog.
    bool IsComplete() const;
    void Relocalize();

    QLineEdit* EdPosX = nullptr;
    QLineEdit* EdPosY = nullptr;
    QLineEdit* EdWidth = nullptr;
    QLineEdit* EdHeight = nullptr;
    QLineEdit* EdRotation = nullptr;
    CPlRotationDial* ImgRot = nullptr;

private:
    QLabel* m_units[4] = {};
    QLabel* m_lbWidth = nullptr;
    QLabel* m_lbHeight = nullptr;
    QLabel* m_lbPos = nullptr;
    QLabel* m_lbRotation = nullptr;
};
