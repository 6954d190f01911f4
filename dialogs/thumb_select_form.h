#pragma once
// The thumbnail picker: a small modal tool window with a grid of cells that returns the
// cell the user clicks (1-based, -1 for none). It shows either a thumbnail strip picture
// cut into 56 × 56 cells, shrunk to fit the screen, or drawn previews of an object's
// appearance variants or door-handle types.

#include <QDialog>
#include <QImage>
#include <QSize>

#include <functional>

#include "foundation/string_w.h"

class CPlAppCore;
class CPlPart;
class QLabel;

// The cells of the picker's grid and the image that holds them.
struct SPlThumbGrid {
    int CellWidth = 0;
    int CellHeight = 0;
    int Columns = 0;
    int CellCount = 0;
    int ImageWidth = 0;
    int ImageHeight = 0;
};

// A strip of the picture's size in the available space: 56-pixel cells when it fits,
// else cells shrunk by the smaller ratio. A picture narrower or lower than a cell has
// no cells.
SPlThumbGrid StripGrid(int pictureWidth, int pictureHeight, QSize available);
// count variants in 100-pixel cells: a square-ish grid, fewer columns when it is wider
// than the available width.
SPlThumbGrid VariantGrid(int count, int availableWidth);

class TFormThumbSelect : public QDialog {
public:
    // The core gives the strips loaded at start; null: strips are read from their files.
    explicit TFormThumbSelect(CPlAppCore* core, QWidget* parent = nullptr);

    // Prepares the strip view; false when the strip can be had neither from the core
    // nor from its file (the window must then not be shown).
    [[nodiscard]] bool LoadStrip(const CPlStringW& file, int initial);
    // Prepares the variant grid: kind 0 sub-types, 1 door-handle types; current 0-based.
    // The part is left exactly as it was.
    void ShowPartVariants(CPlPart& part, int current, int kind);

    // The chosen cell, 1-based; below 1 for none.
    int Selection() const { return m_selection; }
    const SPlThumbGrid& Grid() const { return m_grid; }
    const QImage& Picture() const { return m_image; }
    // The hover cell, (-1, -1) for none.
    int HoverColumn() const { return m_hoverColumn; }
    int HoverRow() const { return m_hoverRow; }

    // The space the window may take; the screen's work area less the frame unless set.
    std::function<QSize()> availableSpace;

    // ---- Handlers (image pixels)
    void ThumbImageMouseMove(int x, int y);
    void ThumbImageMouseUp();

    QLabel* ThumbImage;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize Available() const;
    void ShowImage();

    CPlAppCore* m_core;
    SPlThumbGrid m_grid;
    QImage m_image;
    int m_hoverColumn = -1;
    int m_hoverRow = -1;
    int m_selection = -1;
};
