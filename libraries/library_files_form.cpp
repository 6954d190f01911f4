#include "libraries/library_files_form.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "drawing/button_pictures.h"
#include "core/application_core.h"
#include "drawing/qt_text.h"
#include "foundation/app_helper.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "objects/part_core.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kLibraryFilesHelpContext = kPlTopicAdditionalLibraries;

enum ETextIndex {
    kCaption,
    kAddHint,
    kWarning,
    kLibraries,
    kLoadedAutomatically,
    kAlreadyListed,
    kSaveUserLib,
    kRemoveHint,
    kMoveUpHint,
    kMoveDownHint,
    kOk,
    kCancel,
    kHelp,
    kCannotOpen,
    kError
};

}  // namespace

const std::vector<SPlDialogText>& TFormLibraryFiles::TextTable()
{
    static const std::vector<SPlDialogText> table = {
        {"LibraryFilesDlg", 1, u"Additional Object Libraries"},
        {"LibraryFilesDlg", 2, u"Add Object Library File"},
        {"LibraryFilesDlg", 3,
         u"Note: Library files in Mirvale folder are loaded automatically. The list above can be used for shared "
         u"libraries, etc. See Help for details."},
        {"LibraryFilesDlg", 4, u"Libraries"},
        {"LibraryFilesDlg", 5, u"This library is loaded automatically."},
        {"LibraryFilesDlg", 6, u"The file is already in the list."},
        {"LibraryFilesDlg", 7, u"Save my user library as..."},
        {"LayersWindow", 4, u"Remove"},
        {"LayersWindow", 8, u"Move Up"},
        {"LayersWindow", 9, u"Move Down"},
        {"Messages", 1, u"OK"},
        {"Messages", 2, u"Cancel"},
        {"Messages", 4, u"Help"},
        {"Messages", 28, u"Cannot open file."},
        {"Messages", 34, u"Error"},
    };
    return table;
}

TFormLibraryFiles::TFormLibraryFiles(CPlAppCore& core, QWidget* parent) : QDialog(parent), m_core(core)
{
    LogPrintf("TFormLibraryFiles\n");
    setObjectName(QStringLiteral("FormLibraryFiles"));
    const auto& t = TextTable();
    setWindowTitle(QtText(t[kCaption].text));
    setFixedSize(484, 232);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    bar->setIconSize(QSize(16, 16));
    BtnAdd = bar->addAction(LayerImage(EPlLayerImage::Add), QtText(t[kAddHint].text));
    BtnAdd->setToolTip(QtText(t[kAddHint].text));
    BtnRemove = bar->addAction(LayerImage(EPlLayerImage::Remove), QtText(t[kRemoveHint].text));
    BtnRemove->setToolTip(QtText(t[kRemoveHint].text));
    bar->addSeparator();
    BtnMoveUp = bar->addAction(LayerImage(EPlLayerImage::MoveUp), QtText(t[kMoveUpHint].text));
    BtnMoveUp->setToolTip(QtText(t[kMoveUpHint].text));
    BtnMoveDown = bar->addAction(LayerImage(EPlLayerImage::MoveDown), QtText(t[kMoveDownHint].text));
    BtnMoveDown->setToolTip(QtText(t[kMoveDownHint].text));
    layout->addWidget(bar);
    LsFiles = new QListWidget(this);
    layout->addWidget(LsFiles);
    LbWarning = new QLabel(QtText(t[kWarning].text), this);
    LbWarning->setWordWrap(true);
    layout->addWidget(LbWarning);
    auto* buttons = new QHBoxLayout();
    BtnSaveUserLib = new QPushButton(QtText(t[kSaveUserLib].text), this);
    BtnOK = new QPushButton(QtText(t[kOk].text), this);
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QtText(t[kCancel].text), this);
    BtnHelp = new QPushButton(QtText(t[kHelp].text), this);
    buttons->addWidget(BtnSaveUserLib);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    buttons->addWidget(BtnHelp);
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kLibraryFilesHelpContext);
    });
    layout->addLayout(buttons);
    m_openTitle = QtText(t[kAddHint].text);
    m_saveTitle = QtText(t[kSaveUserLib].text);
    m_filter = QStringLiteral("Library files (*.mvl)");

    connect(BtnAdd, &QAction::triggered, this, [this] { BtnAddClick(); });
    connect(BtnRemove, &QAction::triggered, this, [this] { BtnRemoveClick(); });
    connect(BtnMoveUp, &QAction::triggered, this, [this] { BtnMoveUpClick(); });
    connect(BtnMoveDown, &QAction::triggered, this, [this] { BtnMoveDownClick(); });
    connect(LsFiles, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        BtnOKClick();
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnSaveUserLib, &QPushButton::clicked, this, [this] { BtnSaveUserLibClick(); });
}

