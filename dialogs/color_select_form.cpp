#include "dialogs/color_select_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "drawing/button_pictures.h"
#include "drawing/program_cursors.h"
#include "dialogs/dialog_text.h"
#include "dialogs/form_controls.h"
#include "dialogs/image_box.h"
#include "dialogs/rename_form.h"
#include "dialogs/sample_combo.h"
#include "document/color_use.h"
#include "drawing/device_context.h"
#include "drawing/drawing_context.h"
#include "drawing/paint_helpers.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "drawing/texture_colors.h"
#include "document/length_units.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/string_a.h"

namespace {

uint32_t FromHex(uint32_t rrggbb)
{
    return ((rrggbb & 0xFF) << 16) | (rrggbb & 0xFF00) | ((rrggbb >> 16) & 0xFF);
}

// The integer of a text, 0 when it is not one.
int IntOf(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void Finish(CPlImageBox* box)
{
    box->Control().Repaint();
}

void FrameRect(QPainter& painter, const QRect& rect, uint32_t colour, Qt::PenStyle style = Qt::SolidLine)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ColorRefColor(colour), 1, style));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

void Marker(QPainter& painter, int x, int y, int size)
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawEllipse(QRect(x - 6, y - 6, size, size));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QRect(x - 6, y - 6, size, size));
}

// Hidden widgets of a form that is not shown yet still answer "not visible"; the form
// asks for the flag it set itself.
bool ShownFlag(const QWidget* widget)
{
    return !widget->isHidden();
}

int Clamp(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

}  // namespace

const uint32_t kPlStandardPalette[50] = {
    FromHex(0xC00000), FromHex(0xFF0000), FromHex(0xFFC000), FromHex(0xFFFF00), FromHex(0x92D050), FromHex(0x00B050),
    FromHex(0x00B0F0), FromHex(0x0070C0), FromHex(0x002060), FromHex(0x7030A0), FromHex(0x1F497D), FromHex(0x2660A0),
    FromHex(0x4784CE), FromHex(0x8DB3E2), FromHex(0xC6D9F0), FromHex(0xB8CCE4), FromHex(0x96B3D7), FromHex(0x366092),
    FromHex(0x60507A), FromHex(0x8064A0), FromHex(0x642423), FromHex(0x953734), FromHex(0xC0504D), FromHex(0xDA9694),
    FromHex(0xE5B9B7), FromHex(0xFBD5B5), FromHex(0xFAC08F), FromHex(0xF79646), FromHex(0xE26C0A), FromHex(0x964806),
    FromHex(0x506028), FromHex(0x78923C), FromHex(0x9BBB58), FromHex(0xC3D69B), FromHex(0xD7E3BC), FromHex(0xFFFFD9),
    FromHex(0xFFFFB9), FromHex(0xFFFF99), FromHex(0xFFFF79), FromHex(0xFFFF59), FromHex(0x000000), FromHex(0x202020),
    FromHex(0x404040), FromHex(0x585858), FromHex(0x808080), FromHex(0xA5A5A5), FromHex(0xC0C0C0), FromHex(0xD8D8D8),
    FromHex(0xF2F2F2), FromHex(0xFFFFFF),
};

const QImage& ColourableTextureIcon()
{
    static const QImage icon = [] {
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A palette: three paint spots on a white board with a dark rim.
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(0.5, 0.5, 11, 11));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xE0, 0x20, 0x20));
        painter.drawEllipse(QRectF(2.5, 2.5, 3.5, 3.5));
        painter.setBrush(QColor(0x20, 0xA0, 0x20));
        painter.drawEllipse(QRectF(6.5, 2.5, 3.5, 3.5));
        painter.setBrush(QColor(0x20, 0x40, 0xE0));
        painter.drawEllipse(QRectF(4.0, 6.5, 3.5, 3.5));
        return image;
    }();
    return icon;
}

CPlStringW ColorToHtml(uint32_t colour)
{
    if (colour == kPlColorDiffers)
        return u"?";
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return CPlStringW(CPlStringA(text));
}

bool HtmlToColor(const CPlStringW& text, uint32_t& colour)
{
    if (text.size() != 6)
        return false;
    uint32_t value = 0;
    for (char16_t c : text) {
        if (c >= u'A' && c <= u'F')
            c = static_cast<char16_t>(c - u'A' + u'a');
        int digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            return false;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    colour = FromHex(value);
    return true;
}

TFormColorSelect::TFormColorSelect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormColorSelect"));
    setWindowTitle(QStringLiteral("Color Picker"));
    BuildControls();
    BuildTileControls();
    WireHandlers();
    for (int i = 0; i <= 7; ++i)
        CbStyle->addItem(QString::number(i));
    for (CPlImageBox* box : {ImgStd, ImgTexture})
        box->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
    m_openWidth = width();
    LogPrintf("TFormColorSelect\n");
}

TFormColorSelect::~TFormColorSelect() = default;

void TFormColorSelect::PlaceFavoritesBar()
{
    // The bar keeps its corner at the right end of the favourites' caption line; a bar
    // grown for the screen pushes the grid down instead of covering it.
    constexpr int kRight = 195, kTop = 408, kGridTop = 432;
    // As wide as its buttons need in the form's font, so that none goes into the menu of
    // a bar too small for it.
    ToolBarFav->setFixedSize(ToolBarFav->size().expandedTo(ToolBarFav->sizeHint()));
    ToolBarFav->move(kRight - ToolBarFav->width(), kTop);
    ImgFavorite->move(ImgFavorite->x(), std::max(kGridTop, kTop + ToolBarFav->height()));
}

