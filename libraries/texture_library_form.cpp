#include "libraries/texture_library_form.h"

#include "drawing/button_pictures.h"
#include "drawing/qt_text.h"
#include "libraries/number_fields.h"
#include "libraries/texture_download_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QLayout>
#include <QToolButton>

#include <cmath>
#include <memory>

#include "core/application_core.h"
#include "document/appearance_swatch.h"
#include "document/length_units.h"
#include "project/project.h"
#include "drawing/device_context.h"
#include "drawing/draw_helpers.h"
#include "drawing/drawing_context.h"
#include "drawing/pic_buf.h"
#include "drawing/pic_repos.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/file_helpers.h"
#include "libraries/work_area.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/number_text.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"
#include "foundation/string_tokenizer.h"

namespace {

enum ETextIndex {
    kCaption,
    kPageAddHint,
    kPageRemoveHint,
    kPageRenameHint,
    kPageMoveUpHint,
    kPageMoveDownHint,
    kCaptionLabel,
    kTileWidthLabel,
    kLinkLabel,
    kTiles,
    kLoadFromFile,
    kSaveToLibHint,
    kPaste,
    kCheckUpdates,
    kNote,
    kNoteLegend,
    kEdit,
    kVisitWebSite,
    kTextureSaveHint,
    kTransferToPage,
    kRemove,
    kOk,
    kCancel,
    kOpenTitle,
    kOpenFilter,
    kFinish,
    kCannotSave
};

constexpr int kDesignedWidth = 788;
constexpr int kDesignedHeight = 463;
constexpr int kMaxCell = 148;
constexpr int kMinCell = 128;
constexpr int kCaptionHeight = 15;
constexpr uint32_t kGridBackground = 0xEEF3FA;  // Windows RGB of 0xFAF3EE
constexpr int kEntryKeyRole = Qt::UserRole;
constexpr int kEntryGreyRole = Qt::UserRole + 1;

// Windows RGB (0x00BBGGRR) as a Qt colour.
QColor FromRgb(uint32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Anchored edges of a control, as the window keeps them while it is resized.
enum EAnchor { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };

class CLineEditText final : public IPlEditText {
public:
    explicit CLineEditText(const QLineEdit& edit) : m_edit(edit) { }
    CPlStringW GetEditText() const override { return PlText(m_edit.text()); }

private:
    const QLineEdit& m_edit;
};

// Page list entries: sub-pages indented, read-only pages greyed in editing mode.
class CEntryDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool grey = index.data(kEntryGreyRole).toBool();
        const bool sub = (index.data(kEntryKeyRole).toInt() & 0xFFFF) != 0;
        const bool selected = option.state & QStyle::State_Selected;
        QColor background = grey ? option.palette.button().color() : option.palette.base().color();
        if (selected)
            background = option.palette.highlight().color();
        painter->fillRect(option.rect, background);
        painter->setPen(grey           ? QColor(Qt::gray)
                            : selected ? option.palette.highlightedText().color()
                                       : option.palette.text().color());
        const QRect text = option.rect.adjusted(sub ? 18 : 2, 1, 0, 0);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 19);
    }
};

QImage DefaultLayerIcon(int index)
{
    QImage icon(10, 10, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    if (index == 14) {
        // A link: two rings.
        painter.setPen(QPen(QColor(0, 70, 200), 1.5));
        painter.drawEllipse(QRectF(0.5, 3, 5, 4));
        painter.drawEllipse(QRectF(4.5, 3, 5, 4));
    } else {
        // A recolourable texture: three colour bands.
        painter.fillRect(0, 0, 10, 4, QColor(220, 40, 40));
        painter.fillRect(0, 3, 10, 4, QColor(40, 170, 40));
        painter.fillRect(0, 6, 10, 4, QColor(40, 80, 220));
    }
    return icon;
}

}  // namespace

