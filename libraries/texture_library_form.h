#pragma once
// The texture library window: the pages of the texture library as a grid of thumbnails
// from which the user chooses a texture, the editing mode for the user's own pages, page
// management, pasting a clipboard picture and saving a texture as an image file.

#include <QDialog>
#include <QImage>

#include <functional>
#include <unordered_map>
#include <vector>

#include "document/appearance.h"
#include "libraries/dialog_texts.h"
#include "libraries/texture_grid.h"
#include "libraries/texture_library.h"

class CPlAppCore;
class CPlTextureLibPage;
class CPlTextureLibrary;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;
class QToolButton;
class TFormTextureDownload;
class TTextureThumbs;

class TFormTextureLibrary : public QDialog {
public:
    explicit TFormTextureLibrary(CPlAppCore& core, QWidget* parent = nullptr);
    ~TFormTextureLibrary() override;

    static const std::vector<SPlDialogText>& TextTable();
    void Localize();

    // Prepares the next showing for a surface: its texture file, flags, tile width in the
    // project's unit and library key.
    void SetCurrentTexture(const CPlStringW& textureFile, int textureFlags, double tileWidth,
                           const CPlStringW& libraryKey);
    void GetCurrentTexture(CPlStringW& textureFile, double& tileWidth, int& textureFlags, CPlStringW& libraryKey) const;
    // Selects the first top-level page with exactly that stored name.
    void SelectPageByName(const CPlStringW& name);

    // ---- Handlers
    void FormShow();
    void FormClose();
    void FormResize();
    // Every end of a showing (OK, Cancel, Esc, close box, double click) passes here.
    void done(int result) override;
    void CbCategoryChange();
    void ImgThumbsMouseDown(int button, int x, int y);
    void ImgThumbsMouseMove(int x, int y, bool leftDown);
    void ImgThumbsMouseUp(int x, int y);
    void ImgThumbsMouseLeave();
    void ImgThumbsDblClick(int x, int y);
    void BtnEditClick();
    void BtnLoadFromFileClick();
    void BtnSaveToLibClick();
    void EdCaptionChange(QLineEdit* edit);
    void ChkTilesClick();
    void BtnPageAddClick();
    void BtnPageRemoveClick();
    void BtnPageRenameClick();
    void BtnPageMoveUpClick();
    void BtnPageMoveDownClick();
    void Remove1Click();
    void TransferToPageItem1Click(int targetPage);
    void BtnTextureSaveClick();
    void BtnPasteClick();
    void TimerCheckClipboardTimer();
    void LbVisitWebSiteClick();
    // "Check for updates": without a country the language dialog asks first; after an
    // update the page list comes from the rebuilt library.
    void BtnCheckUpdatesClick();
    // The update dialog, made on first use and kept for the run.
    TFormTextureDownload& TextureDownloadForm();

    // ---- Shared helpers
    void FillPageList(bool keepList);
    int GetSelectedPageKey(int& outSubPage, int listIndex = -1) const;
    bool SelectPage(int page, int subPage);
    CPlTextureLibPage* GetCurrentPage() const;
    void PaintPreview();
    void PaintThumbnails();
    CPlIntRect GetCellRect(int index) const { return m_grid.GetCellRect(index); }
    bool HitTestCell(int x, int y, int& index) const;
    void UpdateItemFields();
    void UpdatePageButtons();

    // ---- What the host provides; the plain Qt dialogs when unset.
    // A name for Add Page and Rename (the shared rename prompt); false when cancelled.
    std::function<bool(const CPlStringW& caption, CPlStringW& text)> askName;
    // Picture files to open ("/" separators), several when allowed; empty when cancelled.
    std::function<std::vector<CPlStringW>(const CPlStringW& folder, bool several)> choosePictures;
    // The main window's picture save dialog (asks before overwriting); empty when cancelled.
    std::function<CPlStringW(const CPlStringW& folder, const CPlStringW& name, const CPlStringW& filter)>
        chooseSaveFile;
    // The 10 x 10 icons of the layer image list (14 link, 15 recolourable texture).
    std::function<QImage(int index)> layerIcon;
    // The language dialog in its country-request mode (it stores the Country setting).
    std::function<void()> askCountry;
    // Shows or hides the main window's shopping-cart tool button.
    std::function<void(bool visible)> showCartButton;