void TFormColorSelect::BuildControls()
{
    setFixedSize(705, 544);
    ImgPicker = new CPlImageBox(this, "ImgPicker", 217, 217);
    ImgPicker->move(8, 8);
    RbHSB = MakeRadio(this, "RbHSB", "HSB", 236, 8);
    RbRGB = MakeRadio(this, "RbRGB", "RGB", 300, 8);
    RbHSB->setChecked(true);
    LbH = MakeLabel(this, "LbH", "H:", 236, 40);
    LbS = MakeLabel(this, "LbS", "S:", 236, 66);
    LbB = MakeLabel(this, "LbB", "B:", 236, 92);
    ImgH = new CPlImageBox(this, "ImgH", 170, 17);
    ImgS = new CPlImageBox(this, "ImgS", 170, 17);
    ImgB = new CPlImageBox(this, "ImgB", 170, 17);
    EdH = MakeEdit(this, "EdH", 430, 38, 40);
    EdS = MakeEdit(this, "EdS", 430, 64, 40);
    EdB = MakeEdit(this, "EdB", 430, 90, 40);
    ImgH->move(256, 40);
    ImgS->move(256, 66);
    ImgB->move(256, 92);
    for (CPlImageBox* slider : {ImgH, ImgS, ImgB})
        slider->setCursor(Qt::PointingHandCursor);
    LbHTML = MakeLabel(this, "LbHTML", "#", 236, 120);
    EdHTML = MakeEdit(this, "EdHTML", 256, 118, 70);
    LbTransp = MakeLabel(this, "LbTransp", "Transparency:", 236, 148);
    ImgTransp = new CPlImageBox(this, "ImgTransp", 86, 17);
    ImgTransp->move(330, 148);
    EdTransp = MakeEdit(this, "EdTransp", 430, 146, 40);
    LbStyle = MakeLabel(this, "LbStyle", "Style:", 236, 178);
    CbStyle = new CPlSampleComboBox(
        this,
        [this](QPainter& painter, int index, const QRect& rect, bool selected) {
            CbStyleDrawItem(painter, rect, index, selected);
        },
        30);
    CbStyle->setObjectName(QStringLiteral("CbStyle"));
    CbStyle->setGeometry(290, 174, 80, 30);
    ImgResult = new CPlImageBox(this, "ImgResult", 97, 65);
    ImgResult->move(380, 174);
    ImgStd = new CPlImageBox(this, "ImgStd", 201, 101);
    ImgStd->move(8, 240);
    LbLastUsed = MakeLabel(this, "LbLastUsed", "Colors in the Project:", 8, 348);
    ImgLastUsed = new CPlImageBox(this, "ImgLastUsed", 201, 41);
    ImgLastUsed->move(8, 366);
    LbFavorite = MakeLabel(this, "LbFavorite", "Favorite Colors:", 8, 414);
    ImgFavorite = new CPlImageBox(this, "ImgFavorite", 201, 61);
    ImgFavorite->move(8, 432);
    // A freely placed bar of fixed size, so that the window can scale it for the screen.
    ToolBarFav = new QToolBar(this);
    ToolBarFav->setObjectName(QStringLiteral("ToolBarFav"));
    ToolBarFav->setFloatable(false);
    ToolBarFav->setMovable(false);
    ToolBarFav->setIconSize(QSize(16, 16));
    ToolBarFav->setContentsMargins(0, 0, 0, 0);
    ToolBarFav->setGeometry(120, 408, 75, 24);
    ToolBarFav->setFixedSize(75, 24);
    const auto favButton = [this](const char* name, const char* text, EPlLayerImage image) {
        QAction* action = ToolBarFav->addAction(LayerImage(image), QString::fromLatin1(text));
        auto* button = static_cast<QToolButton*>(ToolBarFav->widgetForAction(action));
        button->setObjectName(QString::fromLatin1(name));
        return button;
    };
    BtnFavColorAdd = favButton("BtnFavColorAdd", "Add Color", EPlLayerImage::Add);
    BtnFavColorRemove = favButton("BtnFavColorRemove", "Remove", EPlLayerImage::Remove);
    BtnFavColorRename = favButton("BtnFavColorRename", "Rename", EPlLayerImage::Rename);
    BtnFavColorAdd->setToolTip(QStringLiteral("Add Color"));
    BtnFavColorRemove->setToolTip(QStringLiteral("Remove"));
    BtnFavColorRename->setToolTip(QStringLiteral("Rename"));
    BtnFavColorRemove->setEnabled(false);
    BtnFavColorRename->setEnabled(false);
    LbTexture = MakeLabel(this, "LbTexture", "Texture (3D):", 236, 250);
    ImgTexture = new CPlImageBox(this, "ImgTexture", 158, 108);
    ImgTexture->move(236, 270);
    BtnTextureRemove = MakeToolButton(this, "BtnTextureRemove", "Remove", 400, 270);
    BtnTextureColorPick = MakeToolButton(this, "BtnTextureColorPick", "Use color from texture", 400, 296);
    ShowPicture(BtnTextureRemove, ButtonPicture(EPlButtonPicture::RemoveTexture));
    ShowPicture(BtnTextureColorPick, ButtonPicture(EPlButtonPicture::ColorFromTexture));
    BtnTextureRemove->setToolTip(QStringLiteral("Remove"));
    BtnTextureColorPick->setToolTip(QStringLiteral("Use color from texture"));
    ChkTiling = new QCheckBox(QStringLiteral("Tiles"), this);
    ChkTiling->setObjectName(QStringLiteral("ChkTiling"));
    ChkTiling->move(236, 420);
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(236, 505, 75, 25);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->setGeometry(320, 505, 75, 25);
    BtnCancel->setAutoDefault(false);
}

void TFormColorSelect::BuildTileControls()
{
    GroupTiling = new QGroupBox(QStringLiteral("Tiles"), this);
    GroupTiling->setObjectName(QStringLiteral("GroupTiling"));
    GroupTiling->setGeometry(480, 8, 217, 511);
    const char* names[4] = {"ImgTile1", "ImgTile45", "ImgTile90", "ImgTile135"};
    const char* radios[4] = {"RbTile0", "RbTile45", "RbTile90", "RbTile135"};
    const char* captions[4] = {"0", "45", "90", "135"};
    for (int i = 0; i < 4; ++i) {
        ImgTile[i] = new CPlImageBox(GroupTiling, names[i], 57, 57);
        ImgTile[i]->move(10 + (i % 2) * 100, 24 + (i / 2) * 84);
        RbTile[i] = MakeRadio(GroupTiling, radios[i], captions[i], 70 + (i % 2) * 100, 40 + (i / 2) * 84);
    }
    RbTile[0]->setChecked(true);
    LbTileWidth = MakeLabel(GroupTiling, "LbTileWidth", "Tile width:", 10, 200);
    EdTileWidth = MakeEdit(GroupTiling, "EdTileWidth", 90, 198, 70);
    LbTileWidthUnit = MakeLabel(GroupTiling, "LbTileWidthUnit", "cm", 166, 200);
    LbTileHeight = MakeLabel(GroupTiling, "LbTileHeight", "Height:", 10, 226);
    EdTileHeight = MakeEdit(GroupTiling, "EdTileHeight", 90, 224, 70);
    LbTileHeightUnit = MakeLabel(GroupTiling, "LbTileHeightUnit", "cm", 166, 226);
    ChkTileAspectLock = new QCheckBox(QStringLiteral("Lock"), GroupTiling);
    ChkTileAspectLock->setObjectName(QStringLiteral("ChkTileAspectLock"));
    ChkTileAspectLock->move(90, 250);
    ChkTileAspectLock->setChecked(true);
    ChkJoints = new QCheckBox(QStringLiteral("Joints"), GroupTiling);
    ChkJoints->setObjectName(QStringLiteral("ChkJoints"));
    ChkJoints->move(10, 276);
    ImgJoint = new CPlImageBox(GroupTiling, "ImgJoint", 75, 17);
    ImgJoint->move(80, 278);
    EdJoint = MakeEdit(GroupTiling, "EdJoint", 160, 276, 40);
    MarkNumberFields({EdTileWidth, EdTileHeight}, EPlNumberField::Length);
    MarkNumberFields({EdH, EdS, EdB, EdTransp, EdJoint}, EPlNumberField::Number);
    MarkNumberFields({EdHTML}, EPlNumberField::Text);
    EdJoint->setText(QStringLiteral("100"));
    RdgTileDesign = new QGroupBox(QStringLiteral("Pattern"), GroupTiling);
    RdgTileDesign->setObjectName(QStringLiteral("RdgTileDesign"));
    RdgTileDesign->setGeometry(10, 302, 197, 44);
    const char* designs[3] = {"Grid", "Bricks", "Checkered"};
    for (int i = 0; i < 3; ++i)
        RbDesign[i] = MakeRadio(RdgTileDesign, designs[i], designs[i], 6 + i * 62, 20);
    RbDesign[0]->setChecked(true);
    ImgBlendPattern = new CPlImageBox(GroupTiling, "ImgBlendPattern", 185, 142);
    ImgBlendPattern->move(16, 356);
    RbTileCheck1 = MakeRadio(this, "RbTileCheck1", "1", 236, 388);
    RbTileCheck2 = MakeRadio(this, "RbTileCheck2", "2", 330, 388);
    RbTileCheck1->setChecked(true);
    // The colour model and the tile being coloured are two choices, though their buttons
    // share the form: each pair excludes only its own other button, its first chosen.
    for (auto [first, second] : {std::pair{RbHSB, RbRGB}, std::pair{RbTileCheck1, RbTileCheck2}}) {
        auto* pair = new QButtonGroup(this);
        pair->addButton(first);
        pair->addButton(second);
        first->setChecked(true);
    }
    ImgTileColor1 = new CPlImageBox(this, "ImgTileColor1", 43, 25);
    ImgTileColor1->move(270, 384);
    ImgTileColor2 = new CPlImageBox(this, "ImgTileColor2", 43, 25);
    ImgTileColor2->move(364, 384);
    for (CPlImageBox* box : {ImgTileColor1, ImgTileColor2})
        box->setCursor(Qt::PointingHandCursor);
}

