#pragma once
// "Shopping Cart": the catalogue textures the project uses, one row per catalogue item,
// with a thumbnail, the item's name and catalogue page, the summed area of the surfaces
// (or the number of uses) and a link symbol that opens the item's web page.

#include <QDialog>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/string_w.h"

class CPlAppCore;
class CPlAppearance;
class CPlFloorRegion;
class CPlRoomWalls;
class CPlTextureLibItem;
class CPlTextureLibPage;
class CPlTextureLibrary;
class QPainter;
class QPushButton;
class QTreeWidget;

// What one row counts.
struct SPlCartEntry {
    CPlTextureLibItem* item = nullptr;  // owned by the texture library
    bool hasArea = false;  // the use that made the row came with an area
    int count = 0;
    double area = 0;  // in the statistics unit squared
};

// The area of each wall side of the region's edges, in the project unit squared: the
// edge's length times the mean of the wall's heights at its two ends; 0 for an edge
// without a wall.
std::vector<double> WallSideAreas(const CPlRoomWalls& walls, const CPlFloorRegion& region);

class TFormShoppingCart : public QDialog {
public:
    explicit TFormShoppingCart(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormShoppingCart() override;

    // Rebuilds the rows from the core's project; before every showing.
    void Fill();
    // One use of the appearance: quantity an area in the statistics unit squared, or
    // negative when only the uses count.
    void AddAppearance(const CPlAppearance& appearance, double quantity);
    // x (list coordinates) lies strictly inside the link column.
    bool IsInLinkColumn(int x) const;
    void Localize();
    int ShowModal() { return exec(); }

    // ---- Handlers
    void ListCartDrawItem(QPainter& painter, int row, const QRect& rect);
    // Page text, then name, case ignored: true when a comes first.
    static bool ListCartCompare(const CPlStringW& pageA, const CPlStringW& nameA, const CPlStringW& pageB,
                                const CPlStringW& nameB);
    void ListCartMouseMove(int x, int y);
    void ListCartMouseDown(int x, int y);

    // ---- The rows as listed
    int RowCount() const;
    const SPlCartEntry& Entry(int row) const;
    CPlStringW RowCaption(int row) const;
    CPlStringW RowPageText(int row) const;
    bool RowHasLink(int row) const;
    // The quantity as drawn: "12 m²" or "2×".
    CPlStringW QuantityText(int row) const;
    int StatisticsUnit() const { return m_unit; }

    // The 10 x 10 icons of the main window's layer image list (14: the link).
    std::function<QImage(int index)> layerIcon;

    QTreeWidget* ListCart = nullptr;
    QPushButton* BtnClose = nullptr;

private:
    struct SRow {
        CPlStringW caption;
        CPlStringW pageText;
        CPlStringW link;  // "url" when the item has a web link
        std::unique_ptr<SPlCartEntry> entry;
    };
    // One use of a texture file, as AddAppearance.
    void AddUse(const CPlStringW& texture, double quantity);
    void RefreshList();
    int RowAt(int y) const;

    CPlAppCore& m_core;
    std::vector<SRow> m_rows;
    // The row of each item; the catalogue items by texture file (first one wins), only
    // while a Fill runs (outside it the library is asked, which may have been rebuilt).
    std::unordered_map<const CPlTextureLibItem*, size_t> m_rowOfItem;
    struct SCatalogueItem {
        CPlTextureLibItem* item;
        CPlTextureLibPage* page;
    };
    std::unordered_map<std::u16string, SCatalogueItem> m_catalogue;
    bool m_catalogueIndexed = false;
    int m_unit = 6;
};