// The grid image: the painted grid with the inverted hover frame and drop marker on top.
class TTextureThumbs final : public QWidget {
public:
    explicit TTextureThumbs(TFormTextureLibrary& form) : QWidget(nullptr), m_form(form)
    {
        setObjectName(QStringLiteral("ImgThumbs"));
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_form.m_gridImage);
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        if (m_form.hoverIndex >= 0 && m_form.hoverIndex < m_form.m_grid.count) {
            const CPlIntRect r = m_form.GetCellRect(m_form.hoverIndex);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(QPoint(r.left - 2, r.top - 2), QPoint(r.right + 1, r.bottom + 1)));
        }
        if (m_form.dragState == 2 && m_form.dropIndex >= 0) {
            const CPlIntRect r = m_form.GetCellRect(m_form.dropIndex);
            const int x = m_form.dropAfter ? r.right + 2 : r.left - 2;
            painter.fillRect(QRect(x - 1, r.top, 2, r.bottom - r.top), Qt::black);
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int button = event->button() == Qt::RightButton ? 2 : event->button() == Qt::LeftButton ? 1 : 4;
        m_form.ImgThumbsMouseDown(button, event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_form.ImgThumbsMouseMove(event->position().toPoint().x(), event->position().toPoint().y(),
                                  event->buttons() & Qt::LeftButton);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        m_form.ImgThumbsMouseUp(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        m_form.ImgThumbsDblClick(event->position().toPoint().x(), event->position().toPoint().y());
    }
    void leaveEvent(QEvent*) override { m_form.ImgThumbsMouseLeave(); }

private:
    TFormTextureLibrary& m_form;
};

const std::vector<SPlDialogText>& TFormTextureLibrary::TextTable()
{
    static const std::vector<SPlDialogText> table = {
        {"ObjectAdvancedPropertiesDlg", 2, u"Texture"},
        {"ObjectPropertiesDlg", 33, u"Add Page"},
        {"ObjectPropertiesDlg", 35, u"Remove"},
        {"LayersWindow", 5, u"Rename"},
        {"LayersWindow", 8, u"Move Up"},
        {"LayersWindow", 9, u"Move Down"},
        {"ObjectPropertiesDlg", 4, u"Caption:"},
        {"ObjectPropertiesDlg", 5, u"Width:"},
        {"ObjectPropertiesDlg", 27, u"Link:"},
        {"Messages", 151, u"Tiles"},
        {"Messages", 154, u"Load from file..."},
        {"Messages", 156, u"Save to Library"},
        {"Messages", 157, u"Paste from clipboard"},
        {"Messages", 169, u"Check for updates"},
        {"Messages", 171, u"Use Picture object for placing decorations into the project."},
        {"Messages", 175, u"Color of the texture can be changed"},
        {"MainMenu", 42, u"Edit"},
        {"MainMenu", 40, u"Visit Web Site"},
        {"MainMenu", 7, u"Save as Image..."},
        {"ObjectPropertiesDlg", 36, u"Transfer to Page"},
        {"LayersWindow", 4, u"Remove"},
        {"Messages", 1, u"OK"},
        {"Messages", 2, u"Cancel"},
        {"ObjectAdvancedPropertiesDlg", 8, u"Select Image"},
        {"ObjectAdvancedPropertiesDlg", 9, u"Images"},
        {"Messages", 89, u"Finish"},
        {"TextureLibraryDlg", 1, u"The file could not be written:"},
    };
    return table;
}

TFormTextureLibrary::TFormTextureLibrary(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("FormTextureLibrary"));
    const auto& t = TextTable();
    setWindowTitle(QtText(t[kCaption].text));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(kDesignedWidth, kDesignedHeight);
    setMinimumSize(kDesignedWidth, kDesignedHeight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    std::vector<SPlacedControl> placed;
    auto place = [&](QWidget* widget, int x, int y, int w, int h, int anchors) {
        placed.push_back({widget, QRect(x, y, w, h), anchors});
        widget->setGeometry(x, y, w, h);
    };
    auto label = [this](const char16_t* text) { return new QLabel(QtText(text), this); };

    LsCategory = new QListWidget(this);
    LsCategory->setItemDelegate(new CEntryDelegate(LsCategory));
    place(LsCategory, 8, 8, 177, 385, kLeft | kTop | kBottom);
    PanelCompanyLogo = new QWidget(this);
    PanelCompanyLogo->setAutoFillBackground(true);
    place(PanelCompanyLogo, 200, 8, 577, 69, kLeft | kTop | kRight);
    ImgCompanyLogo = new QLabel(PanelCompanyLogo);
    ImgCompanyLogo->setGeometry(0, 0, 210, 69);
    LbCompanyMotto = new QLabel(QStringLiteral("Company motto"), PanelCompanyLogo);
    LbCompanyMotto->setWordWrap(true);
    LbCompanyMotto->setGeometry(240, 14, 337, 53);
    ScrollBoxThumbs = new QScrollArea(this);
    ScrollBoxThumbs->setFrameShape(QFrame::NoFrame);
    ScrollBoxThumbs->setWidgetResizable(false);
    ScrollBoxThumbs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImgThumbs = new TTextureThumbs(*this);
    ScrollBoxThumbs->setWidget(ImgThumbs);
    place(ScrollBoxThumbs, 200, 80, 577, 233, kLeft | kTop | kRight | kBottom);
    BtnLoadFromFile = new QPushButton(QtText(t[kLoadFromFile].text), this);
    place(BtnLoadFromFile, 200, 321, 161, 25, kLeft | kBottom);
    BtnPaste = new QPushButton(QtText(t[kPaste].text), this);
    place(BtnPaste, 368, 321, 153, 25, kLeft | kBottom);
    LbVisitWebSite = label(t[kVisitWebSite].text);
    LbVisitWebSite->setAlignment(Qt::AlignRight);
    LbVisitWebSite->setCursor(Qt::PointingHandCursor);
    LbVisitWebSite->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline; font-size: 12px"));
    LbVisitWebSite->hide();
    place(LbVisitWebSite, 566, 328, 77, 14, kRight | kBottom);
    ImgTexture = new QLabel(this);
    place(ImgTexture, 655, 324, 96, 96, kRight | kBottom);
    BtnSaveToLib = new QToolButton(this);
    BtnSaveToLib->setToolTip(QtText(t[kSaveToLibHint].text));
    BtnSaveToLib->setIcon(LayerImage(EPlLayerImage::Add));
    place(BtnSaveToLib, 754, 323, 25, 24, kRight | kBottom);
    BtnTextureSave = new QToolButton(this);
    BtnTextureSave->setToolTip(QtText(t[kTextureSaveHint].text));
    BtnTextureSave->setIcon(ButtonPicture(EPlButtonPicture::Save));
    place(BtnTextureSave, 754, 351, 25, 24, kRight | kBottom);
    LbCaption = label(t[kCaptionLabel].text);
    place(LbCaption, 200, 356, 60, 14, kLeft | kBottom);
    EdCaption = new QLineEdit(this);
    place(EdCaption, 264, 353, 145, 21, kLeft | kBottom);
    LbLink = label(t[kLinkLabel].text);
    place(LbLink, 200, 380, 60, 14, kLeft | kBottom);
    EdLink = new QLineEdit(this);
    place(EdLink, 264, 377, 257, 21, kLeft | kBottom);
    LbNote = label(t[kNote].text);
    place(LbNote, 200, 394, 280, 13, kLeft | kBottom);
    LbTileWidth = label(t[kTileWidthLabel].text);
    place(LbTileWidth, 200, 404, 90, 14, kLeft | kBottom);
    EdTileWidth = new QLineEdit(this);
    place(EdTileWidth, 296, 402, 57, 21, kLeft | kBottom);
    LbTileWidthUnit = new QLabel(QStringLiteral("cm"), this);
    place(LbTileWidthUnit, 356, 404, 40, 14, kLeft | kBottom);
    ImgNoteLegend = new QLabel(this);
    place(ImgNoteLegend, 199, 412, 10, 10, kLeft | kBottom);
    LbNoteLegend = label(t[kNoteLegend].text);
    place(LbNoteLegend, 216, 410, 250, 14, kLeft | kBottom);
    ChkTiles = new QCheckBox(QtText(t[kTiles].text), this);
    place(ChkTiles, 200, 427, 97, 17, kLeft | kBottom);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setIconSize(QSize(16, 16));
    BtnPageAdd = ToolBar1->addAction(LayerImage(EPlLayerImage::Add), QtText(t[kPageAddHint].text));
    BtnPageRemove = ToolBar1->addAction(LayerImage(EPlLayerImage::Remove), QtText(t[kPageRemoveHint].text));
    BtnPageRename = ToolBar1->addAction(LayerImage(EPlLayerImage::Rename), QtText(t[kPageRenameHint].text));
    BtnPageMoveUp = ToolBar1->addAction(LayerImage(EPlLayerImage::MoveUp), QtText(t[kPageMoveUpHint].text));
    BtnPageMoveDown = ToolBar1->addAction(LayerImage(EPlLayerImage::MoveDown), QtText(t[kPageMoveDownHint].text));
    BtnPageAdd->setToolTip(QtText(t[kPageAddHint].text));
    BtnPageRemove->setToolTip(QtText(t[kPageRemoveHint].text));
    BtnPageRename->setToolTip(QtText(t[kPageRenameHint].text));
    BtnPageMoveUp->setToolTip(QtText(t[kPageMoveUpHint].text));
    BtnPageMoveDown->setToolTip(QtText(t[kPageMoveDownHint].text));
    // Five buttons of 18 pixels fill the designed bar without folding any away.
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    for (QAction* button : ToolBar1->actions())
        ToolBar1->widgetForAction(button)->setFixedSize(18, 18);
    ToolBar1->setEnabled(false);
    place(ToolBar1, 7, 400, 93, 18, kLeft | kBottom);
    m_editText = QtText(t[kEdit].text);
    m_finishText = QtText(t[kFinish].text);
    BtnEdit = new QPushButton(m_editText, this);
    place(BtnEdit, 108, 395, 75, 25, kLeft | kBottom);
    BtnCheckUpdates = new QPushButton(QtText(t[kCheckUpdates].text), this);
    place(BtnCheckUpdates, 8, 430, 177, 25, kLeft | kBottom);
    BtnOK = new QPushButton(QtText(t[kOk].text), this);
    BtnOK->setDefault(true);
    place(BtnOK, 621, 430, 75, 25, kRight | kBottom);
    BtnCancel = new QPushButton(QtText(t[kCancel].text), this);
    place(BtnCancel, 703, 430, 75, 25, kRight | kBottom);
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{LbCaption, EdCaption, LbLink, EdLink, LbTileWidth, EdTileWidth,
                                         LbTileWidthUnit, ImgNoteLegend, LbNoteLegend, ChkTiles, LbNote})
        hidden->hide();
    PopupTexItem = new QMenu(this);
    Remove1 = PopupTexItem->addAction(QtText(t[kRemove].text));
    TransferToPage1 = PopupTexItem->addMenu(QtText(t[kTransferToPage].text));
    TimerCheckClipboard = new QTimer(this);
    TimerCheckClipboard->setInterval(1000);
    m_openTitle = QtText(t[kOpenTitle].text);
    m_openFilter = QtText(CPlStringW(t[kOpenFilter].text)
                          + u" (*.bmp;*.png;*.jpg;*.tif;*.gif)|*.bmp;*.png;*.jpg;*.jpe;*.jpeg;*.tif;*.tiff;*.gif");
    m_addPageCaption = t[kPageAddHint].text;
    m_placed = std::move(placed);

    connect(LsCategory, &QListWidget::itemClicked, this, [this] { CbCategoryChange(); });
    connect(BtnLoadFromFile, &QPushButton::clicked, this, [this] { BtnLoadFromFileClick(); });
    connect(BtnPaste, &QPushButton::clicked, this, [this] { BtnPasteClick(); });
    connect(BtnCheckUpdates, &QPushButton::clicked, this, [this] { BtnCheckUpdatesClick(); });
    connect(BtnSaveToLib, &QToolButton::clicked, this, [this] { BtnSaveToLibClick(); });
    connect(BtnTextureSave, &QToolButton::clicked, this, [this] { BtnTextureSaveClick(); });
    connect(EdCaption, &QLineEdit::textChanged, this, [this] { EdCaptionChange(EdCaption); });
    connect(EdLink, &QLineEdit::textChanged, this, [this] { EdCaptionChange(EdLink); });
    connect(EdTileWidth, &QLineEdit::textChanged, this, [this] { EdCaptionChange(EdTileWidth); });
    MarkNumberFields({EdTileWidth}, EPlNumberField::Length);
    connect(ChkTiles, &QCheckBox::clicked, this, [this] { ChkTilesClick(); });
    connect(BtnPageAdd, &QAction::triggered, this, [this] { BtnPageAddClick(); });
    connect(BtnPageRemove, &QAction::triggered, this, [this] { BtnPageRemoveClick(); });
    connect(BtnPageRename, &QAction::triggered, this, [this] { BtnPageRenameClick(); });
    connect(BtnPageMoveUp, &QAction::triggered, this, [this] { BtnPageMoveUpClick(); });
    connect(BtnPageMoveDown, &QAction::triggered, this, [this] { BtnPageMoveDownClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (AcceptNumberEntries(*this))
            done(QDialog::Accepted);
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(Remove1, &QAction::triggered, this, [this] { Remove1Click(); });
    connect(TimerCheckClipboard, &QTimer::timeout, this, [this] { TimerCheckClipboardTimer(); });
    LbVisitWebSite->installEventFilter(this);

    const QString options = QString::fromStdString(CPlOptions::GetInstance()->TextureLibOptions);
    if (!options.isEmpty()) {
        CPlStringTokenizer tokens(PlText(options), u'|');
        int values[5] = {0, 0, 0, 0, 0};
        for (int& value : values)
            value = tokens.HasMoreTokens() ? tokens.NextToken().ToInt(0) : 0;
        lastPageIndex = values[4];
        if (values[2] >= kDesignedWidth && values[3] >= kDesignedHeight) {
            setGeometry(values[0], values[1], values[2], values[3]);
            // The monitor it was on may be gone: the window is modal and must be reached.
            FitFormToWorkArea(this);
        }
    }
    ImgNoteLegend->setPixmap(QPixmap::fromImage(LayerIcon(15)));
    LogPrintf("TFormTextureLibrary\n");
}

TFormTextureLibrary::~TFormTextureLibrary() = default;

CPlTextureLibrary& TFormTextureLibrary::Library() const
{
    return *GetTextureLibrary();
}

int TFormTextureLibrary::UnitIndex() const
{
    return m_core.m_project.UnitIndex;
}

QImage TFormTextureLibrary::LayerIcon(int index) const
{
    return layerIcon ? layerIcon(index) : DefaultLayerIcon(index);
}

void TFormTextureLibrary::Localize()
{
    const auto& t = TextTable();
    auto apply = [](const SPlDialogText& entry, bool stripAmpersands, const std::function<void(const QString&)>& set) {
        if (HasDialogText(entry)) {
            const CPlStringW text = DialogText(entry);
            set(QtText(stripAmpersands ? StripAmpersands(text) : text));
        }
    };
    apply(t[kCaption], false, [this](const QString& s) { setWindowTitle(s); });
    apply(t[kPageAddHint], true, [this](const QString& s) { BtnPageAdd->setToolTip(s); });
    apply(t[kPageRemoveHint], true, [this](const QString& s) { BtnPageRemove->setToolTip(s); });
    apply(t[kPageRenameHint], true, [this](const QString& s) { BtnPageRename->setToolTip(s); });
    apply(t[kPageMoveUpHint], true, [this](const QString& s) { BtnPageMoveUp->setToolTip(s); });
    apply(t[kPageMoveDownHint], true, [this](const QString& s) { BtnPageMoveDown->setToolTip(s); });
    apply(t[kCaptionLabel], false, [this](const QString& s) { LbCaption->setText(s); });
    apply(t[kTileWidthLabel], false, [this](const QString& s) { LbTileWidth->setText(s); });
    apply(t[kLinkLabel], false, [this](const QString& s) { LbLink->setText(s); });
    apply(t[kTiles], false, [this](const QString& s) { ChkTiles->setText(s); });
    apply(t[kLoadFromFile], false, [this](const QString& s) { BtnLoadFromFile->setText(s); });
    apply(t[kSaveToLibHint], true, [this](const QString& s) { BtnSaveToLib->setToolTip(s); });
    apply(t[kPaste], false, [this](const QString& s) { BtnPaste->setText(s); });
    apply(t[kCheckUpdates], false, [this](const QString& s) { BtnCheckUpdates->setText(s); });
    apply(t[kNote], false, [this](const QString& s) { LbNote->setText(s); });
    apply(t[kNoteLegend], false, [this](const QString& s) { LbNoteLegend->setText(s); });
    apply(t[kEdit], true, [this](const QString& s) { m_editText = s; });
    apply(t[kFinish], false, [this](const QString& s) { m_finishText = s; });
    BtnEdit->setText(editMode ? m_finishText : m_editText);
    apply(t[kVisitWebSite], true, [this](const QString& s) { LbVisitWebSite->setText(s); });
    apply(t[kTextureSaveHint], true, [this](const QString& s) { BtnTextureSave->setToolTip(s); });
    apply(t[kTransferToPage], false, [this](const QString& s) { TransferToPage1->setTitle(s); });
    apply(t[kRemove], false, [this](const QString& s) { Remove1->setText(s); });
    apply(t[kOk], false, [this](const QString& s) { BtnOK->setText(s); });
    apply(t[kCancel], false, [this](const QString& s) { BtnCancel->setText(s); });
    apply(t[kOpenTitle], false, [this](const QString& s) { m_openTitle = s; });
    apply(t[kOpenFilter], false, [this](const QString& s) {
        m_openFilter =
            s + QStringLiteral(" (*.bmp;*.png;*.jpg;*.tif;*.gif)|*.bmp;*.png;*.jpg;*.jpe;*.jpeg;*.tif;*.tiff;*.gif");
    });
    apply(t[kPageAddHint], false, [this](const QString& s) { m_addPageCaption = PlText(s); });
    if (m_downloadForm != nullptr)
        m_downloadForm->Localize();
}

// ---- Current texture

void TFormTextureLibrary::SetCurrentTexture(const CPlStringW& textureFile, int textureFlags, double tileWidth,
                                            const CPlStringW& libraryKey)
{
    appearance.Reset();
    appearance.texture = textureFile;
    tileWidthCm = RoundToCent(tileWidth * UnitCentimetres(UnitIndex()));
    appearance.tileWidth = tileWidth;
    appearance.textureOptions = textureFlags;
    appearance.textureKey = libraryKey;
    currentLink.Clear();
    LbTileWidthUnit->setText(QString::fromStdString(m_core.m_project.UnitName));
    editMode = false;
    CPlTextureLibrary& library = Library();
    const int images = library.PageCount() > 0 ? library.Pages[0].ScanProjectImages(m_core.m_project) : 0;
    if (const CPlTextureLibItem* item = library.FindItemByKey(libraryKey, true, nullptr))
        currentLink = item->Link;
    LbVisitWebSite->setVisible(!currentLink.IsEmpty());
    FillPageList(false);
    if (lastPageIndex >= library.PageCount())
        lastPageIndex = library.PageCount() - 1;
    if (!SelectPage(images > 0 ? 0 : lastPageIndex, 0) && LsCategory->currentRow() < 0 && LsCategory->count() > 0)
        LsCategory->setCurrentRow(0);
    hoverIndex = -1;
    updatingFields = false;
    PaintPreview();
}

void TFormTextureLibrary::GetCurrentTexture(CPlStringW& textureFile, double& tileWidth, int& textureFlags,
                                            CPlStringW& libraryKey) const
{
    textureFile = appearance.texture;
    tileWidth = appearance.tileWidth;
    textureFlags = appearance.textureOptions;
    libraryKey = appearance.textureKey;
}

void TFormTextureLibrary::SelectPageByName(const CPlStringW& name)
{
    const CPlTextureLibrary& library = Library();
    for (int i = 0; i < library.PageCount(); ++i) {
        if (library.Pages[i].Name == name) {
            SelectPage(i, 0);
            return;
        }
    }
}

// ---- Page list

void TFormTextureLibrary::FillPageList(bool keepList)
{
    firstUserPage = 0;
    if (!keepList)
        LsCategory->clear();
    TransferToPage1->clear();
    CPlTextureLibrary& library = Library();
    auto* group = new QActionGroup(TransferToPage1);
    for (int i = 0; i < library.PageCount(); ++i) {
        const CPlTextureLibPage& page = library.Pages[i];
        if (page.ReadOnly && page.Items.empty() && page.SubPages.empty())
            continue;
        if (!keepList) {
            auto* entry = new QListWidgetItem(QtText(page.GetDisplayName()), LsCategory);
            entry->setData(kEntryKeyRole, i * 65536);
            for (size_t j = 0; j < page.SubPages.size(); ++j) {
                auto* sub = new QListWidgetItem(QtText(page.SubPages[j].GetDisplayName()), LsCategory);
                sub->setData(kEntryKeyRole, i * 65536 + static_cast<int>(j) + 1);
            }
        }
        if (page.ReadOnly) {
            firstUserPage = i + 1;
        } else {
            QAction* item = TransferToPage1->addAction(QtText(page.Name));
            item->setCheckable(true);
            item->setActionGroup(group);
            item->setData(i);
            connect(item, &QAction::triggered, this, [this, i] { TransferToPageItem1Click(i); });
        }
    }
    for (int row = 0; row < LsCategory->count(); ++row) {
        QListWidgetItem* entry = LsCategory->item(row);
        const int top = entry->data(kEntryKeyRole).toInt() / 65536;
        entry->setData(kEntryGreyRole, editMode && top < firstUserPage);
    }
    if (!keepList)
        LsCategory->setEnabled(library.PageCount() > 0);
}

int TFormTextureLibrary::GetSelectedPageKey(int& outSubPage, int listIndex) const
{
    const int row = listIndex < 0 ? LsCategory->currentRow() : listIndex;
    outSubPage = 0;
    if (row < 0 || row >= LsCategory->count())
        return -1;
    const int key = LsCategory->item(row)->data(kEntryKeyRole).toInt();
    outSubPage = key & 0xFFFF;
    return key >> 16;
}

bool TFormTextureLibrary::SelectPage(int page, int subPage)
{
    const int key = page * 65536 + subPage;
    for (int row = 0; row < LsCategory->count(); ++row) {
        if (LsCategory->item(row)->data(kEntryKeyRole).toInt() == key) {
            LsCategory->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

CPlTextureLibPage* TFormTextureLibrary::GetCurrentPage() const
{
    int sub = 0;
    const int index = GetSelectedPageKey(sub);
    CPlTextureLibrary& library = Library();
    if (index < 0 || index >= library.PageCount())
        return nullptr;
    CPlTextureLibPage& page = library.Pages[index];
    if (sub >= 1)
        return sub <= static_cast<int>(page.SubPages.size()) ? &page.SubPages[sub - 1] : nullptr;
    return &page;
}

void TFormTextureLibrary::CbCategoryChange()
{
    CPlTextureLibrary& library = Library();
    int sub = 0;
    int i = GetSelectedPageKey(sub);
    CPlTextureLibPage* page = GetCurrentPage();
    // A user page under a shipped page stays reachable while editing.
    if (editMode && i < firstUserPage && (page == nullptr || page->ReadOnly) && library.PageCount() > firstUserPage) {
        SelectPage(firstUserPage, 0);
        i = firstUserPage;
        page = GetCurrentPage();
    }
    if (page != nullptr && page->Items.empty() && !page->SubPages.empty() && sub == 0) {
        SelectPage(i, 1);
        page = GetCurrentPage();
    }
    if (page != nullptr) {
        LbCompanyMotto->setText(QtText(page->Motto));
        LbCompanyMotto->setVisible(!page->Motto.IsEmpty());
        QPalette palette = PanelCompanyLogo->palette();
        palette.setColor(QPalette::Window,
                         (page->LogoBgColor >> 24) == kPlColorOffByte ? this->palette().button().color()
                                                                      : FromRgb(page->LogoBgColor));
        PanelCompanyLogo->setPalette(palette);
        ImgCompanyLogo->setVisible(!page->Logo.IsEmpty() && PaintPageLogo(page->Logo));
        const bool panel = !page->Motto.IsEmpty() || ImgCompanyLogo->isVisibleTo(PanelCompanyLogo);
        PanelCompanyLogo->setVisible(panel);
        m_scrollTop = panel ? 80 : 8;
        const bool legend = !editMode && page->HasTintedItem();
        LbNoteLegend->setVisible(legend);
        ImgNoteLegend->setVisible(legend);
    }
    LbNote->setVisible(!editMode && page != nullptr && i >= 0 && i < library.PageCount()
                       && library.Pages[i].Name == u"Decorations");
    if (editMode && selectedIndex >= 0) {
        selectedIndex = -1;
        UpdateItemFields();
    }
    UpdatePageButtons();
    PlaceControls();
    PaintThumbnails();
}

bool TFormTextureLibrary::PaintPageLogo(const CPlStringW& file)
{
    if (file.IsEmpty())
        return false;
    CPlPicBuf* picture = LoadPicture(file.CStr(), false, true);
    if (picture == nullptr)
        return false;
    QImage image(ImgCompanyLogo->size(), QImage::Format_RGB32);
    image.fill(PanelCompanyLogo->palette().color(QPalette::Window));
    {
        CPlDeviceContext device(&image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        dc->SetAntialias(true);
        CPlIntRect target;
        picture->FitRect(target, CPlIntRect{0, 0, image.width(), image.height()}, kPlAlignHCenter | kPlAlignVCenter);
        dc->DrawPicture(target.left, target.top, target.right - target.left, target.bottom - target.top, 0, picture,
                        true);
    }
    picture->Release();
    ImgCompanyLogo->setPixmap(QPixmap::fromImage(image));
    return true;
}

// ---- Grid

bool TFormTextureLibrary::HitTestCell(int x, int y, int& index) const
{
    return GetCurrentPage() != nullptr && m_grid.HitTestCell(x, y, index);
}

void TFormTextureLibrary::PaintThumbnails()
{
    CPlTextureLibPage* page = GetCurrentPage();
    const int n = page != nullptr ? static_cast<int>(page->Items.size()) : 0;
    const int captionH = page != nullptr && page->HasCaptions() ? kCaptionHeight : 0;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_grid.Compute(n, ScrollBoxThumbs->width(), ScrollBoxThumbs->height(), captionH, kMaxCell, kMinCell, bar);
    ScrollBoxThumbs->setVerticalScrollBarPolicy(m_grid.scrolling ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int width = m_grid.scrolling ? ScrollBoxThumbs->width() - bar : ScrollBoxThumbs->width();
    ImgThumbs->resize(width, m_grid.scrolling ? m_grid.imageHeight : ScrollBoxThumbs->height());

    m_gridImage = QImage(ImgThumbs->size(), QImage::Format_RGB32);
    QPainter painter(&m_gridImage);
    CPlDeviceContext device(&painter);
    std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
    dc->SetAntialias(false);
    dc->PushPen(0, 1, kGridBackground, 255);
    dc->PushBrush(0, kGridBackground, 0, 255);
    dc->Rectangle(0, 0, m_gridImage.width() + 1, m_gridImage.height() + 1);
    dc->PopBrush();
    dc->PopPen();
    if (page != nullptr && editMode && selectedIndex >= 0 && selectedIndex < n) {
        CPlIntRect r = GetCellRect(selectedIndex);
        r.left -= 3;
        r.top -= 3;
        r.right += 3;
        r.bottom += 3;
        dc->SetAntialias(true);
        dc->PushPen(0, 1, 0x3399FF, 255);
        dc->PushBrush(0, 0xE0EFFF, 0, 255);
        dc->RoundRect(r.left, r.top, r.right - 1, r.bottom - 1, 2);
        dc->PopBrush();
        dc->PopPen();
        dc->SetAntialias(false);
        dc->PushPen(5, 0, 0, 255);
        dc->PushGradientBrush(0xDAEDFF, 0xB4D9FF, 90, CPlIntRect{0, 0, m_gridImage.width(), m_gridImage.height()});
        dc->Rectangle(r.left + 3, r.top + 3, r.right - 1, r.bottom - 1);
        dc->PopBrush();
        dc->PopPen();
    }
    painter.setFont(QApplication::font());
    if (page != nullptr) {
        const bool cacheAllowed = page->ReadOnly;
        for (int k = 0; k < n; ++k)
            PaintItem(painter, *page, k,
                      cacheAllowed && IsPathInsideFolder(page->Items[k].Appearance.texture, GetCommonDataFolder()));
    }
    dc.reset();
    painter.end();
    ImgThumbs->update();
}

void TFormTextureLibrary::PaintItemPicture(CPlDC& dc, CPlTextureLibItem& item, const CPlIntRect& p, bool cached)
{
    const int pw = p.right - p.left;
    const int ph = p.bottom - p.top;
    const CPlStringW cacheName = GetThumbnailCacheName(item.Appearance.texture);
    CPlPicBuf* cachedPicture =
        cached && CurrentAppHelper()->FileExists(cacheName) ? LoadPicture(cacheName.CStr(), false, true) : nullptr;
    dc.SetAntialias(true);
    if (cachedPicture != nullptr) {
        CPlIntRect fit;
        cachedPicture->FitRect(fit, p, kPlAlignHCenter | kPlAlignVCenter);
        dc.DrawPicture(fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top, 0, cachedPicture, true);
        cachedPicture->Release();
    } else if (pw > 0 && ph > 0) {
        bool owned = false;
        // The item keeps a recoloured picture it makes, so it is made once.
        CPlPicBuf* picture = item.Appearance.GetPicture(owned, !cached, true);
        if (picture != nullptr && picture->Width() > 0 && picture->Height() > 0) {
            CPlIntRect source{0, 0, picture->Width(), picture->Height()};
            CPlIntRect target = p;
            if (item.Appearance.textureOptions & 1) {
                int wanted = 0;
                const double cm = item.GetTileWidthCm();
                if (cm > 120)
                    wanted = static_cast<int>(std::trunc(picture->Width() * 120 / cm + 0.5));
                picture->CropRectToAspect(source, p, wanted, kPlAlignHCenter | kPlAlignVCenter);
            } else {
                picture->FitRect(target, p, kPlAlignHCenter | kPlAlignVCenter);
            }
            const int tw = target.right - target.left;
            const int th = target.bottom - target.top;
            if (cached && tw > 0 && th > 0) {
                CPlPicBuf* small = CreatePicBuf();
                small->SetAlpha(picture->HasAlpha());
                small->Allocate(tw, th);
                small->ResampleFrom(*picture, source.left, source.top, source.right - source.left,
                                    source.bottom - source.top);
                // A thumbnail that could not be cached is made again the next time.
                static_cast<void>(small->SavePng(cacheName.CStr()));
                dc.DrawPicture(target.left, target.top, tw, th, 0, small, true);
                small->Release();
            } else {
                dc.DrawPicturePart(target.left, target.top, tw, th, picture, source.left, source.top,
                                   source.right - source.left, source.bottom - source.top, true);
            }
        }
        if (picture != nullptr && owned)
            picture->Release();
    }
}

void TFormTextureLibrary::PaintItem(QPainter& painter, CPlTextureLibPage& page, int index, bool cached)
{
    CPlTextureLibItem& item = page.Items[index];
    const CPlIntRect r = GetCellRect(index);
    const int pw = r.right - r.left;
    const int ph = r.bottom - r.top - m_grid.captionHeight;
    if (pw > 0 && ph > 0) {
        // A painted thumbnail is kept for its picture's file time, colours and size, so
        // that showing a page again draws it in one piece.
        const CPlAppearance& a = item.Appearance;
        const QString key = QtText(a.texture)
            + QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8")
                  .arg(CurrentAppHelper()->GetFileTime(a.texture))
                  .arg(a.textureOptions)
                  .arg(a.color)
                  .arg(a.color2)
                  .arg(item.GetTileWidthCm())
                  .arg(pw)
                  .arg(ph)
                  .arg(cached);
        auto found = m_thumbnails.find(key);
        if (found == m_thumbnails.end()) {
            if (m_thumbnails.size() >= 512)
                m_thumbnails.clear();
            QImage thumbnail(pw, ph, QImage::Format_ARGB32_Premultiplied);
            thumbnail.fill(Qt::transparent);
            {
                QPainter thumbPainter(&thumbnail);
                CPlDeviceContext device(&thumbPainter);
                std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
                PaintItemPicture(*dc, item, CPlIntRect{0, 0, pw, ph}, cached);
            }
            found = m_thumbnails.emplace(key, thumbnail).first;
        }
        painter.drawImage(r.left, r.top, found->second);
    }
    int iconWidth = 0;
    if (!editMode && !item.Link.IsEmpty()) {
        painter.drawImage(r.right - 12, r.bottom - 12, LayerIcon(14));
        iconWidth += 14;
    }
    if (!editMode && (item.Appearance.textureOptions & 6) != 0) {
        painter.drawImage(r.right - 12 - iconWidth, r.bottom - 12, LayerIcon(15));
        iconWidth += 14;
    }
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    if (m_grid.captionHeight > 0 && !item.Name.IsEmpty()) {
        QRect text(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        const QString caption = QtText(item.Name);
        if (iconWidth > 0 && text.width() - 2 * iconWidth < metrics.horizontalAdvance(caption))
            text.setRight(text.right() - iconWidth);
        painter.drawText(text, Qt::AlignHCenter | Qt::AlignBottom,
                         metrics.elidedText(caption, Qt::ElideRight, text.width()));
    }
    if (!item.Section.IsEmpty()) {
        painter.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.top + m_grid.captionHeight + 3)),
                         QColor(255, 255, 255, 128));
        painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
        painter.drawLine(r.left, r.top, r.right, r.top);
        painter.drawLine(r.left, r.top, r.left, r.top + m_grid.captionHeight + 3);
        painter.setPen(Qt::black);
        const QRect text(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(QtText(item.Section), Qt::ElideRight, text.width()));
    }
}

void TFormTextureLibrary::PaintPreview()
{
    const CPlTextureLibPage* page = GetCurrentPage();
    const CPlAppearance* shown = nullptr;
    if (editMode) {
        if (page != nullptr && selectedIndex >= 0 && selectedIndex < static_cast<int>(page->Items.size())
            && !page->Items[selectedIndex].Appearance.texture.IsEmpty())
            shown = &page->Items[selectedIndex].Appearance;
    } else if (!appearance.texture.IsEmpty()) {
        shown = &appearance;
    }
    QImage image(ImgTexture->size(), QImage::Format_RGB32);
    image.fill(palette().button().color());
    {
        CPlDeviceContext device(&image);
        std::unique_ptr<CPlDC> dc(CPlDC::Create(&device, true, false));
        dc->SetAntialias(false);
        if (shown != nullptr) {
            CPlAppearanceSwatch swatch(*shown);
            DrawAppearanceSwatch(*dc, CPlIntRect{0, 0, image.width(), image.height()}, swatch, 0, kPlColorDiffers);
        } else {
            dc->PushPen(2, 1, 0xB0B0B0, 255);
            dc->PushBrush(1, 0, 0, 255);
            dc->Rectangle(0, 0, image.width(), image.height());
            dc->PopBrush();
            dc->PopPen();
        }
    }
    ImgTexture->setPixmap(QPixmap::fromImage(image));
}

// ---- Mouse

bool TFormTextureLibrary::ItemMenuAllowed() const
{
    const CPlTextureLibPage* page = GetCurrentPage();
    if (page == nullptr)
        return false;
    if (editMode)
        return !page->ReadOnly;
    int sub = 0;
    return GetSelectedPageKey(sub) == 0 && sub == 0;
}

void TFormTextureLibrary::ImgThumbsMouseDown(int button, int x, int y)
{
    CPlTextureLibPage* page = GetCurrentPage();
    int k = -1;
    const bool hit = HitTestCell(x, y, k);
    if (editMode) {
        selectedIndex = hit ? k : -1;
        UpdateItemFields();
        PaintThumbnails();
        if (button == 1 && hit) {
            dragStartX = x;
            dragStartY = y;
            dragState = 1;
        }
    } else if (button == 1 && hit && page != nullptr) {
        const CPlTextureLibItem& item = page->Items[k];
        appearance = item.Appearance;
        appearance.tileWidth = item.GetTileSizeInUnit(UnitIndex());
        // Save to Library keeps the chosen width.
        tileWidthCm = item.GetTileWidthCm();
        currentLink = item.Link;
        LbVisitWebSite->setVisible(!currentLink.IsEmpty());
        PaintPreview();
        const CPlIntRect r = GetCellRect(k);
        if (!item.Link.IsEmpty() && x >= r.right - 16 && x < r.right && y >= r.bottom - 16 && y < r.bottom)
            item.OpenWebLink();
    }
    if (button == 2 && hit && ItemMenuAllowed()) {
        selectedIndex = k;
        Remove1->setVisible(editMode);
        TransferToPage1->setTitle(editMode ? QtText(DialogText(TextTable()[kTransferToPage]))
                                           : BtnSaveToLib->toolTip());
        TransferToPage1->setEnabled(!TransferToPage1->actions().isEmpty());
        int sub = 0;
        const int current = GetSelectedPageKey(sub);
        for (QAction* action : TransferToPage1->actions())
            action->setChecked(action->data().toInt() == current);
        PopupTexItem->popup(QCursor::pos());
    }
}

void TFormTextureLibrary::ImgThumbsMouseMove(int x, int y, bool leftDown)
{
    const CPlTextureLibPage* page = GetCurrentPage();
    if (editMode && leftDown && selectedIndex != -1 && page != nullptr && !page->ReadOnly && dragState > 0) {
        if (dragState == 1 && IsDragDistance(x - dragStartX, y - dragStartY)) {
            dragState = 2;
            dropIndex = -1;
            dropAfter = false;
            hoverIndex = -1;
        }
        if (dragState == 2) {
            int k = -1;
            if (!HitTestCell(x, y, k))
                k = -1;
            if (k >= 0) {
                const CPlIntRect r = GetCellRect(k);
                dropAfter = (r.left + r.right) / 2 < x;
            }
            dropIndex = k;
            ImgThumbs->setCursor(Qt::SizeAllCursor);
            ImgThumbs->update();
        }
        return;
    }
    int k = -1;
    if (!HitTestCell(x, y, k))
        k = -1;
    bool hand = false;
    if (k >= 0 && page != nullptr && !page->Items[k].Link.IsEmpty()) {
        const CPlIntRect r = GetCellRect(k);
        hand = x >= r.right - 16 && x < r.right && y >= r.bottom - 16 && y < r.bottom;
    }
    ImgThumbs->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hoverIndex != k) {
        hoverIndex = k;
        ImgThumbs->update();
    }
}

void TFormTextureLibrary::ImgThumbsMouseUp(int x, int y)
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (page != nullptr && dragState == 2 && dropIndex >= 0) {
        const int gap = dropIndex + (dropAfter ? 1 : 0);
        selectedIndex = MoveItemToGap(page->Items, selectedIndex, gap);
        dropIndex = -1;
        ImgThumbs->setCursor(Qt::ArrowCursor);
        UpdateItemFields();
        PaintThumbnails();
    }
    dropIndex = -1;
    dragState = 0;
}

void TFormTextureLibrary::ImgThumbsMouseLeave()
{
    ImgThumbs->setCursor(Qt::ArrowCursor);
    hoverIndex = -1;
    ImgThumbs->update();
}

void TFormTextureLibrary::ImgThumbsDblClick(int x, int y)
{
    int k = -1;
    if (!editMode && GetCurrentPage() != nullptr && HitTestCell(x, y, k))
        done(QDialog::Accepted);
}

// ---- Editing mode

void TFormTextureLibrary::BtnEditClick()
{
    CPlTextureLibrary& library = Library();
    bool addPage = false;
    if (!editMode) {
        BtnEdit->setText(m_finishText);
        int sub = 0;
        const CPlTextureLibPage* page = GetCurrentPage();
        if (GetSelectedPageKey(sub) < firstUserPage && (page == nullptr || page->ReadOnly)) {
            if (library.PageCount() > firstUserPage)
                SelectPage(firstUserPage, 0);
            else
                addPage = true;
        }
    } else {
        BtnEdit->setText(m_editText);
        BtnLoadFromFile->setEnabled(true);
        if (!library.SaveUserLibrary())
            ReportError(GetUserDataFolder() + u"UserTextures.mvtl");
    }
    selectedIndex = -1;
    dragState = 0;
    editMode = !editMode;
    ShowEditingControls();
    UpdateItemFields();
    FillPageList(true);
    CbCategoryChange();
    LsCategory->viewport()->update();
    if (addPage)
        BtnPageAddClick();
}

void TFormTextureLibrary::ShowEditingControls()
{
    ToolBar1->setEnabled(editMode);
    for (QWidget* widget : std::initializer_list<QWidget*>{LbCaption, EdCaption, LbLink, EdLink, LbTileWidth,
                                                           EdTileWidth, LbTileWidthUnit, ChkTiles})
        widget->setVisible(editMode);
    LbVisitWebSite->setVisible(!editMode && !currentLink.IsEmpty());
    for (QWidget* widget : std::initializer_list<QWidget*>{BtnOK, BtnCancel, BtnSaveToLib, BtnCheckUpdates})
        widget->setEnabled(!editMode);
}

void TFormTextureLibrary::UpdateItemFields()
{
    const bool previous = updatingFields;
    updatingFields = true;
    CPlTextureLibPage* page = GetCurrentPage();
    const CPlTextureLibItem* item =
        page != nullptr && selectedIndex >= 0 && selectedIndex < static_cast<int>(page->Items.size())
        ? &page->Items[selectedIndex]
        : nullptr;
    if (item != nullptr) {
        EdCaption->setText(QtText(item->Name));
        EdLink->setText(QtText(item->Link));
        const double w = item->GetTileSizeInUnit(UnitIndex());
        EdTileWidth->setText(w > 0 ? QtText(FormatLength(w, 3, false)) : QString());
        ChkTiles->setChecked(item->Appearance.textureOptions & 1);
    } else {
        EdCaption->clear();
        EdLink->clear();
        EdTileWidth->clear();
    }
    const bool readOnly = page == nullptr || page->ReadOnly || item == nullptr;
    for (QLineEdit* edit : {EdCaption, EdLink, EdTileWidth}) {
        edit->setReadOnly(readOnly);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, readOnly ? palette().button().color() : palette().base().color());
        edit->setPalette(colours);
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{LbCaption, LbLink, LbTileWidth, LbTileWidthUnit, ChkTiles})
        widget->setEnabled(!readOnly);
    BtnTextureSave->setEnabled(item != nullptr);
    PaintPreview();
    updatingFields = previous;
}

void TFormTextureLibrary::EdCaptionChange(QLineEdit* edit)
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (updatingFields || !editMode || edit->isReadOnly() || page == nullptr || selectedIndex < 0
        || selectedIndex >= static_cast<int>(page->Items.size()))
        return;
    CPlTextureLibItem& item = page->Items[selectedIndex];
    if (edit == EdCaption) {
        item.Name = PlText(edit->text());
    } else if (edit == EdLink) {
        item.Link = PlText(edit->text());
    } else if (edit == EdTileWidth) {
        const double x = GetEditLength(CLineEditText(*edit), -1);
        if (x >= 0) {
            const int unit = UnitIndex();
            item.TileWidthCm = RoundToCent(x * UnitCentimetres(unit));
            const bool imperial = unit == kPlUnitInch || unit == kPlUnitFt || unit == kPlUnitYd;
            item.TileWidthInch = imperial ? RoundToCent(x * UnitCentimetres(unit) / 2.54) : 0;
        }
    }
}

void TFormTextureLibrary::ChkTilesClick()
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (updatingFields || !editMode || page == nullptr || page->ReadOnly || selectedIndex < 0
        || selectedIndex >= static_cast<int>(page->Items.size()))
        return;
    int& flags = page->Items[selectedIndex].Appearance.textureOptions;
    flags = ChkTiles->isChecked() ? flags | 1 : flags & ~1;
}

