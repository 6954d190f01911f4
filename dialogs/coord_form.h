#pragma once
// The "Local Coordinates" dialog: the named origins of the current floor and the
// project's switch for showing coordinates relative to the chosen one. Everything is
// edited on a copy that reaches the floor only on OK, as one undo step. An origin's
// position is typed or picked in the plan, where a picked point snaps onto a near wall
// and onto the wall's ends.

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

#include "document/local_coords.h"
#include "foundation/d_point.h"

class CPlAppCore;
class QAbstractButton;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;

class TFormCoord : public QDialog {
public:
    explicit TFormCoord(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormCoord() override;

    void Localize();

    // What the dialog needs of the plan while picking. planPixelAt: the pointer (screen
    // pixels) as pixels from the plan origin at the core's zoom; false when the pointer
    // is not over the plan view.
    std::function<bool(const QPoint& global, CPlDPoint& pixels)> planPixelAt;
    // Asks for an origin's name (caption, text in and out); true on OK. A plain text
    // prompt when empty.
    std::function<bool(const QString& caption, QString& text)> askName;
    // Opens the help page at a help context.
    std::function<void(int context)> showHelp;

    // ---- Handlers
    void FormShow();
    void BtnOKClick();
    void BtnClickObrClick();
    void BtnClickObrKeyPress(int key);
    void BtnUndoClick();
    void BtnItemAddClick();
    void BtnItemRemoveClick();
    void BtnItemRenameClick();
    void LsCoordsClick(int row);
    // A press anywhere while picking; global: screen pixels.
    void FormMouseDown(const QPoint& global);
    // Follows the pointer while picking (screen pixels); false when it is over the dialog.
    bool TrackPickPoint(const QPoint& global);
    // True when picking was active.
    bool EndPicking();
    bool IsPicking() const { return m_picking; }

    // The copy being edited and the origin the edits show (-1 none).
    const CPlLocalCoordsSet& WorkingCopy() const { return m_copy; }
    int CurrentIndex() const { return m_current; }
    // Where the snap marker was drawn by the last pointer move (paint-box pixels); none
    // when the point did not snap onto a wall.
    std::optional<QPoint> PickMarker() const { return m_marker; }

    QGroupBox* BoxCoords;
    QListWidget* LsCoords;
    QToolBar* ToolBar1;
    QAction* BtnItemAdd;
    QAction* BtnItemRemove;
    QAction* BtnItemRename;
    QGroupBox* BoxStart;
    QLabel* Label3;
    QLabel* Label4;
    QLineEdit* EdPosX;
    QLineEdit* EdPosY;
    QPushButton* BtnClickObr;
    QToolBar* ToolBar2;
    QAction* BtnUndo;
    QCheckBox* ChkUseLocalCoord;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;
    QPushButton* BtnHelp;
    QAbstractButton* BtnCalc = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FillOriginList();
    void EnsureOneOrigin();
    void SelectOrigin(int index);
    void StoreEditsToOrigin(int index);
    void UpdateOriginRow(int index, bool fromEdits);
    bool AskName(const QString& caption, QString& text);

    CPlAppCore& m_core;
    CPlLocalCoordsSet m_copy;
    int m_current = -1;
    bool m_picking = false;
    QString m_savedX;
    QString m_savedY;
    std::optional<QPoint> m_marker;
    int m_section = -1;
};
