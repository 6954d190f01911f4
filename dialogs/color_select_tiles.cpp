// The tile designer of the colour and material chooser: tile size with its aspect lock,
// angle, joints, pattern and the two tile materials of a tiled surface.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

#include "dialogs/color_select_form.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "document/length_units.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/paint_helpers.h"
#include "drawing/pic_buf.h"
#include "foundation/number_text.h"

namespace {

constexpr int kTileSizeKind = 3;

QString TileSizeText(double value)
{
    return LengthText(value, kTileSizeKind);
}

int PatternIndex(int pattern)
{
    return pattern == kPlTilePatternBricks ? 1 : pattern == kPlTilePatternCheckered ? 2 : 0;
}

}  // namespace

bool TFormColorSelect::LibrarySizes(SPlTextureTileSizes& sizes) const
{
    if (!findTileSizes || LibraryItemFile.IsEmpty())
        return false;
    if (!findTileSizes(LibraryItemFile, sizes))
        return false;
    return sizes.pictureWidth > 0.0 && sizes.tileWidth > 0.0 && sizes.tileHeight > 0.0;
}

void TFormColorSelect::PlaceRightAngleControls(bool rightAnglesOnly)
{
    if (rightAnglesOnly == m_rightAnglesOnly)
        return;
    m_rightAnglesOnly = rightAnglesOnly;
    for (int i : {1, 3}) {
        RbTile[i]->setVisible(!rightAnglesOnly);
        ImgTile[i]->setVisible(!rightAnglesOnly);
    }
    if (rightAnglesOnly) {
        // 0 and 90 side by side.
        RbTile[2]->move(RbTile[3]->x(), RbTile[0]->y());
        ImgTile[2]->move(ImgTile[3]->x(), ImgTile[0]->y());
    } else {
        RbTile[2]->move(RbTile[0]->x(), RbTile[3]->y());
        ImgTile[2]->move(ImgTile[0]->x(), ImgTile[3]->y());
    }
}

void TFormColorSelect::LoadAppearance(CPlAppearance& appearance)
{
    const bool wasLoading = LoadingAppearance;
    LoadingAppearance = true;
    LockRatio = TileRatio = 1.0;
    ChkTiling->setChecked(appearance.tiles == 1);
    if ((Mode & kPlColorModeTextureForcesTiles) && !ImgTexture->isHidden() && !TextureName.IsEmpty()) {
        ChkTiling->setChecked(true);
        ChkTiling->setEnabled(false);
    }
    TextureFlags = appearance.textureOptions;
    LibraryItemFile = appearance.textureKey;
    int angle = appearance.tileAngle;
    const bool rightAngles = (Mode & kPlColorModeRightAngles) != 0;
    if (rightAngles && angle != 0 && angle != 90)
        angle = 0;
    PlaceRightAngleControls(rightAngles);
    if (angle == 0 || angle == 45 || angle == 90 || angle == 135)
        RbTile[angle / 45]->setChecked(true);
    if (appearance.tileWidth <= 0.0) {
        appearance.tileWidth = UnitIndex == kPlUnitInch ? 12.0 : RoundToCent(33.3 / UnitCentimetres(UnitIndex));
    }
    if (appearance.tileHeight <= 0.0)
        appearance.tileHeight = appearance.tileWidth;
    const double width = appearance.tileWidth, height = appearance.tileHeight;
    ShowTileSize(&width, &height);
    ChkJoints->setChecked((appearance.jointColor >> 24) != kPlColorOffByte);
    EdJoint->setText(
        QString::asprintf("%i", static_cast<int>(std::trunc((appearance.jointColor & 0xFF) * 100 / 255.0 + 0.5))));
    PaintSlider(ImgJoint);
    SetDesignIndex(PatternIndex(appearance.tilePattern));
    Tile1 = CPlMaterial::FromColor(static_cast<int32_t>(appearance.color), appearance.transparency, appearance.texture);
    Tile2 =
        CPlMaterial::FromColor(static_cast<int32_t>(appearance.color2), appearance.transparency2, appearance.texture2);
    RbTileCheck2->setChecked(false);
    RbTileCheck1->setChecked(true);
    LoadingAppearance = wasLoading;
}

void TFormColorSelect::ReadTileSize(double& width, bool& widthValid, bool& heightValid, double& height)
{
    width = GetEditLength(CPlLineEditText(*EdTileWidth), 0.0, &widthValid);
    height = GetEditLength(CPlLineEditText(*EdTileHeight), 0.0, &heightValid);
    SPlTextureTileSizes sizes;
    if (LibrarySizes(sizes)) {
        const double scale = sizes.pictureWidth / sizes.tileWidth;
        width *= scale;
        height *= scale;
    }
}