void TFormTextureLibrary::UpdatePageButtons()
{
    if (!editMode)
        return;
    int sub = 0;
    const int k = GetSelectedPageKey(sub);
    const CPlTextureLibPage* page = GetCurrentPage();
    BtnLoadFromFile->setEnabled(k >= firstUserPage || (page != nullptr && !page->ReadOnly));
    BtnPageRemove->setEnabled(k >= firstUserPage);
    BtnPageRename->setEnabled(k >= firstUserPage);
    BtnPageMoveUp->setEnabled(k > firstUserPage);
    BtnPageMoveDown->setEnabled(k >= firstUserPage && k < Library().PageCount() - 1);
}

void TFormTextureLibrary::AddItemToCurrentPage(CPlTextureLibItem item)
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (page == nullptr || page->ReadOnly)
        return;
    if (!Library().CopyTextureToUserFolder(item))
        ReportError(GetUserTextureLibFolder() + item.Appearance.texture.ExtractFileName());
    page->Items.push_back(std::move(item));
    selectedIndex = static_cast<int>(page->Items.size()) - 1;
}

void TFormTextureLibrary::BtnLoadFromFileClick()
{
    const std::vector<CPlStringW> files = ChoosePictures(editMode);
    if (files.empty())
        return;
    const CPlStringW path = files[0].BackslashesToSlashes();
    CPlOptions::GetInstance()->LastOpenFolder = path.ExtractFolder();
    if (editMode) {
        const CPlTextureLibPage* page = GetCurrentPage();
        if (page == nullptr || page->ReadOnly)
            return;
        for (const CPlStringW& file : files) {
            CPlTextureLibItem item;
            item.Appearance.texture = file.BackslashesToSlashes();
            item.Name = item.Appearance.texture.ExtractFileTitle();
            AddItemToCurrentPage(std::move(item));
        }
        PaintThumbnails();
        UpdateItemFields();
        return;
    }
    appearance.texture = path;
    tileWidthCm = 0;
    appearance.textureOptions = 0;
    // The chosen file is no library texture any more.
    appearance.textureKey.Clear();
    currentLink.Clear();
    LbVisitWebSite->hide();
    PaintPreview();
}