void TFormColorSelect::WireHandlers()
{
    for (QRadioButton* button : {RbHSB, RbRGB})
        connect(button, &QRadioButton::clicked, this, [this] { RbHSBClick(); });
    for (QLineEdit* edit : {EdH, EdS, EdB, EdTransp, EdJoint})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { EdHChange(edit); });
    connect(EdHTML, &QLineEdit::textEdited, this, [this] { EdHTMLChange(); });
    for (CPlImageBox* slider : {ImgH, ImgS, ImgB, ImgTransp, ImgJoint}) {
        slider->onMouseDown = [this, slider](int x, int, int buttons, bool) { ImgHMouseDown(slider, x, buttons); };
        slider->onMouseMove = [this, slider](int x, int, int, bool) { ImgHMouseMove(slider, x); };
        slider->onMouseUp = [this](int, int) { ImgHMouseUp(); };
    }
    ImgPicker->onMouseDown = [this](int x, int y, int buttons, bool) { ImgPickerMouseDown(x, y, buttons); };
    ImgPicker->onMouseMove = [this](int x, int y, int, bool) { ImgPickerMouseMove(x, y); };
    ImgPicker->onMouseUp = [this](int, int) { ImgPickerMouseUp(); };
    for (CPlImageBox* grid : {ImgStd, ImgLastUsed, ImgFavorite})
        grid->onMouseDown = [this, grid](int x, int y, int, bool) { ImgStdMouseDown(grid, x, y); };
    for (CPlImageBox* grid : {ImgLastUsed, ImgFavorite}) {
        // The names show as hints when the pointer rests on a cell, no button held.
        grid->setMouseTracking(true);
        grid->onMouseMove = [this, grid](int x, int y, int, bool) { ImgLastUsedMouseMove(grid, x, y); };
    }
    connect(CbStyle, &QComboBox::currentIndexChanged, this, [this] { CbStyleChange(); });
    ImgTexture->onClick = [this] { ImgTextureClick(); };
    connect(BtnTextureRemove, &QToolButton::clicked, this, [this] { BtnTextureRemoveClick(); });
    connect(BtnTextureColorPick, &QToolButton::clicked, this, [this] { BtnTextureColorPickClick(); });
    connect(BtnFavColorAdd, &QToolButton::clicked, this, [this] { BtnFavColorAddClick(); });
    connect(BtnFavColorRemove, &QToolButton::clicked, this, [this] { BtnFavColorRemoveClick(); });
    connect(BtnFavColorRename, &QToolButton::clicked, this, [this] { BtnFavColorRenameClick(); });
    connect(ChkTiling, &QCheckBox::clicked, this, [this] { ChkTilingClick(); });
    connect(ChkTileAspectLock, &QCheckBox::clicked, this, [this] { ChkTileAspectLockClick(); });
    connect(EdTileWidth, &QLineEdit::textEdited, this, [this] { EdTileWidthChange(); });
    connect(EdTileHeight, &QLineEdit::textEdited, this, [this] { EdTileHeightChange(); });
    for (int i = 0; i < 4; ++i) {
        QRadioButton* radio = RbTile[i];
        ImgTile[i]->onClick = [radio] { radio->setChecked(true); };
    }
    for (QRadioButton* button : RbDesign)
        connect(button, &QRadioButton::clicked, this, [this] { RdgTileDesignClick(); });
    connect(ChkJoints, &QCheckBox::clicked, this, [this] { RdgTileDesignClick(); });
    connect(RbTileCheck1, &QRadioButton::clicked, this, [this] { RbTileCheck1Click(false); });
    connect(RbTileCheck2, &QRadioButton::clicked, this, [this] { RbTileCheck1Click(false); });
    ImgTileColor1->onClick = [this] {
        RbTileCheck1->setChecked(true);
        RbTileCheck1Click(false);
    };
    ImgTileColor2->onClick = [this] {
        RbTileCheck2->setChecked(true);
        RbTileCheck1Click(false);
    };
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (AcceptNumberEntries(*this))
            done(1);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

bool TFormColorSelect::RgbMode() const
{
    return RbRGB->isChecked();
}

bool TFormColorSelect::TilesOn() const
{
    return ChkTiling->isChecked() && ShownFlag(ChkTiling);
}

int TFormColorSelect::DesignIndex() const
{
    for (int i = 0; i < 3; ++i)
        if (RbDesign[i]->isChecked())
            return i;
    return 0;
}

void TFormColorSelect::SetDesignIndex(int index)
{
    RbDesign[std::clamp(index, 0, 2)]->setChecked(true);
}

bool TFormColorSelect::Checkered() const
{
    return TilesOn() && DesignIndex() == 2;
}

CPlMaterial& TFormColorSelect::SelectedTile()
{
    return RbTileCheck2->isChecked() ? Tile2 : Tile1;
}

int TFormColorSelect::TranspNumber() const
{
    return Clamp(IntOf(EdTransp->text()), 0, 100);
}

void TFormColorSelect::ShowFormState(int state)
{
    CPlColorDialogParams params;
    params.OfferTransparency = true;
    params.OfferStyle = state == 0;
    params.OfferAppearance = params.OfferTexture = state == 1;
    // Filled before it shows, as its callers do.
    const bool shown = isVisible();
    hide();
    FillFromParams(params);
    if (shown)
        show();
}

int TFormColorSelect::ShowModal()
{
    return exec();
}

void TFormColorSelect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    PlaceFavoritesBar();
    FitToTexts(this);
    // Fitting grew the form over the closed tiles too (their texts may have moved them).
    if (!GroupTiling->isEnabled())
        CutOffTileHalf();
}

// ---- Filling and reading back

void TFormColorSelect::FillFromParams(const CPlColorDialogParams& params)
{
    Filling = true;
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW base = texts.GetMessageText(144, u"Color Picker");
    if (params.Title.IsEmpty()) {
        setWindowTitle(QtText(base));
    } else {
        QString title = QtText(params.Title);
        title.remove(QLatin1Char(':'));
        setWindowTitle(title + QStringLiteral(" - ") + QtText(base));
    }
    InitialColor = CurrentColor = static_cast<uint32_t>(params.Color);
    RgbToHsl(CurrentColor, H, S, B);
    Mode = params.Options;

    if (params.OfferStyle) {
        const int kind = params.EightStyles != 0 ? 1 : 0;
        if (kind != StyleListKind) {
            const bool wasUpdating = UpdatingEdits;
            UpdatingEdits = true;
            CbStyle->clear();
            for (int i = 0; i <= (kind == 1 ? 7 : 2); ++i)
                CbStyle->addItem(QString::number(i));
            StyleListKind = kind;
            UpdatingEdits = wasUpdating;
        }
        InitialStyle = params.FillStyle;
        CbStyle->setCurrentIndex(params.FillStyle >= 0 && params.FillStyle < CbStyle->count() ? params.FillStyle : -1);
    } else {
        InitialStyle = 0;
    }
    SetShown(CbStyle, params.OfferStyle);
    LbStyle->setVisible(params.OfferStyle);
    HatchColor = params.HatchColor;

    if (params.OfferTransparency) {
        InitialTransparency = params.Transparency;
        EdTransp->setText(params.Transparency < 0 ? QStringLiteral("?") : QString::number(params.Transparency));
    } else {
        InitialTransparency = 0;
    }
    SetShown(EdTransp, params.OfferTransparency);
    LbTransp->setVisible(params.OfferTransparency);
    ImgTransp->setVisible(params.OfferTransparency);

    TextureName = params.OfferTexture ? params.Texture : CPlStringW();
    TextureFlags = 0;
    for (QWidget* widget : {static_cast<QWidget*>(LbTexture), static_cast<QWidget*>(BtnTextureRemove),
                            static_cast<QWidget*>(BtnTextureColorPick), static_cast<QWidget*>(ImgTexture)})
        widget->setVisible(params.OfferTexture);
    if (params.OfferTexture) {
        const int section = texts.FindSection("ObjectAdvancedPropertiesDlg");
        QString caption = QtText(texts.GetText(section, 2, u"Texture"));
        if ((Mode & kPlColorModeNo3DWord) == 0)
            caption += QStringLiteral(" (") + QtText(texts.GetMessageText(48, u"3D")) + QStringLiteral(")");
        LbTexture->setText(caption + QStringLiteral(":"));
    }
    SetShown(ChkTiling, params.OfferAppearance && (Mode & kPlColorModeNoTiles) == 0);
    if (params.OfferAppearance) {
        CPlAppearance appearance = params.Appearance;
        LoadAppearance(appearance);
        UpdateAspectLock();
    }
    ChkTilingClick();
}