void TFormColorSelect::ShowTileSize(const double* width, const double* height)
{
    if (width != nullptr)
        StoredTileWidth = *width;
    if (height != nullptr)
        StoredTileHeight = *height;
    double shownWidth = StoredTileWidth, shownHeight = StoredTileHeight;
    SPlTextureTileSizes sizes;
    if (LibrarySizes(sizes)) {
        shownWidth = StoredTileWidth * sizes.tileWidth / sizes.pictureWidth;
        shownHeight = shownWidth * sizes.tileHeight / sizes.tileWidth;
    }
    if (shownHeight > 0.0)
        TileRatio = shownWidth / shownHeight;
    const bool wasLoading = LoadingAppearance;
    LoadingAppearance = true;
    EdTileWidth->setText(TileSizeText(shownWidth));
    EdTileHeight->setText(TileSizeText(shownHeight));
    LoadingAppearance = wasLoading;
}

void TFormColorSelect::UpdateAspectLock()
{
    if (!TextureName.IsEmpty()) {
        ChkTileAspectLock->setChecked(true);
        ChkTileAspectLock->setEnabled(false);
    } else {
        ChkTileAspectLock->setEnabled(true);
    }
    const bool locked = ChkTileAspectLock->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(LbTileHeight), static_cast<QWidget*>(EdTileHeight),
                            static_cast<QWidget*>(LbTileHeightUnit)})
        widget->setEnabled(!locked);
}

void TFormColorSelect::ChkTileAspectLockClick()
{
    UpdateAspectLock();
}

void TFormColorSelect::ChkTilingClick()
{
    if (LoadingAppearance)
        return;
    const bool on = ChkTiling->isChecked() && !ChkTiling->isHidden();
    if (GroupTiling->isEnabled() != on) {
        GroupTiling->setEnabled(on);
        if (on) {
            // The width it had open, or more when its texts grew the group meanwhile.
            constexpr int kRightMargin = 8;
            setFixedWidth(std::max(m_openWidth, GroupTiling->x() + GroupTiling->width() + kRightMargin));
            PaintTileThumbnails();
        } else {
            CutOffTileHalf();
        }
    }
    RdgTileDesignClick();
}

void TFormColorSelect::CutOffTileHalf()
{
    m_openWidth = std::max(m_openWidth, width());
    setFixedWidth(GroupTiling->x());
}

void TFormColorSelect::RdgTileDesignClick()
{
    const bool on = ChkTiling->isChecked() && !ChkTiling->isHidden();
    RdgTileDesign->setEnabled(on);
    ChkJoints->setEnabled(on);
    const bool joints = on && ChkJoints->isChecked();
    EdJoint->setEnabled(joints);
    EdJoint->setVisible(joints);
    ImgJoint->setVisible(joints);
    ImgBlendPattern->setVisible(on);
    ImgBlendPattern->setEnabled(on);
    UpdateTileColorControls();
    PaintTileThumbnails();
    PaintPatternPreview();
}

void TFormColorSelect::EdTileWidthChange()
{
    if (LoadingAppearance)
        return;
    LoadingAppearance = true;
    double w = 0.0, h = 0.0;
    bool widthValid = false, heightValid = false;
    ReadTileSize(w, widthValid, heightValid, h);
    bool changed = false;
    if (widthValid && w > 0.0) {
        StoredTileWidth = w;
        if (ChkTileAspectLock->isChecked()) {
            StoredTileHeight = w / LockRatio;
            SPlTextureTileSizes sizes;
            const double typed = GetEditLength(CPlLineEditText(*EdTileWidth), 0.0);
            const double shown = LibrarySizes(sizes) ? typed * sizes.tileHeight / sizes.tileWidth : StoredTileHeight;
            EdTileHeight->setText(TileSizeText(shown));
            changed = true;
        } else if (heightValid && h > 0.0) {
            StoredTileHeight = h;
            LockRatio = TileRatio = StoredTileWidth / StoredTileHeight;
            changed = true;
        }
    }
    if (changed || ChkJoints->isChecked()) {
        PaintTileThumbnails();
        PaintPatternPreview();
    }
    LoadingAppearance = false;
}

void TFormColorSelect::EdTileHeightChange()
{
    if (LoadingAppearance)
        return;
    double w = 0.0, h = 0.0;
    bool widthValid = false, heightValid = false;
    ReadTileSize(w, widthValid, heightValid, h);
    if (heightValid && h > 0.0) {
        StoredTileHeight = h;
        LockRatio = TileRatio = StoredTileWidth / StoredTileHeight;
    }
}

void TFormColorSelect::UpdateTileColorControls()
{
    const bool two = (TextureFlags & kPlTextureOptionBlend) != 0 || Checkered();
    if (!two && RbTileCheck2->isChecked()) {
        RbTileCheck2->setChecked(false);
        RbTileCheck1->setChecked(true);
        RbTileCheck1Click(true);
    }
    for (QWidget* widget : {static_cast<QWidget*>(RbTileCheck1), static_cast<QWidget*>(RbTileCheck2)}) {
        widget->setEnabled(two);
        widget->setVisible(two);
    }
    ImgTileColor1->setVisible(two);
    ImgTileColor2->setVisible(two);
    PaintTileColorSwatches();
}

void TFormColorSelect::RbTileCheck1Click(bool forced)
{
    if (!forced && !Checkered())
        return;
    const CPlMaterial& tile = SelectedTile();
    InitialColor = CurrentColor = static_cast<uint32_t>(tile.color);
    RgbToHsl(CurrentColor, H, S, B);
    if ((TextureFlags & kPlTextureOptionBlend) == 0)
        TextureName = tile.texture;
    if (!EdTransp->isHidden())
        EdTransp->setText(QString::number(tile.transparency));
    ColorChanged();
    PaintTexturePreview();
}