void TFormTextureLibrary::BtnSaveToLibClick()
{
    if (appearance.texture.Length() < 2)
        return;
    if (!editMode)
        BtnEditClick();
    const CPlTextureLibPage* page = GetCurrentPage();
    if (page == nullptr || page->ReadOnly)
        return;
    CPlTextureLibItem item;
    item.Appearance.texture = appearance.texture;
    item.Name = appearance.texture.ExtractFileTitle();
    item.TileWidthCm = tileWidthCm;
    item.Appearance.textureOptions = appearance.textureOptions;
    AddItemToCurrentPage(std::move(item));
    PaintThumbnails();
    UpdateItemFields();
}

// ---- Pages

void TFormTextureLibrary::RefreshPageView(int page)
{
    FillPageList(false);
    SelectPage(page, 0);
    CbCategoryChange();
}

void TFormTextureLibrary::BtnPageAddClick()
{
    CPlStringW name;
    if (!AskName(m_addPageCaption, name))
        return;
    CPlTextureLibrary& library = Library();
    CPlTextureLibPage page(false);
    page.Name = name;
    library.Pages.push_back(std::move(page));
    RefreshPageView(library.PageCount() - 1);
}

void TFormTextureLibrary::BtnPageRemoveClick()
{
    int sub = 0;
    int i = GetSelectedPageKey(sub);
    CPlTextureLibrary& library = Library();
    if (i < 0 || i >= library.PageCount() || library.Pages[i].ReadOnly)
        return;
    library.Pages[i].ClearItems();
    library.Pages.erase(library.Pages.begin() + i);
    if (i >= library.PageCount())
        --i;
    RefreshPageView(i);
}