void TFormColorSelect::FormShow()
{
    GetRecentColors(ProjectColors, 20);
    ColorChanged();
    Filling = false;
    CPlAppearance current;
    ReadAppearance(current);
    SelectedProject = ProjectColors.IndexOf(current);
    SelectedStd = -1;
    const int favourite = Favorites.IndexOf(current);
    SelectedFavorite = -2;
    SelectFavorite(favourite);
    PaintSwatchGrid(ImgStd);
    PaintSwatchGrid(ImgLastUsed);
    PaintSwatchGrid(ImgFavorite);
    PaintTexturePreview();
    const QString unit = QString::fromLatin1(UnitLongNames[std::clamp(UnitIndex, 0, kPlUnitCount - 1)]);
    LbTileWidthUnit->setText(unit);
    LbTileHeightUnit->setText(unit);
    BtnOK->setFocus();
}

void TFormColorSelect::ReadToParams(CPlColorDialogParams& params)
{
    params.Color = static_cast<int32_t>(CurrentColor);
    params.FillStyle = CbStyle->currentIndex();
    if (EdTransp->text() == QStringLiteral("?"))
        params.Transparency = -1;
    else
        params.Transparency = TranspNumber();
    params.Texture = TextureName;
    ReadAppearance(params.Appearance);
    SaveFavorites();
}

void TFormColorSelect::ReadAppearance(CPlAppearance& appearance)
{
    appearance.color = CurrentColor;
    appearance.texture = TextureName;
    const bool transparency = ShownFlag(EdTransp);
    if (transparency)
        appearance.transparency = static_cast<int16_t>(TranspNumber());
    appearance.tiles = ChkTiling->isChecked() ? 1 : 0;
    for (int i = 0; i < 4; ++i)
        if (RbTile[i]->isChecked())
            appearance.tileAngle = i * 45;
    appearance.tileWidth = StoredTileWidth;
    appearance.tileHeight = StoredTileHeight;
    const int grey = static_cast<int>(std::trunc(IntOf(EdJoint->text()) * 255 * 0.01 + 0.5));
    appearance.jointColor = static_cast<uint32_t>(Clamp(grey, 0, 255)) * 0x010101u;
    if (!ChkJoints->isChecked())
        appearance.jointColor |= 0xEF000000u;
    static const int kPatterns[3] = {kPlTilePatternGrid, kPlTilePatternBricks, kPlTilePatternCheckered};
    appearance.tilePattern = kPatterns[DesignIndex()];
    appearance.color = static_cast<uint32_t>(Tile1.color);
    appearance.color2 = static_cast<uint32_t>(Tile2.color);
    appearance.texture = Tile1.texture;
    appearance.texture2 = Tile2.texture;
    if (transparency) {
        appearance.transparency = static_cast<int16_t>(Tile1.transparency);
        appearance.transparency2 = static_cast<int16_t>(Tile2.transparency);
    }
    appearance.textureOptions = TextureFlags;
    appearance.textureKey = LibraryItemFile;
    appearance.DropGeneratedTexture(true);
}

// ---- Colour changes

void TFormColorSelect::ColorChanged()
{
    SelectFavorite(-1);
    if (SelectedStd != -1) {
        SelectedStd = -1;
        PaintSwatchGrid(ImgStd);
    }
    if (SelectedProject != -1) {
        SelectedProject = -1;
        PaintSwatchGrid(ImgLastUsed);
    }
    RbHSBClick();
    PaintResult();
    PaintPicker();
    CPlMaterial& tile = SelectedTile();
    tile.color = static_cast<int32_t>(CurrentColor);
    if (ShownFlag(EdTransp))
        tile.transparency = TranspNumber();
    if ((TextureFlags & kPlTextureOptionBlend) == 0 && RbTileCheck2->isChecked())
        Tile2.texture = TextureName;
    if (TextureFlags & (kPlTextureOptionTint | kPlTextureOptionBlend)) {
        PaintTexturePreview();
    } else {
        PaintTileThumbnails();
        PaintPatternPreview();
    }
    PaintTileColorSwatches();
}

void TFormColorSelect::RbHSBClick()
{
    const bool rgb = RgbMode();
    LbH->setText(rgb ? QStringLiteral("R:") : QStringLiteral("H:"));
    LbS->setText(rgb ? QStringLiteral("G:") : QStringLiteral("S:"));
    // "G:" is wider than "S:".
    for (QLabel* label : {LbH, LbS})
        label->resize(label->size().expandedTo(label->sizeHint()));
    if (!UpdatingEdits) {
        const bool wasUpdating = UpdatingEdits;
        UpdatingEdits = true;
        if (CurrentColor == kPlColorDiffers) {
            for (QLineEdit* edit : {EdH, EdS, EdB})
                edit->setText(QStringLiteral("?"));
        } else if (rgb) {
            EdH->setText(QString::number(CurrentColor & 0xFF));
            EdS->setText(QString::number((CurrentColor >> 8) & 0xFF));
            EdB->setText(QString::number((CurrentColor >> 16) & 0xFF));
        } else {
            EdH->setText(QString::number(static_cast<unsigned>(H)));
            EdS->setText(QString::number(static_cast<unsigned>(S)));
            EdB->setText(QString::number(static_cast<unsigned>(B)));
        }
        UpdatingEdits = wasUpdating;
    }
    if (!UpdatingHtml)
        EdHTML->setText(QtText(ColorToHtml(CurrentColor)));
    for (CPlImageBox* slider : {ImgH, ImgS, ImgB, ImgTransp})
        PaintSlider(slider);
}

void TFormColorSelect::EdHChange(QLineEdit* edit)
{
    if (edit == EdTransp) {
        SelectedTile().transparency = TranspNumber();
        PaintSlider(ImgTransp);
        PaintResult();
        return;
    }
    if (edit == EdJoint) {
        PaintSlider(ImgJoint);
        PaintPatternPreview();
        return;
    }
    if (UpdatingEdits)
        return;
    UpdatingEdits = true;
    const int value = IntOf(edit->text());
    if (RgbMode()) {
        const uint32_t channel = static_cast<uint32_t>(Clamp(value, 0, 255));
        uint32_t colour = CurrentColor == kPlColorDiffers ? 0 : CurrentColor & 0xFFFFFF;
        const int shift = edit == EdH ? 0 : edit == EdS ? 8 : 16;
        colour = (colour & ~(0xFFu << shift)) | (channel << shift);
        CurrentColor = colour;
        RgbToHsl(CurrentColor, H, S, B);
    } else {
        if (edit == EdH)
            H = Clamp(value, 0, 360);
        else if (edit == EdS)
            S = Clamp(value, 0, 100);
        else
            B = Clamp(value, 0, 100);
        CurrentColor = HslToRgb(H, S, B);
    }
    ColorChanged();
    UpdatingEdits = false;
}

void TFormColorSelect::EdHTMLChange()
{
    if (UpdatingHtml)
        return;
    uint32_t colour = 0;
    if (!HtmlToColor(PlText(EdHTML->text().toLower()), colour))
        return;
    UpdatingHtml = true;
    CurrentColor = colour;
    RgbToHsl(CurrentColor, H, S, B);
    ColorChanged();
    UpdatingHtml = false;
}

// ---- Sliders

int TFormColorSelect::SliderValue(CPlImageBox* slider, int& range) const
{
    range = 100;
    if (slider == ImgTransp)
        return TranspNumber();
    if (slider == ImgJoint)
        return Clamp(IntOf(EdJoint->text()), 0, 100);
    if (RgbMode()) {
        range = 255;
        const int shift = slider == ImgH ? 0 : slider == ImgS ? 8 : 16;
        return static_cast<int>((CurrentColor >> shift) & 0xFF);
    }
    if (slider == ImgH) {
        range = 360;
        return H;
    }
    return slider == ImgS ? S : B;
}

