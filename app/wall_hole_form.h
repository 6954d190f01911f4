#pragma once
// The floor opening dialog: position, size and rotation of one opening, the rotation
// also set by dragging on the dial.

#include <QDialog>
#include <QImage>
#include <QWidget>
#include <memory>

#include "foundation/string_a.h"

class CPlHoleInFloor;
class CPlQtImageControl;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;

// Dragging on it with the left button sets the rotation edit: clockwise from straight
// up, whole degrees, with Shift in steps of 45. Its needle shows the edit's rotation (a
// text that is not a number as 0) and follows every change of the text.
class CPlRotationDial : public QWidget {
public:
    CPlRotationDial(QLineEdit& edit, QWidget* parent);
    ~CPlRotationDial() override;

    // The dial as it is painted now.
    QImage Picture();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QMouseEvent* event);
    void PaintDial();
    QLineEdit& m_edit;
    std::unique_ptr<CPlQtImageControl> m_image;
};

class TFormWallHoleProp : public QDialog {
public:
    explicit TFormWallHoleProp(QWidget* parent);

    void LoadHole(const CPlHoleInFloor& hole, const CPlStringA& unitText);
    // Position, size and rotation; a text that does not parse keeps the record's value.
    void SaveHole(CPlHoleInFloor& hole) const;
    // Every text parses: OK may close the dialog.
    bool IsComplete() const;
    // The first field, in the order the dialog shows them, whose text does not read; none
    // when all do.
    QLineEdit* FirstUnreadField() const;
    void Relocalize();

    QLineEdit* EdPosX = nullptr;
    QLineEdit* EdPosY = nullptr;
    QLineEdit* EdWidth = nullptr;
    QLineEdit* EdHeight = nullptr;
    QLineEdit* EdRotation = nullptr;
    CPlRotationDial* ImgRot = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QAbstractButton* BtnCalc = nullptr;

protected:
    // The user starts at the opening's position.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_units[4] = {};
    QLabel* m_lbWidth = nullptr;
    QLabel* m_lbHeight = nullptr;
    QLabel* m_lbPos = nullptr;
    QLabel* m_lbRotation = nullptr;
};