void TFormTextureLibrary::BtnPageRenameClick()
{
    int sub = 0;
    const int i = GetSelectedPageKey(sub);
    CPlTextureLibrary& library = Library();
    if (i < 0 || i >= library.PageCount() || library.Pages[i].ReadOnly)
        return;
    CPlStringW name = library.Pages[i].Name;
    if (!AskName(CPlStringW(), name))
        return;
    library.Pages[i].Name = name;
    SelectPage(i, 0);
    if (LsCategory->currentItem() != nullptr)
        LsCategory->currentItem()->setText(QtText(library.Pages[i].GetDisplayName()));
    FillPageList(true);
}

void TFormTextureLibrary::BtnPageMoveUpClick()
{
    int sub = 0;
    const int i = GetSelectedPageKey(sub);
    if (i <= firstUserPage)
        return;
    std::swap(Library().Pages[i - 1], Library().Pages[i]);
    RefreshPageView(i - 1);
}

void TFormTextureLibrary::BtnPageMoveDownClick()
{
    int sub = 0;
    const int i = GetSelectedPageKey(sub);
    if (i < firstUserPage || i >= Library().PageCount() - 1)
        return;
    std::swap(Library().Pages[i], Library().Pages[i + 1]);
    RefreshPageView(i + 1);
}