void TFormColorSelect::PaintSlider(CPlImageBox* slider)
{
    QPainter& painter = ImagePainter(slider);
    const int width = slider->width(), height = slider->height();
    painter.fillRect(0, 0, width, height, palette().color(QPalette::Button));
    painter.fillRect(4, 0, width - 8, height, Qt::white);
    FrameRect(painter, QRect(4, 0, width - 8, height), kPlFrameGrey);
    const int w = width - 9;
    const bool rgb = RgbMode();
    for (int i = 0; i < w; ++i) {
        uint32_t colour = 0xFFFFFF;
        const int level = w > 1 ? i * 255 / (w - 1) : 0;
        if (slider == ImgTransp) {
            continue;
        } else if (slider == ImgJoint || (!rgb && slider == ImgB)) {
            colour = static_cast<uint32_t>(level) * 0x010101u;
        } else if (rgb) {
            const int shift = slider == ImgH ? 0 : slider == ImgS ? 8 : 16;
            colour = static_cast<uint32_t>(level) << shift;
        } else if (slider == ImgH) {
            colour = HslToRgb(i * 360 / w, 100, 50);
        } else {
            colour = HslToRgb(H, 100, w > 1 ? i * 50 / (w - 1) : 0);
        }
        painter.fillRect(5 + i, 1, 1, height - 2, ColorRefColor(colour));
    }
    int range = 100;
    const int value = SliderValue(slider, range);
    bool marker = CurrentColor != kPlColorDiffers;
    if (slider == ImgTransp) {
        marker = EdTransp->text() != QStringLiteral("?");
        if (EdTransp->isEnabled()) {
            const int bar = static_cast<int>(std::trunc(value * w / 100.0 + 1.5));
            painter.fillRect(5, 1, std::min(bar, w), height - 2, ColorRefColor(0xFFA0A0));
        }
    } else if (slider == ImgJoint) {
        marker = true;
    }
    if (marker) {
        const int x = 5 + static_cast<int>(std::trunc((w - 2) * static_cast<double>(value) / range + 0.5));
        painter.setPen(Qt::black);
        painter.setBrush(Qt::white);
        const QPoint top[3] = {QPoint(x - 4, 0), QPoint(x + 4, 0), QPoint(x, 5)};
        const QPoint bottom[3] = {QPoint(x - 4, height - 1), QPoint(x + 4, height - 1), QPoint(x, height - 6)};
        painter.drawPolygon(top, 3);
        painter.drawPolygon(bottom, 3);
    }
    Finish(slider);
}

void TFormColorSelect::ImgHMouseDown(CPlImageBox* slider, int x, int buttons)
{
    if ((buttons & 1) == 0)
        return;
    slider->grabMouse();
    DraggingSlider = true;
    ImgHMouseMove(slider, x);
}

void TFormColorSelect::ImgHMouseMove(CPlImageBox* slider, int x)
{
    if (!DraggingSlider)
        return;
    const int a = std::max(1, slider->width() - 10);
    const int along = x - 5;
    if (slider == ImgTransp) {
        EdTransp->setText(QString::number(Clamp(along * 100 / a, 0, 100)));
        EdHChange(EdTransp);
        ColorChanged();
        return;
    }
    if (slider == ImgJoint) {
        EdJoint->setText(QString::number(Clamp(along * 100 / a, 0, 100)));
        PaintSlider(ImgJoint);
        PaintPatternPreview();
        return;
    }
    if (RgbMode()) {
        const uint32_t channel = static_cast<uint32_t>(Clamp(along * 255 / a, 0, 255));
        const int shift = slider == ImgH ? 0 : slider == ImgS ? 8 : 16;
        uint32_t colour = CurrentColor == kPlColorDiffers ? 0 : CurrentColor & 0xFFFFFF;
        CurrentColor = (colour & ~(0xFFu << shift)) | (channel << shift);
        RgbToHsl(CurrentColor, H, S, B);
    } else {
        if (slider == ImgH)
            H = Clamp(along * 359 / a, 0, 359);
        else if (slider == ImgS)
            S = Clamp(along * 100 / a, 0, 100);
        else
            B = Clamp(along * 100 / a, 0, 100);
        CurrentColor = HslToRgb(H, S, B);
    }
    ColorChanged();
}

void TFormColorSelect::ImgHMouseUp()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    DraggingSlider = false;
}

// ---- Picker

namespace {

int HueAt(int x, int y, int cx, int cy)
{
    double d = std::hypot(x - cx, y - cy);
    if (d == 0.0)
        d = 1.0;
    const double u = (cy - y) / d;
    double angle = u < -1.0 ? 180.0 : u > 1.0 ? 0.0 : std::acos(u) * 180.0 / M_PI;
    if (x < cx)
        angle = -angle;
    return static_cast<int>(std::trunc(angle + 360.5)) % 360;
}

}  // namespace

void TFormColorSelect::PaintPicker()
{
    const int width = ImgPicker->width(), height = ImgPicker->height();
    const int cx = width / 2, cy = height / 2;
    if (m_ring.isNull()) {
        m_ringOuter = cx;
        m_ringInner = 3 * m_ringOuter / 4;
        m_ring = QImage(width, height, QImage::Format_RGB32);
        m_ring.fill(palette().color(QPalette::Button));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d > m_ringInner && d < m_ringOuter)
                    m_ring.setPixelColor(x, y, ColorRefColor(HslToRgb(HueAt(x, y, cx, cy), 100, 50)));
            }
    }
    QPainter& painter = ImagePainter(ImgPicker);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(0, 0, m_ring);
    const int R = m_ringOuter, r = m_ringInner;
    const int n = r - 10;
    for (int i = 0; i <= 2 * n; ++i) {
        const int m = i <= n ? i : 2 * n - i;
        const int x0 = cx - m;
        const int y = cy - n + i;
        for (int j = 0; j <= 2 * m; ++j)
            painter.fillRect(x0 + j, y, 1, 1,
                             ColorRefColor(HslToRgb(H, j * 100 / (2 * m + 1), 100 - i * 100 / (2 * n + 1))));
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(ColorRefColor(kPlFrameGrey));
    const QPoint diamond[5] = {QPoint(cx, cy - n - 1), QPoint(cx + n + 1, cy), QPoint(cx, cy + n + 1),
                               QPoint(cx - n - 1, cy), QPoint(cx, cy - n - 1)};
    painter.drawPolyline(diamond, 5);
    painter.drawEllipse(QRect(cx - R, cy - R, 2 * R + 1, 2 * R + 1));
    painter.drawEllipse(QRect(cx - r, cy - r, 2 * r + 1, 2 * r + 1));
    if (CurrentColor != kPlColorDiffers) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        const int k = static_cast<int>(std::trunc((100 - B) * (2 * n + 1) * 0.01 + 0.5));
        const int m = k > n ? 2 * n - k : k;
        const int x = cx - m + static_cast<int>(std::trunc((2 * m + 1) * S * 0.01 + 0.5));
        Marker(painter, x, cy - n + k, 12);
        const double hue = H * M_PI / 180.0;
        Marker(painter, static_cast<int>(std::sin(hue) * (R + r) / 2 + cx),
               static_cast<int>(cy - std::cos(hue) * (R + r) / 2), 12);
    }
    Finish(ImgPicker);
}

