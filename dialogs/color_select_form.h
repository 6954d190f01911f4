#pragma once
// The colour and material chooser: hue ring with a saturation/lightness diamond, three
// value sliders (HSB or RGB), HTML edit, transparency, fill or line style, the standard
// palette, the colours of the project, the favourites and the texture box, and at its
// right edge the tile designer that makes a tiled surface out of one or two tiles. The
// core runs it through the platform services: filled from a colour-dialog record, shown
// modally and, after OK, read back into the same record.

#include <QDialog>
#include <QImage>

#include <functional>

#include "dialogs/form_controls.h"
#include "document/appearance.h"
#include "document/material.h"
#include "project/group_colors.h"

class CPlImageBox;
class QCheckBox;
class QComboBox;
class QPainter;
class QRect;
class QToolBar;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Mode bits of the record.
constexpr int kPlColorModeNo3DWord = 1;
constexpr int kPlColorModeTextureForcesTiles = 2;
constexpr int kPlColorModeRightAngles = 4;
constexpr int kPlColorModeNoTiles = 8;

// The standard palette, row by row, as colour references.
extern const uint32_t kPlStandardPalette[50];

// The mark of a texture that takes the chosen colour (colourable or two-colour), drawn
// at the lower right corner of the texture box.
const QImage& ColourableTextureIcon();
// The six lower-case hex digits RRGGBB of a colour reference, "?" for the undefined one.
CPlStringW ColorToHtml(uint32_t colour);
// The colour reference of a six-digit hex text (any case), false for any other text.
bool HtmlToColor(const CPlStringW& text, uint32_t& colour);
// The sizes a texture library entry gives one texture: the picture's real width and one
// tile's width and height inside it, centimetres; zero when the entry has none.
struct SPlTextureTileSizes {
    double pictureWidth = 0.0;
    double tileWidth = 0.0;
    double tileHeight = 0.0;
};

class TFormColorSelect : public QDialog, public IPlFormStates {
public:
    explicit TFormColorSelect(QWidget* parent = nullptr);
    ~TFormColorSelect() override;

    // A plain colour (as an object's fill asks) and a surface appearance, which offers
    // the textures and the tile designer (as a room's floor asks), each filled before the
    // form shows.
    int FormStateCount() const override { return 2; }
    void ShowFormState(int state) override;

    // ---- What the callers use
    void FillFromParams(const CPlColorDialogParams& params);
    void ReadToParams(CPlColorDialogParams& params);
    // The modal result: 1 OK, 2 Cancel.
    int ShowModal();
    void Localize();

    void ReadAppearance(CPlAppearance& appearance);
    void LoadAppearance(CPlAppearance& appearance);
    void ColorChanged();
    void SelectFavorite(int index);
    void ApplyMaterialItem(const CPlMatTableItem& item);

    // The project's length unit (0-7), set by the caller before each showing.
    int UnitIndex = 1;
    // The favourites file; set before LoadFavorites.
    void LoadFavorites(const CPlStringW& path, const CPlStringW& legacyText);
    // Writes the favourites file; the user is told when it could not be written.
    void SaveFavorites();
    // Sizes the favourites' tool bar to its buttons and puts it back in its place after the
    // window scaled it for the screen (and at each showing), the favourites grid below it.
    void PlaceFavoritesBar();

    // Services of the window, replaceable by tests. askName: the name prompt (caption,
    // text in and out), true on OK. chooseTexture: the texture library window with name,
    // flags, library item and tile width in; on OK true with the chosen values.
    // findTileSizes: the library entry of a library item key, false when none.
    std::function<bool(const QString& caption, QString& name)> askName;
    std::function<bool(CPlStringW& texture, int& flags, CPlStringW& libraryKey, double& tileWidth)> chooseTexture;
    std::function<bool(const CPlStringW& libraryKey, SPlTextureTileSizes& sizes)> findTileSizes;

    // ---- Tile designer
    void ReadTileSize(double& width, bool& widthValid, bool& heightValid, double& height);
    void ShowTileSize(const double* width, const double* height);
    void UpdateAspectLock();
    void UpdateTileColorControls();
    void PaintTileThumbnails();
    void PaintTileColorSwatches();
    void PaintPatternPreview();

    // ---- Painting
    void PaintPicker();
    void PaintSlider(CPlImageBox* slider);
    void PaintSwatchGrid(CPlImageBox* grid);
    void PaintResult();
    void PaintTexturePreview();