void TFormLibraryFiles::Localize()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    if (texts.FindSection("LibraryFilesDlg") < 0)
        return;
    const auto& t = TextTable();
    // An item the language lacks leaves the control's text as it is.
    auto apply = [](const SPlDialogText& entry, const std::function<void(const QString&)>& set) {
        if (HasDialogText(entry))
            set(QtText(DialogText(entry)));
    };
    apply(t[kCaption], [this](const QString& s) { setWindowTitle(s); });
    apply(t[kAddHint], [this](const QString& s) { BtnAdd->setToolTip(s); });
    apply(t[kWarning], [this](const QString& s) { LbWarning->setText(s); });
    apply(t[kSaveUserLib], [this](const QString& s) { BtnSaveUserLib->setText(s); });
    apply(t[kRemoveHint], [this](const QString& s) { BtnRemove->setToolTip(QtText(StripAmpersands(PlText(s)))); });
    apply(t[kMoveUpHint], [this](const QString& s) { BtnMoveUp->setToolTip(QtText(StripAmpersands(PlText(s)))); });
    apply(t[kMoveDownHint], [this](const QString& s) { BtnMoveDown->setToolTip(QtText(StripAmpersands(PlText(s)))); });
    apply(t[kOk], [this](const QString& s) { BtnOK->setText(s); });
    apply(t[kCancel], [this](const QString& s) { BtnCancel->setText(s); });
    apply(t[kHelp], [this](const QString& s) { BtnHelp->setText(s); });
    m_openTitle = BtnAdd->toolTip();
    m_saveTitle = BtnSaveUserLib->text();
    m_filter = QtText(DialogText(t[kLibraries])) + QStringLiteral(" (*.mvl)");
}

void TFormLibraryFiles::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFormLibraryFiles::FormShow()
{
    LsFiles->clear();
    // The list keeps the order of the settings, the order in which the files load.
    for (const CPlStringW& path : CPlOptions::GetInstance()->LibAddLibs)
        LsFiles->addItem(QtText(path));
    LsFiles->setCurrentRow(-1);
    UpdateButtons();
    m_modified = false;
}

CPlStringW TFormLibraryFiles::ChooseFile(bool save)
{
    if (chooseFile)
        return chooseFile(save).BackslashesToSlashes();
    QFileDialog dialog(this, save ? m_saveTitle : m_openTitle, QStringLiteral("."), m_filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("mvl"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return CPlStringW();
    return PlText(dialog.selectedFiles().first()).BackslashesToSlashes();
}

void TFormLibraryFiles::ShowError(const CPlStringW& text)
{
    CurrentAppHelper()->ShowMessageBox(text, DialogText(TextTable()[kError]), kPlMsgIconError, this);
}

void TFormLibraryFiles::BtnAddClick()
{
    const CPlStringW path = ChooseFile(false);
    if (path.IsEmpty())
        return;
    const CPlStringW programFolder = CurrentPartCore().ProgramFolder().BackslashesToSlashes();
    if (path.ExtractFolder().EqualsNoCase(programFolder)) {
        ShowError(DialogText(TextTable()[kLoadedAutomatically]));
        return;
    }
    for (int i = 0; i < LsFiles->count(); ++i) {
        if (PlText(LsFiles->item(i)->text()).EqualsNoCase(path)) {
            ShowError(DialogText(TextTable()[kAlreadyListed]));
            return;
        }
    }
    LsFiles->addItem(QtText(path));
    LsFiles->setCurrentRow(LsFiles->count() - 1);
    UpdateButtons();
    m_modified = true;
}

void TFormLibraryFiles::BtnRemoveClick()
{
    const int row = LsFiles->currentRow();
    if (row < 0)
        return;
    delete LsFiles->takeItem(row);
    LsFiles->setCurrentRow(std::min(row, LsFiles->count() - 1));
    UpdateButtons();
    m_modified = true;
}

void TFormLibraryFiles::Exchange(int row, int other)
{
    QListWidgetItem* item = LsFiles->takeItem(row);
    LsFiles->insertItem(other, item);
    LsFiles->setCurrentRow(other);
    UpdateButtons();
    m_modified = true;
}

void TFormLibraryFiles::BtnMoveUpClick()
{
    const int row = LsFiles->currentRow();
    if (row > 0)
        Exchange(row, row - 1);
}

void TFormLibraryFiles::BtnMoveDownClick()
{
    const int row = LsFiles->currentRow();
    if (row >= 0 && row < LsFiles->count() - 1)
        Exchange(row, row + 1);
}

void TFormLibraryFiles::UpdateButtons()
{
    const int row = LsFiles->currentRow();
    BtnRemove->setEnabled(row >= 0);
    BtnMoveUp->setEnabled(row > 0);
    BtnMoveDown->setEnabled(row >= 0 && row < LsFiles->count() - 1);
}

void TFormLibraryFiles::BtnOKClick()
{
    if (!m_modified)
        return;
    std::vector<CPlStringW>& list = CPlOptions::GetInstance()->LibAddLibs;
    list.clear();
    for (int i = 0; i < LsFiles->count(); ++i)
        list.push_back(PlText(LsFiles->item(i)->text()));
}

void TFormLibraryFiles::BtnSaveUserLibClick()
{
    const CPlStringW path = ChooseFile(true);
    if (path.IsEmpty())
        return;
    if (!CurrentAppHelper()->CopyFile(m_core.m_userLibrary.GetUserLibraryPath(), path))
        ShowError(DialogText(TextTable()[kCannotOpen]));
}

bool RunLibraryFilesDialog(TFormLibraryFiles& form, CPlAppCore& core)
{
    if (form.exec() != QDialog::Accepted || !form.IsModified())
        return false;
    core.LoadObjectLibrary();
    CurrentAppHelper()->RefreshLibraryView(false);
    return true;
}