void TFormColorSelect::ImgPickerMouseMove(int x, int y)
{
    const int cx = ImgPicker->width() / 2, cy = ImgPicker->height() / 2;
    const int R = m_ringOuter > 0 ? m_ringOuter : cx;
    const int r = m_ringInner > 0 ? m_ringInner : 3 * R / 4;
    const int n = r - 10;
    const double d = std::hypot(x - cx, y - cy);
    if (DraggingPicker == 1 || (DraggingPicker == 0 && d > r && d < R)) {
        if (DraggingPicker == 1) {
            H = HueAt(x, y, cx, cy);
            CurrentColor = HslToRgb(H, S, B);
            ColorChanged();
        } else {
            ImgPicker->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
            ImgPicker->setProperty("Tag", 1);
        }
        return;
    }
    int row = y - cy + n;
    if (DraggingPicker == 2)
        row = Clamp(row, 0, 2 * n);
    if (row >= 0 && row <= 2 * n) {
        const int m = row <= n ? row : 2 * n - row;
        int col = x - cx + m;
        if (DraggingPicker == 2)
            col = Clamp(col, 0, 2 * m);
        if (col >= 0 && col <= 2 * m) {
            if (DraggingPicker == 2) {
                S = m == 0 ? 0 : Clamp(col * 100 / (2 * m), 0, 100);
                B = Clamp(100 - row * 100 / (2 * n), 0, 100);
                CurrentColor = HslToRgb(H, S, B);
                ColorChanged();
            } else {
                ImgPicker->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
                ImgPicker->setProperty("Tag", 2);
            }
            return;
        }
    }
    ImgPicker->unsetCursor();
    ImgPicker->setProperty("Tag", 0);
}

void TFormColorSelect::ImgPickerMouseDown(int x, int y, int buttons)
{
    ImgPickerMouseMove(x, y);
    const int tag = ImgPicker->property("Tag").toInt();
    if ((buttons & 1) == 0 || tag <= 0)
        return;
    ImgPicker->grabMouse();
    DraggingPicker = tag;
    ImgPickerMouseMove(x, y);
}

void TFormColorSelect::ImgPickerMouseUp()
{
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    DraggingPicker = 0;
}

// ---- Grids

void TFormColorSelect::PaintSwatchGrid(CPlImageBox* grid)
{
    QPainter& painter = ImagePainter(grid);
    const int width = grid->width(), height = grid->height();
    painter.fillRect(0, 0, width, height, palette().color(QPalette::Button));
    FrameRect(painter, QRect(0, 0, width, height), kPlFrameGrey);
    const int c = (width - 1) / 10;
    const CPlMaterialList* list = grid == ImgLastUsed ? &ProjectColors : grid == ImgFavorite ? &Favorites : nullptr;
    const int count = list != nullptr ? std::min(list->Count(), 50) : 50;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 10) * c, y = (i / 10) * c;
        if (y + c > height)
            break;
        uint32_t colour = kPlStandardPalette[i < 50 ? i : 0];
        int transparency = 0;
        QImage picture;
        if (list != nullptr) {
            CPlAppearance appearance = list->items[static_cast<size_t>(i)].appearance;
            colour = appearance.color;
            transparency = appearance.transparency;
            bool owned = false;
            CPlPicBuf* buffer = appearance.GetPicture(owned, true, false);
            if (buffer != nullptr) {
                picture = PictureImage(buffer).copy();  // the picture goes below
                if (owned)
                    buffer->Release();
            }
            appearance.DropGeneratedTexture(false);
        }
        if (!picture.isNull()) {
            const QRect cell(x + 1, y + 1, c - 1, c - 1);
            const double aspect = static_cast<double>(cell.width()) / cell.height();
            const CPlAppearance& entry = list->items[static_cast<size_t>(i)].appearance;
            const double widthCm = entry.tileWidth * UnitCentimetres(UnitIndex);
            if ((entry.textureOptions & kPlTextureOptionPhysicalSize) && widthCm > 100.0) {
                // A real-size sample shows one metre of it, as much as a cell stands for.
                const int part = std::max(1, static_cast<int>(std::trunc(picture.width() * 100.0 / widthCm + 0.5)));
                picture = picture.copy((picture.width() - part) / 2, 0, part, picture.height());
            }
            int cropW = picture.width(), cropH = picture.height();
            if (cropW > cropH * aspect)
                cropW = static_cast<int>(cropH * aspect);
            else
                cropH = static_cast<int>(cropW / aspect);
            painter.drawImage(cell, picture,
                              QRect((picture.width() - cropW) / 2, (picture.height() - cropH) / 2, cropW, cropH));
        } else {
            painter.setPen(ColorRefColor(kPlFrameGrey));
            painter.setBrush(ColorRefColor(colour, (100 - std::clamp(transparency, 0, 100)) * 255 / 100));
            painter.drawRect(QRect(x, y, c, c));
        }
    }
    const int selected = grid == ImgStd ? SelectedStd : grid == ImgLastUsed ? SelectedProject : SelectedFavorite;
    if (selected >= 0 && selected < count) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        Marker(painter, (selected % 10) * c + c / 2, (selected / 10) * c + c / 2, 13);
    }
    Finish(grid);
}

void TFormColorSelect::ImgStdMouseDown(CPlImageBox* grid, int x, int y)
{
    if (x <= 0 || y <= 0 || x >= grid->width() || y >= grid->height())
        return;
    const int c = (grid->width() - 1) / 10;
    const int index = (y / c) * 10 + x / c;
    if (grid == ImgStd) {
        if (index >= 50)
            return;
        CurrentColor = kPlStandardPalette[index];
        RgbToHsl(CurrentColor, H, S, B);
        ColorChanged();
        SelectedStd = index;
        PaintSwatchGrid(ImgStd);
        return;
    }
    CPlMaterialList& list = grid == ImgLastUsed ? ProjectColors : Favorites;
    if (index >= list.Count())
        return;
    const CPlMatTableItem item = list.items[static_cast<size_t>(index)];
    ApplyMaterialItem(item);
    RgbToHsl(CurrentColor, H, S, B);
    ColorChanged();
    if (grid == ImgLastUsed) {
        SelectedProject = index;
        PaintSwatchGrid(ImgLastUsed);
    } else {
        SelectFavorite(index);
    }
}

void TFormColorSelect::ImgLastUsedMouseMove(CPlImageBox* grid, int x, int y)
{
    const int c = (grid->width() - 1) / 10;
    const CPlMaterialList& list = grid == ImgLastUsed ? ProjectColors : Favorites;
    const int index = x > 0 && y > 0 ? (y / c) * 10 + x / c : -1;
    QString hint;
    if (index >= 0 && index < list.Count()) {
        grid->setCursor(ProgramCursor(EPlProgramCursor::Dropper));
        const CPlMatTableItem& item = list.items[static_cast<size_t>(index)];
        hint = QtText(item.name);
        if (item.appearance.tiles == 1) {
            if (!hint.isEmpty())
                hint += QLatin1Char('\n');
            hint += ChkTiling->text();
        }
    } else {
        grid->unsetCursor();
    }
    if (grid->toolTip() != hint)
        grid->setToolTip(hint);
}

void TFormColorSelect::ApplyMaterialItem(const CPlMatTableItem& item)
{
    const CPlAppearance& appearance = item.appearance;
    CurrentColor = appearance.color;
    if (ShownFlag(EdTransp))
        EdTransp->setText(QString::number(appearance.transparency));
    if (ShownFlag(ImgTexture)) {
        TextureName = appearance.texture;
        if (!RbTileCheck1->isEnabled() || RbTileCheck1->isChecked()) {
            TextureFlags = appearance.textureOptions;
            UpdateTileColorControls();
        }
        PaintTexturePreview();
    }
    if (ShownFlag(ChkTiling) && appearance.tiles != 0 && !Checkered()) {
        CPlAppearance copy = appearance;
        LoadAppearance(copy);
        ChkTilingClick();
    } else {
        CPlMaterial& tile = SelectedTile();
        tile.color = static_cast<int32_t>(appearance.color);
        tile.texture = appearance.texture;
        tile.transparency = appearance.transparency;
    }
}

// ---- Favourites

void TFormColorSelect::LoadFavorites(const CPlStringW& path, const CPlStringW& legacyText)
{
    Favorites.path = path;
    Favorites.ImportLegacyText(legacyText);
    Favorites.Load();
}