// ---- Items

void TFormTextureLibrary::Remove1Click()
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (selectedIndex < 0 || page == nullptr || selectedIndex >= static_cast<int>(page->Items.size()))
        return;
    const CPlStringW file = page->Items[selectedIndex].Appearance.texture;
    page->RemoveItem(selectedIndex);
    Library().DeleteUserTextureIfUnused(file);
    selectedIndex = -1;
    UpdateItemFields();
    PaintThumbnails();
}

void TFormTextureLibrary::TransferToPageItem1Click(int target)
{
    CPlTextureLibPage* page = GetCurrentPage();
    if (page == nullptr || selectedIndex < 0 || selectedIndex >= static_cast<int>(page->Items.size()))
        return;
    CPlTextureLibrary& library = Library();
    int sub = 0;
    const int current = GetSelectedPageKey(sub);
    if (target < 0 || target >= library.PageCount() || (target == current && sub == 0)
        || library.Pages[target].ReadOnly)
        return;
    CPlTextureLibItem copy = page->Items[selectedIndex];
    copy.Appearance.generatedFile.Clear();
    if (!library.CopyTextureToUserFolder(copy)) {
        ReportError(GetUserTextureLibFolder() + copy.Appearance.texture.ExtractFileName());
        return;
    }
    library.Pages[target].Items.push_back(std::move(copy));
    if (editMode)
        Remove1Click();
}