    // ---- Handlers
    void FormShow();
    void RbHSBClick();
    void EdHChange(QLineEdit* edit);
    void EdHTMLChange();
    void ImgHMouseDown(CPlImageBox* slider, int x, int buttons);
    void ImgHMouseMove(CPlImageBox* slider, int x);
    void ImgHMouseUp();
    void ImgPickerMouseDown(int x, int y, int buttons);
    void ImgPickerMouseMove(int x, int y);
    void ImgPickerMouseUp();
    void ImgStdMouseDown(CPlImageBox* grid, int x, int y);
    void ImgLastUsedMouseMove(CPlImageBox* grid, int x, int y);
    void CbStyleChange();
    // One entry of the style list (index -1: none) in the rectangle, as the list and
    // the closed box show it: the fill pattern or the line style itself.
    void CbStyleDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
    void ImgTextureClick();
    void BtnTextureRemoveClick();
    void BtnTextureColorPickClick();
    void BtnFavColorAddClick();
    void BtnFavColorRemoveClick();
    void BtnFavColorRenameClick();
    void ChkTilingClick();
    // The form ends at the tiles' left edge; the width it had is kept for opening them.
    void CutOffTileHalf();
    void ChkTileAspectLockClick();
    void EdTileWidthChange();
    void EdTileHeightChange();
    void RdgTileDesignClick();
    void RbTileCheck1Click(bool forced);

    // ---- State
    uint32_t InitialColor = 0;
    uint32_t CurrentColor = 0;
    int H = 0, S = 0, B = 0;
    int Mode = 0;
    int StyleListKind = 1;
    uint32_t HatchColor = kPlColorDiffers;
    int InitialStyle = 0;
    int InitialTransparency = 0;
    CPlStringW TextureName;
    CPlStringW LibraryItemFile;
    int TextureFlags = 0;
    int SelectedStd = -1;
    int SelectedProject = -1;
    int SelectedFavorite = -1;
    CPlMaterialList ProjectColors;
    CPlMaterialList Favorites;
    CPlMaterial Tile1, Tile2;
    double StoredTileWidth = 0.0;
    double StoredTileHeight = 0.0;
    double LockRatio = 1.0;
    double TileRatio = 1.0;
    bool Filling = true;
    bool LoadingAppearance = false;
    bool UpdatingEdits = false;
    bool UpdatingHtml = false;
    bool DraggingSlider = false;
    int DraggingPicker = 0;  // 1 ring, 2 diamond
    bool PictureShown = false;

    // ---- Controls
    CPlImageBox* ImgPicker;
    QRadioButton* RbHSB;
    QRadioButton* RbRGB;
    QLabel* LbH;
    QLabel* LbS;
    QLabel* LbB;
    CPlImageBox* ImgH;
    CPlImageBox* ImgS;
    CPlImageBox* ImgB;
    QLineEdit* EdH;
    QLineEdit* EdS;
    QLineEdit* EdB;
    QLabel* LbHTML;
    QLineEdit* EdHTML;
    QLabel* LbTransp;
    CPlImageBox* ImgTransp;
    QLineEdit* EdTransp;
    QLabel* LbStyle;
    QComboBox* CbStyle;
    CPlImageBox* ImgResult;
    CPlImageBox* ImgStd;
    QLabel* LbLastUsed;
    CPlImageBox* ImgLastUsed;
    QLabel* LbFavorite;
    CPlImageBox* ImgFavorite;
    QToolBar* ToolBarFav;
    QToolButton* BtnFavColorAdd;
    QToolButton* BtnFavColorRemove;
    QToolButton* BtnFavColorRename;
    QLabel* LbTexture;
    CPlImageBox* ImgTexture;
    QToolButton* BtnTextureRemove;
    QToolButton* BtnTextureColorPick;
    QCheckBox* ChkTiling;
    QGroupBox* GroupTiling;
    CPlImageBox* ImgTile[4];  // tags 0, 45, 90, 135
    QRadioButton* RbTile[4];
    QLabel* LbTileWidth;
    QLineEdit* EdTileWidth;
    QLabel* LbTileWidthUnit;
    QLabel* LbTileHeight;
    QLineEdit* EdTileHeight;
    QLabel* LbTileHeightUnit;
    QCheckBox* ChkTileAspectLock;
    QCheckBox* ChkJoints;
    CPlImageBox* ImgJoint;
    QLineEdit* EdJoint;
    QGroupBox* RdgTileDesign;
    QRadioButton* RbDesign[3];  // Grid, Bricks, Checkered
    CPlImageBox* ImgBlendPattern;
    QRadioButton* RbTileCheck1;
    QRadioButton* RbTileCheck2;
    CPlImageBox* ImgTileColor1;
    CPlImageBox* ImgTileColor2;
    QPushButton* BtnOK;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void BuildTileControls();
    void WireHandlers();
    bool RgbMode() const;
    bool TilesOn() const;
    bool Checkered() const;
    int DesignIndex() const;
    void SetDesignIndex(int index);
    CPlMaterial& SelectedTile();
    int TranspNumber() const;
    int SliderValue(CPlImageBox* slider, int& range) const;
    bool LibrarySizes(SPlTextureTileSizes& sizes) const;
    void PaintTileThumbnail(CPlImageBox* image, int tag);
    void PlaceRightAngleControls(bool rightAnglesOnly);

    QImage m_ring;  // kept once painted
    int m_ringOuter = 0;
    int m_ringInner = 0;
    int m_openWidth = 0;
    bool m_rightAnglesOnly = false;
    QString m_gridHint;
};