void TFormColorSelect::SaveFavorites()
{
    if (Favorites.Save())
        return;
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    CurrentAppHelper()->ShowMessageBox(texts.GetMessageText(28, u"Cannot open file") + u"\n" + Favorites.path,
                                       texts.GetMessageText(34, u"Error"), kPlMsgOk | kPlMsgIconError, this);
}

void TFormColorSelect::SelectFavorite(int index)
{
    if (index == SelectedFavorite)
        return;
    SelectedFavorite = index;
    BtnFavColorRemove->setEnabled(index != -1);
    BtnFavColorRename->setEnabled(index != -1);
    PaintSwatchGrid(ImgFavorite);
}

namespace {

bool AskWithRenameForm(QWidget* parent, const QString& caption, QString& name)
{
    TFormRename form(parent);
    form.Localize();
    if (!caption.isEmpty())
        form.setWindowTitle(caption);
    form.EdText->setText(name);
    if (form.ShowModal() != kPlRenameOk)
        return false;
    name = form.EdText->text();
    return true;
}

}  // namespace

void TFormColorSelect::BtnFavColorAddClick()
{
    const QString caption = QtText(CPlLocalize::GetInstance()->GetMessageText(148, u"Add Color"));
    QString name;
    const bool ok = askName ? askName(caption, name) : AskWithRenameForm(this, caption, name);
    if (!ok)
        return;
    CPlMatTableItem item;
    item.name = PlText(name);
    if (ShownFlag(ChkTiling) && ChkTiling->isChecked()) {
        ReadAppearance(item.appearance);
    } else {
        item.appearance.color = CurrentColor;
        item.appearance.transparency = static_cast<int16_t>(TranspNumber());
        item.appearance.texture = TextureName;
        item.appearance.textureKey = LibraryItemFile;
    }
    if (Favorites.Count() < 30)
        Favorites.items.push_back(item);
    else
        Favorites.items[29] = item;
    // Saved at once: a Cancel of the chooser, or the program ending before the next
    // OK, must not lose the user's new favourite.
    SaveFavorites();
    PaintSwatchGrid(ImgFavorite);
}

void TFormColorSelect::BtnFavColorRemoveClick()
{
    const int index = SelectedFavorite;
    if (index < 0 || index >= Favorites.Count())
        return;
    for (int i = index; i + 1 < Favorites.Count(); ++i)
        Favorites.items[static_cast<size_t>(i)] = Favorites.items[static_cast<size_t>(i) + 1];
    Favorites.RemoveLast();
    SaveFavorites();
    SelectFavorite(-1);
}

void TFormColorSelect::BtnFavColorRenameClick()
{
    const int index = SelectedFavorite;
    if (index < 0 || index >= Favorites.Count())
        return;
    QString name = QtText(Favorites.items[static_cast<size_t>(index)].name);
    const bool ok = askName ? askName(QString(), name) : AskWithRenameForm(this, QString(), name);
    if (!ok)
        return;
    Favorites.items[static_cast<size_t>(index)].name = PlText(name);
    SaveFavorites();
}

// ---- Result, style and texture box

void TFormColorSelect::PaintResult()
{
    QPainter& painter = ImagePainter(ImgResult);
    const int w = ImgResult->width(), h = ImgResult->height();
    if (StyleListKind == 1) {
        painter.fillRect(0, 0, w, h, palette().color(QPalette::Base));
        FrameRect(painter, QRect(0, 0, w, h), kPlFrameGrey);
        // Each half as the plan fills an object: outline in the colour, the fill pattern
        // with the hatch colour.
        std::unique_ptr<CPlDC> dc(CPlDC::Create(ImgResult->Control().GetCanvasHdc(), true, false));
        dc->SetAntialias(false);
        const auto half = [&](int left, int right, uint32_t colour, int style, int transparency) {
            if (colour == kPlColorDiffers) {
                painter.fillRect(QRect(left, 3, right - left, h - 6), Qt::white);
                return;
            }
            const int alpha = transparency > 0
                ? std::clamp(static_cast<int>(std::trunc((25500 - transparency * 255) * 0.01 + 0.5)), 0, 255)
                : 255;
            dc->SetBkMode(kPlBkTransparent);
            dc->PushPen(kPlPenSolid, 1, colour & 0xFFFFFF, static_cast<uint8_t>(alpha));
            dc->PushFillBrush(colour & 0xFFFFFF, std::clamp(style, 0, 7), static_cast<uint8_t>(alpha), HatchColor);
            dc->Rectangle(left, 3, right, h - 3);
            dc->PopBrush();
            dc->PopPen();
        };
        const int style = CbStyle->isEnabled() && CbStyle->currentIndex() >= 0 ? CbStyle->currentIndex() : 0;
        const int transparency = EdTransp->isEnabled() ? TranspNumber() : InitialTransparency;
        half(3, w / 2, InitialColor, InitialStyle, InitialTransparency);
        half(w / 2, w - 3, CurrentColor, style, transparency);
    } else {
        painter.setPen(ColorRefColor(kPlFrameGrey));
        painter.setBrush(ColorRefColor(CurrentColor & 0xFFFFFF));
        painter.drawRect(QRect(0, 0, w - 1, h - 1));
        painter.fillRect(QRect(1, 1, w / 2 - 1, h - 1), ColorRefColor(InitialColor & 0xFFFFFF));
    }
    Finish(ImgResult);
}

void TFormColorSelect::CbStyleChange()
{
    PaintResult();
}

void TFormColorSelect::CbStyleDrawItem(QPainter& painter, const QRect& rect, int index, bool selected)
{
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    if (index < 0)
        return;
    constexpr uint32_t kInk = 0x404040;
    CPlDeviceContext device(&painter);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
    dc->SetAntialias(true);
    const int left = rect.left() + 2, top = rect.top() + 2;
    const int right = rect.right() + 1 - 2, bottom = rect.bottom() + 1 - 2;
    if (StyleListKind == 1) {
        dc->SetBkMode(kPlBkTransparent);
        dc->PushPen(kPlPenSolid, 1, kInk, 255);
        dc->PushFillBrush(kInk, index, 255, kPlNoHatchColor);
        dc->Rectangle(left, top, right, bottom);
        dc->PopBrush();
        dc->PopPen();
    } else {
        const int pen = index == 1 ? kPlPenDot : index == 2 ? kPlPenDashDot : kPlPenSolid;
        const int middle = (top + bottom) / 2;
        dc->PushPen(pen, 2, kInk, 255);
        dc->Line(left, middle, right, middle);
        dc->PopPen();
    }
}