void TFormTextureLibrary::BtnTextureSaveClick()
{
    CPlStringW path = appearance.texture;
    const CPlTextureLibPage* page = GetCurrentPage();
    if (editMode && page != nullptr && selectedIndex >= 0 && selectedIndex < static_cast<int>(page->Items.size()))
        path = page->Items[selectedIndex].Appearance.texture;
    if (path.IsEmpty())
        return;
    const CPlStringW extension = path.ExtractExtension();
    const CPlStringW target = ChooseSaveFile(CPlOptions::GetInstance()->LastOpenFolder, path.ExtractFileName(),
                                             extension + u"|*" + extension);
    if (target.IsEmpty())
        return;
    if (!CurrentAppHelper()->CopyFile(path, target))
        ReportError(target);
}

void TFormTextureLibrary::BtnPasteClick()
{
    const QImage clip = QApplication::clipboard()->image();
    if (clip.isNull())
        return;
    const CPlTextureLibPage* page = GetCurrentPage();
    // A paste in editing mode goes to the shown user page; read-only pages take none.
    if (editMode && (page == nullptr || page->ReadOnly))
        return;
    CPlStringW folder;
    if (editMode) {
        folder = GetLocalDataFolder();
    } else {
        m_core.m_project.CreateTempFolder();
        folder = m_core.m_project.GetTempFolder();
        if (!folder.IsEmpty() && folder.CharAt(folder.Length() - 1) != u'/')
            folder += u'/';
    }
    if (folder.Length() < 2)
        return;
    const CPlStringW file = MakeUniqueFileName(folder + u"pasted.jpg");
    if (file.IsEmpty() || !IsPathInsideFolder(file, folder))
        return;
    QImageWriter writer(QtText(file), "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(clip.convertToFormat(QImage::Format_RGB32))) {
        CurrentAppHelper()->DeleteFile(file);
        ReportError(file);
        return;
    }
    if (editMode) {
        CPlTextureLibItem item;
        item.Appearance.texture = file;
        item.Name = file.ExtractFileTitle();
        AddItemToCurrentPage(std::move(item));
        PaintThumbnails();
        UpdateItemFields();
        return;
    }
    appearance.texture = file;
    tileWidthCm = 0;
    PaintPreview();
}