void TFormColorSelect::PaintTileColorSwatches()
{
    for (int i = 0; i < 2; ++i) {
        CPlImageBox* box = i == 0 ? ImgTileColor1 : ImgTileColor2;
        const CPlMaterial& tile = i == 0 ? Tile1 : Tile2;
        CPlQtImageControl& control = box->Control();
        if (!RbTileCheck1->isEnabled()) {
            QPainter& painter = ImagePainter(box);
            painter.fillRect(0, 0, box->width(), box->height(), palette().color(QPalette::Button));
        } else {
            const CPlStringW texture = (TextureFlags & kPlTextureOptionBlend) ? CPlStringW() : tile.texture;
            PaintMaterialSwatchImage(control, static_cast<uint32_t>(tile.color), tile.transparency, texture, 0,
                                     kPlColorDiffers);
        }
        control.Repaint();
    }
}

void TFormColorSelect::PaintTileThumbnails()
{
    if (Filling || !(ChkTiling->isChecked() && !ChkTiling->isHidden()))
        return;
    static const int kTags[4] = {0, 45, 90, 135};
    for (int i = 0; i < 4; ++i)
        PaintTileThumbnail(ImgTile[i], kTags[i]);
}

void TFormColorSelect::PaintTileThumbnail(CPlImageBox* image, int tag)
{
    QPainter& painter = ImagePainter(image);
    const int width = image->width(), height = image->height();
    const double f = std::clamp(TileRatio, 0.5, 2.0);
    const int g = width / 3;
    const int h = static_cast<int>(std::trunc(g / f));
    painter.fillRect(0, 0, width, height, ColorRefColor(static_cast<uint32_t>(Tile1.color)));
    int across = g, along = h;
    if (tag == 90) {
        across = h;
        along = g;
    } else if (tag == 45) {
        across = static_cast<int>(std::trunc(g * 0.7071));
        along = static_cast<int>(std::trunc(h * 0.7071));
    } else if (tag == 135) {
        across = static_cast<int>(std::trunc(h * 0.7071));
        along = static_cast<int>(std::trunc(g * 0.7071));
    }
    across = std::max(across, 2);
    along = std::max(along, 2);
    painter.setPen(QPen(ColorRefColor(0xC5C5C5), 1));
    if (tag == 0 || tag == 90) {
        for (int x = across; x < width; x += across)
            painter.drawLine(x, 0, x, height);
        for (int y = along; y < height; y += along)
            painter.drawLine(0, y, width, y);
    } else {
        // The grid turned by 45 degrees: lines rising along one axis, falling along the other.
        const int span = width + height;
        for (int s = -span; s < span; s += across)
            painter.drawLine(s, 0, s + height, height);
        for (int s = -span; s < 2 * span; s += along)
            painter.drawLine(s, 0, s - height, height);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ColorRefColor(kPlFrameGrey));
    painter.drawRect(0, 0, width - 1, height - 1);
    image->Control().Repaint();
}

void TFormColorSelect::PaintPatternPreview()
{
    if (Filling)
        return;
    QPainter& painter = ImagePainter(ImgBlendPattern);
    const int width = ImgBlendPattern->width(), height = ImgBlendPattern->height();
    painter.fillRect(0, 0, width, height, palette().color(QPalette::Button));
    QImage picture;
    if (ImgBlendPattern->isEnabled()) {
        CPlAppearance appearance;
        ReadAppearance(appearance);
        bool owned = false;
        if (CPlPicBuf* buffer = appearance.GetGeneratedPicture(owned, false, false)) {
            picture = PictureImage(buffer).copy();  // the picture goes below
            if (owned)
                buffer->Release();
        }
        appearance.DropGeneratedTexture(false);
    }
    if (picture.isNull()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ColorRefColor(kPlFrameGrey), 1, Qt::DotLine));
        painter.drawRect(0, 0, width - 1, height - 1);
    } else {
        if (DesignIndex() == 0) {
            QImage twice(picture.width() * 2, picture.height() * 2, picture.format());
            QPainter tiles(&twice);
            for (int i = 0; i < 4; ++i)
                tiles.drawImage((i % 2) * picture.width(), (i / 2) * picture.height(), picture);
            tiles.end();
            picture = twice;
        }
        const double scale = std::min({1.0, (width - 2.0) / picture.width(), (height - 2.0) / picture.height()});
        const int pw = std::max(1, static_cast<int>(picture.width() * scale));
        const int ph = std::max(1, static_cast<int>(picture.height() * scale));
        const QRect target((width - pw) / 2, (height - ph) / 2, pw, ph);
        painter.setPen(ColorRefColor(kPlFrameGrey));
        painter.setBrush(ColorRefColor(0xFAF3EE));
        painter.drawRect(target.adjusted(-2, -2, 1, 1));
        painter.drawImage(target, picture);
    }
    ImgBlendPattern->Control().Repaint();
}