void TFormColorSelect::PaintTexturePreview()
{
    if (Filling)
        return;
    QPainter& painter = ImagePainter(ImgTexture);
    const int w = ImgTexture->width(), h = ImgTexture->height();
    painter.fillRect(0, 0, w, h, palette().color(QPalette::Button));
    PictureShown = false;
    if (!TextureName.IsEmpty() && TextureName != u"?") {
        QImage picture;
        if (TextureFlags & (kPlTextureOptionTint | kPlTextureOptionBlend)) {
            CPlAppearance appearance;
            ReadAppearance(appearance);
            appearance.tiles = 0;
            bool owned = false;
            if (CPlPicBuf* buffer = appearance.GetGeneratedPicture(owned, false, true)) {
                picture = PictureImage(buffer).copy();  // the picture goes below
                if (owned)
                    buffer->Release();
            }
            appearance.DropGeneratedTexture(false);
        }
        if (picture.isNull()) {
            if (CPlPicBuf* buffer = LoadPicture(TextureName.c_str(), false, true)) {
                picture = PictureImage(buffer).copy();  // the picture goes below
                buffer->Release();
            }
        }
        if (!picture.isNull() && picture.height() > 0) {
            LockRatio = static_cast<double>(picture.width()) / picture.height();
            const double widthCm = StoredTileWidth * UnitCentimetres(UnitIndex);
            QRect target;
            if ((TextureFlags & kPlTextureOptionPhysicalSize) && StoredTileWidth > 0.0 && widthCm > 200.0) {
                // A real-size sample: two metres of it, centred, filling the box.
                target = QRect(2, 2, w - 4, h - 4);
                const int cropW = std::clamp(static_cast<int>(std::trunc(picture.width() * 200.0 / widthCm + 0.5)), 1,
                                             picture.width());
                const int cropH = std::clamp(cropW * target.height() / target.width(), 1, picture.height());
                painter.drawImage(target, picture,
                                  QRect((picture.width() - cropW) / 2, (picture.height() - cropH) / 2, cropW, cropH));
            } else {
                const double scale = std::min({1.0, (w - 4.0) / picture.width(), (h - 4.0) / picture.height()});
                const int pw = std::max(1, static_cast<int>(picture.width() * scale));
                const int ph = std::max(1, static_cast<int>(picture.height() * scale));
                target = QRect(w - 2 - pw, 2, pw, ph);
                painter.drawImage(target, picture);
            }
            const QRect frame = target.adjusted(-2, -2, 2, 2);
            FrameRect(painter, frame, kPlFrameGrey);
            if (TextureFlags & (kPlTextureOptionTint | kPlTextureOptionBlend))
                painter.drawImage(frame.right() + 1 - 12, frame.bottom() + 1 - 12, ColourableTextureIcon());
            PictureShown = true;
        }
    }
    if (!PictureShown) {
        FrameRect(painter, QRect(0, 0, w, h), kPlFrameGrey, Qt::DotLine);
        CPlLocalize& texts = *CPlLocalize::GetInstance();
        const CPlStringW text = TextureName == u"?" ? texts.GetMessageText(37, u"differ.")
            : TextureName.IsEmpty()                 ? texts.GetMessageText(155, u"Click to select texture")
                                                    : texts.GetMessageText(34, u"Error");
        painter.setPen(ColorRefColor(0x505050));
        painter.drawText(QRect(2, 2, w - 4, h - 4), Qt::AlignCenter | Qt::TextWordWrap, QtText(text));
    }
    Finish(ImgTexture);
    BtnTextureColorPick->setEnabled(PictureShown);
    BtnTextureRemove->setEnabled(!TextureName.IsEmpty());
    PaintTileThumbnails();
}

void TFormColorSelect::ImgTextureClick()
{
    if (!chooseTexture)
        return;
    CPlStringW texture = TextureName;
    CPlStringW key = LibraryItemFile;
    int flags = TextureFlags;
    double width = StoredTileWidth;
    SPlTextureTileSizes sizes;
    if (LibrarySizes(sizes))
        width = StoredTileWidth * sizes.tileWidth / sizes.pictureWidth;
    if (!chooseTexture(texture, flags, key, width))
        return;
    LoadingAppearance = true;
    TextureName = texture;
    LibraryItemFile = key;
    const bool sized = width > 0.0;
    if (sized)
        StoredTileWidth = width;
    if (!RbTileCheck1->isEnabled() || RbTileCheck1->isChecked())
        TextureFlags = flags;
    SelectedTile().texture = TextureName;
    if ((sized || (!TextureName.IsEmpty() && (Mode & kPlColorModeTextureForcesTiles))) && ShownFlag(ChkTiling)
        && !ChkTiling->isChecked()) {
        ChkTiling->setChecked(true);
        LoadingAppearance = false;
        ChkTilingClick();
        LoadingAppearance = true;
    }
    PaintTexturePreview();
    if (sized) {
        const double height = width / LockRatio;
        ShowTileSize(&width, &height);
    } else if (StoredTileWidth > 0.0) {
        TileRatio = LockRatio;
        StoredTileHeight = StoredTileWidth / LockRatio;
        EdTileHeight->setText(QtText(FormatLength(StoredTileHeight, 3, false)));
    }
    UpdateAspectLock();
    if ((Mode & kPlColorModeTextureForcesTiles) && ShownFlag(ChkTiling)) {
        ChkTiling->setChecked(true);
        ChkTiling->setEnabled(false);
    }
    PaintTileThumbnails();
    UpdateTileColorControls();
    LoadingAppearance = false;
}

void TFormColorSelect::BtnTextureRemoveClick()
{
    LoadingAppearance = true;
    TextureName.clear();
    LibraryItemFile.clear();
    LockRatio = TileRatio = 1.0;
    TextureFlags = 0;
    if (ChkTileAspectLock->isChecked())
        EdTileHeight->setText(EdTileWidth->text());
    double width = 0.0, height = 0.0;
    bool widthValid = false, heightValid = false;
    ReadTileSize(width, widthValid, heightValid, height);
    if (widthValid && width > 0.0)
        StoredTileWidth = width;
    if (heightValid && height > 0.0)
        StoredTileHeight = height;
    PaintTexturePreview();
    if ((Mode & kPlColorModeTextureForcesTiles) && ShownFlag(ChkTiling))
        ChkTiling->setEnabled(true);
    UpdateTileColorControls();
    SelectedTile().texture.clear();
    UpdateAspectLock();
    PaintTileThumbnails();
    PaintTileColorSwatches();
    LoadingAppearance = false;
}

void TFormColorSelect::BtnTextureColorPickClick()
{
    uint32_t colour = 0;
    if (!GetTextureAverageColor(TextureName, colour))
        return;
    CurrentColor = colour;
    RgbToHsl(CurrentColor, H, S, B);
    ColorChanged();
}

// ---- Language

void TFormColorSelect::Localize()
{
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int messages = texts.FindSection("Messages");
    const auto set = [&texts](int section, int item, const auto& apply) {
        if (section < 0)
            return;
        const CPlStringW text = texts.GetText(section, item, CPlStringW());
        if (!text.IsEmpty())
            apply(QtText(text));
    };
    const auto hint = [](QWidget* widget) {
        return [widget](const QString& text) { widget->setToolTip(QString(text).remove(QLatin1Char('&'))); };
    };
    set(messages, 144, [this](const QString& t) { setWindowTitle(t); });
    set(messages, 143, [this](const QString& t) { LbLastUsed->setText(t); });
    set(messages, 147, [this](const QString& t) { LbFavorite->setText(t); });
    set(messages, 145, hint(BtnTextureColorPick));
    set(messages, 148, hint(BtnFavColorAdd));
    set(messages, 149, hint(BtnFavColorRemove));
    set(messages, 151, [this](const QString& t) {
        GroupTiling->setTitle(t);
        ChkTiling->setText(t);
    });
    set(messages, 152, [this](const QString& t) { LbTileWidth->setText(t); });
    set(messages, 167, [this](const QString& t) { ChkJoints->setText(t); });
    set(messages, 164, [this](const QString& t) { RdgTileDesign->setTitle(t); });
    set(messages, 165, [this](const QString& t) { RbDesign[0]->setText(t); });
    set(messages, 166, [this](const QString& t) { RbDesign[1]->setText(t); });
    set(messages, 153, [this](const QString& t) { RbDesign[2]->setText(t); });
    set(messages, 1, [this](const QString& t) { BtnOK->setText(t); });
    set(messages, 2, [this](const QString& t) { BtnCancel->setText(t); });
    set(texts.FindSection("ObjectPropertiesDlg"), 22, [this](const QString& t) { LbStyle->setText(t); });
    const int advanced = texts.FindSection("ObjectAdvancedPropertiesDlg");
    set(advanced, 11, [this](const QString& t) { LbTransp->setText(t); });
    if (advanced >= 0 || messages >= 0)
        LbTexture->setText(QtText(texts.GetText(advanced, 2, u"Texture")) + QStringLiteral(" (")
                           + QtText(texts.GetMessageText(48, u"3D")) + QStringLiteral("):"));
    const int layers = texts.FindSection("LayersWindow");
    set(layers, 4, hint(BtnTextureRemove));
    set(layers, 5, hint(BtnFavColorRename));
    set(texts.FindSection("RoomPropertiesDlg"), 3, [this](const QString& t) { LbTileHeight->setText(t); });
    set(texts.FindSection("ObjectPopupMenu"), 10,
        [this](const QString& t) { ChkTileAspectLock->setText(QString(t).remove(QLatin1Char('&'))); });
}