void TFormTextureLibrary::TimerCheckClipboardTimer()
{
    BtnPaste->setEnabled(!QApplication::clipboard()->image().isNull());
}

void TFormTextureLibrary::LbVisitWebSiteClick()
{
    OpenTextureWebLink(currentLink, appearance.textureKey);
}

// ---- Showing and closing

void TFormTextureLibrary::FormShow()
{
    CbCategoryChange();
    TimerCheckClipboard->start();
    TimerCheckClipboardTimer();
}

void TFormTextureLibrary::FormClose()
{
    // Closing in editing mode keeps the user's pages as "Finish" does.
    if (editMode)
        BtnEditClick();
    TimerCheckClipboard->stop();
    int sub = 0;
    lastPageIndex = GetSelectedPageKey(sub);
    const QRect g = geometry();
    CPlOptions::GetInstance()->TextureLibOptions =
        CPlStringA(std::to_string(g.x()) + "|" + std::to_string(g.y()) + "|" + std::to_string(g.width()) + "|"
                   + std::to_string(g.height()) + "|" + std::to_string(lastPageIndex) + "|");
}

void TFormTextureLibrary::FormResize()
{
    PlaceControls();
    PaintThumbnails();
}

void TFormTextureLibrary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_closing = false;
    FormShow();
}

void TFormTextureLibrary::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
}

void TFormTextureLibrary::done(int result)
{
    if (!m_closing) {
        m_closing = true;
        FormClose();
    }
    QDialog::done(result);
}

bool TFormTextureLibrary::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LbVisitWebSite && event->type() == QEvent::MouseButtonRelease) {
        LbVisitWebSiteClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormTextureLibrary::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFormTextureLibrary::PlaceControls()
{
    const int dx = width() - kDesignedWidth;
    const int dy = height() - kDesignedHeight;
    for (const SPlacedControl& control : m_placed) {
        QRect r = control.designed;
        if (control.anchors & kRight) {
            if (control.anchors & kLeft)
                r.setWidth(r.width() + dx);
            else
                r.moveLeft(r.left() + dx);
        }
        if (control.anchors & kBottom) {
            if (control.anchors & kTop)
                r.setHeight(r.height() + dy);
            else
                r.moveTop(r.top() + dy);
        }
        if (control.widget == ScrollBoxThumbs)
            r.setTop(m_scrollTop);
        control.widget->setGeometry(r);
    }
}

// ---- Host services

void TFormTextureLibrary::ReportError(const CPlStringW& text)
{
    const auto& t = TextTable();
    CurrentAppHelper()->ShowMessageBox(DialogText(t[kCannotSave]) + u"\r\n" + text,
                                       CPlLocalize::GetInstance()->GetMessageText(34, u"Error"), kPlMsgIconError, this);
}

std::vector<CPlStringW> TFormTextureLibrary::ChoosePictures(bool several)
{
    const CPlStringW folder = CPlOptions::GetInstance()->LastOpenFolder;
    if (choosePictures)
        return choosePictures(folder, several);
    QString filter = m_openFilter;
    const int bar = filter.indexOf(u'|');
    if (bar >= 0)
        filter = filter.left(bar);
    std::vector<CPlStringW> out;
    if (several) {
        for (const QString& file : QFileDialog::getOpenFileNames(this, m_openTitle, QtText(folder), filter))
            out.push_back(PlText(file));
    } else {
        const QString file = QFileDialog::getOpenFileName(this, m_openTitle, QtText(folder), filter);
        if (!file.isEmpty())
            out.push_back(PlText(file));
    }
    return out;
}

CPlStringW TFormTextureLibrary::ChooseSaveFile(const CPlStringW& folder, const CPlStringW& name,
                                               const CPlStringW& filter)
{
    if (chooseSaveFile)
        return chooseSaveFile(folder, name, filter);
    const QString file = QFileDialog::getSaveFileName(this, BtnTextureSave->toolTip(), QtText(folder + name),
                                                      QtText(filter.Mid(filter.FindChar(u'|') + 1)));
    return PlText(file);
}

bool TFormTextureLibrary::AskName(const CPlStringW& caption, CPlStringW& text)
{
    if (askName)
        return askName(caption, text);
    bool ok = false;
    const QString typed = QInputDialog::getText(this, QtText(caption), QString(), QLineEdit::Normal, QtText(text), &ok);
    if (ok)
        text = PlText(typed);
    return ok;
}

TFormTextureDownload& TFormTextureLibrary::TextureDownloadForm()
{
    if (m_downloadForm == nullptr) {
        m_downloadForm = new TFormTextureDownload(this);
        m_downloadForm->Localize();
    }
    return *m_downloadForm;
}

void TFormTextureLibrary::BtnCheckUpdatesClick()
{
    CPlOptions* options = CPlOptions::GetInstance();
    if (options->Country.IsEmpty() && askCountry)
        askCountry();
    if (options->Country.IsEmpty())
        return;
    TFormTextureDownload& dialog = TextureDownloadForm();
    dialog.exec();
    if (!dialog.librariesUpdated)
        return;
    updatingFields = true;
    int subPage = 0;
    lastPageIndex = GetSelectedPageKey(subPage);
    FillPageList(false);
    CPlTextureLibrary& library = Library();
    if (lastPageIndex >= library.PageCount())
        lastPageIndex = library.PageCount() - 1;
    SelectPage(lastPageIndex, 0);
    CbCategoryChange();
    if (showCartButton)
        showCartButton(library.HasReadOnlyPageWithSubPages());
    updatingFields = false;
}