    // ---- Controls
    QListWidget* LsCategory = nullptr;
    QWidget* PanelCompanyLogo = nullptr;
    QLabel* ImgCompanyLogo = nullptr;
    QLabel* LbCompanyMotto = nullptr;
    QScrollArea* ScrollBoxThumbs = nullptr;
    TTextureThumbs* ImgThumbs = nullptr;
    QPushButton* BtnLoadFromFile = nullptr;
    QPushButton* BtnPaste = nullptr;
    QLabel* LbVisitWebSite = nullptr;
    QLabel* ImgTexture = nullptr;
    QToolButton* BtnSaveToLib = nullptr;
    QToolButton* BtnTextureSave = nullptr;
    QLabel* LbCaption = nullptr;
    QLineEdit* EdCaption = nullptr;
    QLabel* LbLink = nullptr;
    QLineEdit* EdLink = nullptr;
    QLabel* LbNote = nullptr;
    QLabel* LbTileWidth = nullptr;
    QLineEdit* EdTileWidth = nullptr;
    QLabel* LbTileWidthUnit = nullptr;
    QLabel* ImgNoteLegend = nullptr;
    QLabel* LbNoteLegend = nullptr;
    QCheckBox* ChkTiles = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* BtnPageAdd = nullptr;
    QAction* BtnPageRemove = nullptr;
    QAction* BtnPageRename = nullptr;
    QAction* BtnPageMoveUp = nullptr;
    QAction* BtnPageMoveDown = nullptr;
    QPushButton* BtnEdit = nullptr;
    QPushButton* BtnCheckUpdates = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnCancel = nullptr;
    QMenu* PopupTexItem = nullptr;
    QAction* Remove1 = nullptr;
    QMenu* TransferToPage1 = nullptr;
    QTimer* TimerCheckClipboard = nullptr;

    // ---- Members
    bool editMode = false;
    int firstUserPage = 0;
    int lastPageIndex = 0;
    int hoverIndex = -1;
    int selectedIndex = -1;
    bool updatingFields = false;
    int dropIndex = -1;
    bool dropAfter = false;
    int dragStartX = 0;
    int dragStartY = 0;
    int dragState = 0;
    CPlAppearance appearance;
    double tileWidthCm = 0;
    CPlStringW currentLink;
    CPlTextureGridLayout m_grid;

    // The grid as last painted (hover frame and drop marker excluded).
    const QImage& GridImage() const { return m_gridImage; }
    // Whether the item menu would open for a right press (the menu itself is not run).
    bool ItemMenuAllowed() const;
    // The texts the Edit button shows outside and in editing mode.
    QString EditText() const { return m_editText; }
    QString FinishText() const { return m_finishText; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TTextureThumbs;
    CPlTextureLibrary& Library() const;
    int UnitIndex() const;
    void PlaceControls();
    void ShowEditingControls();
    void PaintItem(QPainter& painter, CPlTextureLibPage& page, int index, bool cached);
    void PaintItemPicture(class CPlDC& dc, CPlTextureLibItem& item, const CPlIntRect& area, bool cached);
    void RefreshPageView(int page);
    void AddItemToCurrentPage(CPlTextureLibItem item);
    bool PaintPageLogo(const CPlStringW& file);
    void ReportError(const CPlStringW& text);
    std::vector<CPlStringW> ChoosePictures(bool several);
    CPlStringW ChooseSaveFile(const CPlStringW& folder, const CPlStringW& name, const CPlStringW& filter);
    bool AskName(const CPlStringW& caption, CPlStringW& text);
    QImage LayerIcon(int index) const;

    CPlAppCore& m_core;
    TFormTextureDownload* m_downloadForm = nullptr;
    QImage m_gridImage;
    std::unordered_map<QString, QImage> m_thumbnails;
    QString m_editText;
    QString m_finishText;
    QString m_openTitle;
    QString m_openFilter;
    CPlStringW m_addPageCaption;
    struct SPlacedControl {
        QWidget* widget;
        QRect designed;
        int anchors;
    };
    std::vector<SPlacedControl> m_placed;
    int m_scrollTop = 80;
    bool m_closing = false;
};
