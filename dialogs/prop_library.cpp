// The user-library browser of the object properties dialog: the objects of one page of
// the dialog's own copy of the user library, loading an object into the dialog, storing
// the dialog's object, renaming, removing and moving objects, import and export of
// object files, page management and a copy of the library file. Every change is written
// to the user library file at once.

#include <QFileDialog>
#include <QGroupBox>
#include <QActionGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <set>

#include "drawing/button_pictures.h"
#include "core/application_core.h"
#include "dialogs/dialog_text.h"
#include "dialogs/image_box.h"
#include "dialogs/prop_form.h"
#include "document/length_units.h"
#include "project/floor.h"
#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/feet_inches.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "foundation/help_contexts.h"

namespace {

constexpr int kObjectRole = Qt::UserRole;
constexpr int kPropLibrarySizeKind = 2;
constexpr double kExportRoom = 500.0;
constexpr int kUserLibraryHelpContext = kPlTopicCatalogue;

QToolButton* PageButton(QWidget* parent, const char* name, EPlLayerImage image, const char* hint, int x)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(hint));
    button->setIcon(LayerImage(image));
    button->setGeometry(x, 44, 23, 22);
    return button;
}

QPushButton* LibraryButton(QWidget* parent, const char* name, const char* text, int x, int y, int width)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 25);
    button->setAutoDefault(false);
    return button;
}

int Message(const CPlStringW& text, const CPlStringW& caption, int flags, QWidget* owner)
{
    return CurrentAppHelper()->ShowMessageBox(text, caption, flags, owner);
}

CPlStringW MessageText(int item, const char16_t* def)
{
    return CPlLocalize::GetInstance()->GetMessageText(item, def);
}

// A file name made from a caption: no folder separators, no control characters, not
// only dots, so that an export stays in the chosen folder.
CPlStringW PlainExportName(const CPlStringW& caption)
{
    CPlStringW name;
    for (const char16_t ch : caption)
        name += (ch == u'/' || ch == u'\\' || ch < 0x20) ? u'_' : ch;
    const bool onlyDots = name.find_first_not_of(u'.') == CPlStringW::npos;
    const bool blank = name.find_first_not_of(u' ') == CPlStringW::npos;
    return onlyDots || blank ? CPlStringW(u"Object") : name;
}

}  // namespace

void TFormProp::BuildLibraryControls()
{
    GroupBoxCatalogue = new QGroupBox(QStringLiteral("User Library"), this);
    // F1 among the user library's pages asks for their topic; its Help button for the libraries'.
    GroupBoxCatalogue->setProperty("HelpContext", kPlTopicUserLibrary);
    GroupBoxCatalogue->setObjectName(QStringLiteral("GroupBoxCatalogue"));
    GroupBoxCatalogue->setGeometry(width() + 4, 4, 377, 436);
    GroupBoxCatalogue->hide();
    GroupBoxCatalogue->setEnabled(false);
    LbPage = new QLabel(QStringLiteral("Page:"), GroupBoxCatalogue);
    LbPage->setObjectName(QStringLiteral("LbPage"));
    LbPage->move(8, 22);
    CbUserLibPage = new QComboBox(GroupBoxCatalogue);
    CbUserLibPage->setObjectName(QStringLiteral("CbUserLibPage"));
    CbUserLibPage->setGeometry(50, 18, 318, 22);
    BtnPageAdd = PageButton(GroupBoxCatalogue, "BtnPageAdd", EPlLayerImage::Add, "Add Page", 50);
    BtnPageRemove = PageButton(GroupBoxCatalogue, "BtnPageRemove", EPlLayerImage::Remove, "Remove", 74);
    BtnPageRename = PageButton(GroupBoxCatalogue, "BtnPageRename", EPlLayerImage::Rename, "Rename", 98);
    BtnPageMoveUp = PageButton(GroupBoxCatalogue, "BtnPageMoveUp", EPlLayerImage::MoveUp, "Move Up", 122);
    BtnPageMoveDown = PageButton(GroupBoxCatalogue, "BtnPageMoveDown", EPlLayerImage::MoveDown, "Move Down", 146);
    CatList = new QTreeWidget(GroupBoxCatalogue);
    CatList->setObjectName(QStringLiteral("CatList"));
    CatList->setGeometry(50, 70, 318, 296);
    CatList->setColumnCount(2);
    CatList->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size")});
    CatList->setRootIsDecorated(false);
    CatList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CatList->setSelectionBehavior(QAbstractItemView::SelectRows);
    CatList->setContextMenuPolicy(Qt::CustomContextMenu);
    CatList->header()->setSectionsClickable(false);
    CatList->header()->resizeSection(1, 120);
    BtnLoad = LibraryButton(GroupBoxCatalogue, "BtnLoad", "<- Load", 2, 100, 46);
    BtnSave = LibraryButton(GroupBoxCatalogue, "BtnSave", "Save ->", 2, 130, 46);
    BtnLibImport = LibraryButton(GroupBoxCatalogue, "BtnLibImport", "Import...", 50, 372, 100);
    BtnLibExport = LibraryButton(GroupBoxCatalogue, "BtnLibExport", "Export...", 154, 372, 100);
    BtnSaveUserLib = LibraryButton(GroupBoxCatalogue, "BtnSaveUserLib", "Save my user library as...", 50, 402, 204);
    BtnHelp = LibraryButton(GroupBoxCatalogue, "BtnHelp", "Help", 290, 402, 78);
    // F1 on the button asks for the browser's topic, as its click does.
    BtnHelp->setProperty("HelpContext", kUserLibraryHelpContext);
    BtnLoad->setEnabled(false);
    BtnLibExport->setEnabled(false);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* remove = m_popup->addAction(QStringLiteral("Remove Object"));
    remove->setObjectName(QStringLiteral("RemoveObject1"));
    QAction* rename = m_popup->addAction(QStringLiteral("Rename Object"));
    rename->setObjectName(QStringLiteral("Rename1"));
    connect(remove, &QAction::triggered, this, [this] { RemoveObject1Click(); });
    connect(rename, &QAction::triggered, this, [this] { Rename1Click(); });

    connect(CbUserLibPage, &QComboBox::activated, this, [this] { CbUserLibPageChange(); });
    connect(BtnPageAdd, &QToolButton::clicked, this, [this] { BtnPageAddClick(); });
    connect(BtnPageRemove, &QToolButton::clicked, this, [this] { BtnPageRemoveClick(); });
    connect(BtnPageRename, &QToolButton::clicked, this, [this] { BtnPageRenameClick(); });
    connect(BtnPageMoveUp, &QToolButton::clicked, this, [this] { BtnPageMoveDownClick(true); });
    connect(BtnPageMoveDown, &QToolButton::clicked, this, [this] { BtnPageMoveDownClick(false); });
    connect(CatList, &QTreeWidget::itemSelectionChanged, this, [this] { CatListChange(); });
    connect(CatList, &QTreeWidget::itemDoubleClicked, this, [this] { BtnLoadClick(); });
    connect(CatList, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CatListMouseDown(at); });
    auto* deleteKey = new QShortcut(QKeySequence(Qt::Key_Delete), CatList, nullptr, nullptr, Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] { CatListKeyDown(Qt::Key_Delete); });
    connect(BtnLoad, &QPushButton::clicked, this, [this] { BtnLoadClick(); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(); });
    connect(BtnLibImport, &QPushButton::clicked, this, [this] { BtnLibImportClick(); });
    connect(BtnLibExport, &QPushButton::clicked, this, [this] { BtnLibExportClick(); });
    connect(BtnSaveUserLib, &QPushButton::clicked, this, [this] { BtnSaveUserLibClick(); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] {
        if (showHelp)
            showHelp(kUserLibraryHelpContext);
    });
}

int TFormProp::CurrentPage() const
{
    return std::max(0, CbUserLibPage->currentIndex());
}

int TFormProp::ItemObject(int row) const
{
    const QTreeWidgetItem* item = CatList->topLevelItem(row);
    return item != nullptr ? item->data(0, kObjectRole).toInt() : -1;
}

std::vector<int> TFormProp::ListedObjects() const
{
    std::vector<int> objects;
    for (int row = 0; row < CatList->topLevelItemCount(); ++row)
        objects.push_back(ItemObject(row));
    return objects;
}

void TFormProp::SelectObjects(const std::vector<int>& indexes)
{
    const std::set<int> wanted(indexes.begin(), indexes.end());
    for (int row = 0; row < CatList->topLevelItemCount(); ++row)
        CatList->topLevelItem(row)->setSelected(wanted.count(ItemObject(row)) != 0);
}

void TFormProp::FillPageCombo()
{
    CbUserLibPage->clear();
    for (const CPlLibraryPage& page : Library.Pages)
        CbUserLibPage->addItem(QtText(page.GetName()));
}

void TFormProp::SaveLibrary()
{
    const CPlStringW path = Library.GetUserLibraryPath();
    if (!Library.Save(path, 0))
        Message(MessageText(28, u"Cannot open file") + u"\n" + path, MessageText(34, u"Error"), kPlMsgIconError, this);
    LibraryChanged = true;
}

bool TFormProp::AskText(const QString& caption, QString& text)
{
    if (askText)
        return askText(caption, text);
    bool ok = false;
    const QString answer = QInputDialog::getText(this, caption, QString(), QLineEdit::Normal, text, &ok);
    if (ok)
        text = answer;
    return ok;
}

int TFormProp::FindByCaptionIgnoringCase(const CPlStringW& name) const
{
    for (size_t i = 0; i < Library.Parts.size(); ++i) {
        const CPlPart& part = Library.Parts[i];
        if (part.Present && part.Caption.EqualsNoCase(name))
            return static_cast<int>(i);
    }
    return -1;
}

void TFormProp::SelectByCaption(const CPlStringW& caption)
{
    CatList->clearSelection();
    const QString text = QtText(caption);
    for (int row = 0; row < CatList->topLevelItemCount(); ++row) {
        if (CatList->topLevelItem(row)->text(0) == text) {
            CatList->topLevelItem(row)->setSelected(true);
            CatList->setCurrentItem(CatList->topLevelItem(row));
            return;
        }
    }
}

void TFormProp::LoadLibraryFromCore()
{
    const CPlUserLibrary& source = m_core.m_userLibrary;
    Library.Clear();
    Library.LibraryFolder = source.LibraryFolder;
    Library.Pages = source.Pages;
    Library.Parts.clear();
    for (int i = std::max(0, source.FirstUserPart); i < source.GetPartCount(); ++i)
        Library.Parts.push_back(source.Parts[i]);
    FillPageCombo();
    CbUserLibPage->setCurrentIndex(LastPage >= 0 && LastPage < CbUserLibPage->count() ? LastPage : 0);
    FillObjectList();
    LibraryLoaded = true;
}

void TFormProp::FillObjectList()
{
    CatList->setUpdatesEnabled(false);
    CatList->clear();
    const int page = CurrentPage();
    const double factor = UnitFactor();
    const QString unnamed = QtText(MessageText(13, u"Object")) + QStringLiteral(" ");
    struct SRow {
        QString caption;
        int index;
    };
    std::vector<SRow> rows;
    for (size_t i = 0; i < Library.Parts.size(); ++i) {
        const CPlPart& part = Library.Parts[i];
        if (part.Present && part.UserLibID == page)
            rows.push_back({part.Caption.IsEmpty() ? unnamed + QString::number(i + 1) : QtText(part.Caption),
                            static_cast<int>(i)});
    }
    // Sorted by caption before they go in: one sort, no reordering inside the view.
    std::stable_sort(rows.begin(), rows.end(), [](const SRow& a, const SRow& b) { return a.caption < b.caption; });
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const SRow& row : rows) {
        const CPlPart& part = Library.Parts[row.index];
        // Sizes in the project unit, rounded up to hundredths.
        const double width = std::ceil(part.Width / factor * 100.0) * 0.01;
        const double length = std::ceil(part.Height / factor * 100.0) * 0.01;
        auto* item = new QTreeWidgetItem(QStringList{row.caption,
                                                     QtText(FormatLength(width, kPropLibrarySizeKind, true))
                                                         + QStringLiteral(" x ")
                                                         + QtText(FormatLength(length, kPropLibrarySizeKind, true))});
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setData(0, kObjectRole, row.index);
        items.append(item);
    }
    CatList->addTopLevelItems(items);
    CatList->setUpdatesEnabled(true);
    BtnPageMoveUp->setEnabled(page > 0);
    BtnPageMoveDown->setEnabled(page < static_cast<int>(Library.Pages.size()) - 1);
    CatListChange();
}

void TFormProp::BtnCatalogueClick()
{
    const int grow = GroupBoxCatalogue->width() + 4;
    if (GroupBoxCatalogue->isVisibleTo(this)) {
        GroupBoxCatalogue->hide();
        GroupBoxCatalogue->setEnabled(false);
        resize(width() - grow, height());
        return;
    }
    if (!LibraryLoaded)
        LoadLibraryFromCore();
    GroupBoxCatalogue->move(width() + 4 - 4, GroupBoxCatalogue->y());
    GroupBoxCatalogue->show();
    GroupBoxCatalogue->setEnabled(true);
    resize(width() + grow, height());
}

void TFormProp::CatListChange()
{
    const int selected = static_cast<int>(CatList->selectedItems().size());
    BtnLoad->setEnabled(selected == 1);
    BtnLibExport->setEnabled(selected >= 1);
}

void TFormProp::CbUserLibPageChange()
{
    FillObjectList();
}

void TFormProp::BtnLoadClick()
{
    const QList<QTreeWidgetItem*> selected = CatList->selectedItems();
    if (selected.isEmpty())
        return;
    const int index = selected.front()->data(0, kObjectRole).toInt();
    if (index < 0 || index >= static_cast<int>(Library.Parts.size()))
        return;
    LoadFromPart(Library.Parts[index], true);
    for (CPlImageBox* swatch : {ImgColor, ImgFill, ImgTextColor, ImgFrontColor})
        PaintSwatch(swatch);
    const double scale = 1.0 / UnitFactor();
    EditPart.Scale(scale, scale, scale, false);
    Updating = true;
    EdWidth->setText(QtText(FormatLength(EditPart.Width, kPropLibrarySizeKind, false)));
    EdHeight->setText(QtText(FormatLength(EditPart.Height, kPropLibrarySizeKind, false)));
    EdZHeight->setText(QtText(FormatLength(EditPart.ZHeight, kPropLibrarySizeKind, false)));
    Updating = false;
    RefreshPreview();
    PartReplaced = true;
}

void TFormProp::BtnSaveClick()
{
    QString name = EdCaption->text();
    while (name.isEmpty()) {
        Message(MessageText(9, u"Caption (name) of the object cannot be blank!"), MessageText(34, u"Error"),
                kPlMsgIconError, this);
        QString typed;
        if (!AskText(windowTitle(), typed))
            return;
        name = typed;
    }
    const CPlStringW caption = PlText(name);
    int index = FindByCaptionIgnoringCase(caption);
    if (index >= 0) {
        if (Message(MessageText(11, u"There is already an object with this name.\nDo you want to overwrite it?"),
                    MessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNo, this)
            != kPlMsgResultYes)
            return;
    } else {
        Library.AddPart(&index, false);
    }
    SaveToPart(EditPart, false);
    CPlPart& slot = Library.Parts[index];
    slot = EditPart;
    slot.Caption = caption;
    const double factor = UnitFactor();
    slot.Scale(factor, factor, factor, false);
    slot.LibraryPageTypes = 1;
    slot.UserLibID = CurrentPage();
    slot.Present = true;
    if (slot.Locked == 1)
        slot.Locked = 0;
    slot.Layer = 0;
    FillObjectList();
    SelectByCaption(caption);
    SaveLibrary();
}

void TFormProp::CatListMouseDown(const QPoint& at)
{
    QTreeWidgetItem* item = CatList->itemAt(at);
    if (item == nullptr)
        return;
    item->setSelected(true);
    for (QAction* action : m_popup->actions()) {
        if (action->menu() != nullptr && action->objectName() == QStringLiteral("TransfertoPage1")) {
            m_popup->removeAction(action);
            action->menu()->deleteLater();
        }
    }
    QMenu* transfer = new QMenu(QtText(Text(36, u"Transfer to Page")), m_popup);
    transfer->menuAction()->setObjectName(QStringLiteral("TransfertoPage1"));
    auto* group = new QActionGroup(transfer);
    for (int page = 0; page < static_cast<int>(Library.Pages.size()); ++page) {
        QAction* action = transfer->addAction(QtText(Library.Pages[page].GetName()));
        action->setCheckable(true);
        action->setChecked(page == CurrentPage());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, page] { TransferToPageClick(page); });
    }
    m_popup->addMenu(transfer);
    for (QAction* action : m_popup->actions()) {
        if (action->objectName() == QStringLiteral("Rename1"))
            action->setEnabled(CatList->selectedItems().size() == 1);
    }
    m_popup->popup(CatList->viewport()->mapToGlobal(at));
}

void TFormProp::TransferToPageClick(int page)
{
    for (QTreeWidgetItem* item : CatList->selectedItems()) {
        const int index = item->data(0, kObjectRole).toInt();
        if (index >= 0 && index < static_cast<int>(Library.Parts.size()))
            Library.Parts[index].UserLibID = page;
    }
    FillObjectList();
    SaveLibrary();
}

void TFormProp::CatListKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        RemoveObject1Click();
}

void TFormProp::RemoveObject1Click()
{
    const QList<QTreeWidgetItem*> selected = CatList->selectedItems();
    if (selected.isEmpty())
        return;
    int first = CatList->topLevelItemCount();
    for (QTreeWidgetItem* item : selected) {
        first = std::min(first, CatList->indexOfTopLevelItem(item));
        const int index = item->data(0, kObjectRole).toInt();
        if (index >= 0 && index < static_cast<int>(Library.Parts.size()))
            Library.Parts[index].Present = false;
    }
    FillObjectList();
    const int count = CatList->topLevelItemCount();
    if (count > 0) {
        QTreeWidgetItem* item = CatList->topLevelItem(std::min(first, count - 1));
        item->setSelected(true);
        CatList->setCurrentItem(item);
    }
    SaveLibrary();
}

void TFormProp::Rename1Click()
{
    const QList<QTreeWidgetItem*> selected = CatList->selectedItems();
    if (selected.size() != 1)
        return;
    const int index = selected.front()->data(0, kObjectRole).toInt();
    if (index < 0 || index >= static_cast<int>(Library.Parts.size()))
        return;
    QString text = QtText(Library.Parts[index].Caption);
    if (!AskText(QtText(Text(25, u"Rename Object")), text))
        return;
    const CPlStringW name = PlText(text);
    const int found = FindByCaptionIgnoringCase(name);
    if (found == index)
        return;
    if (found >= 0) {
        if (Message(MessageText(11, u"There is already an object with this name.\nDo you want to overwrite it?"),
                    MessageText(33, u"Warning"), kPlMsgIconQuestion | kPlMsgYesNo, this)
            != kPlMsgResultYes)
            return;
        Library.Parts[found].Present = false;
    }
    Library.Parts[index].Caption = name;
    FillObjectList();
    SelectByCaption(name);
    SaveLibrary();
}

void TFormProp::BtnPageAddClick()
{
    QString name;
    if (!AskText(QtText(Text(33, u"Add Page")), name))
        return;
    Library.Pages.push_back(CPlLibraryPage::FromName(PlText(name), false));
    CbUserLibPage->addItem(name);
    CbUserLibPage->setCurrentIndex(CbUserLibPage->count() - 1);
    FillObjectList();
    SaveLibrary();
}

void TFormProp::BtnPageRemoveClick()
{
    const int answer =
        Message(MessageText(80,
                            u"Do you want to delete all object on this page?\nSelect No to move them to the "
                            u"next page."),
                Text(35, u"Remove Page"), kPlMsgIconQuestion | kPlMsgYesNoCancel, this);
    if (answer != kPlMsgResultYes && answer != kPlMsgResultNo)
        return;
    const bool remove = answer == kPlMsgResultYes;
    const int page = CurrentPage();
    const int pages = static_cast<int>(Library.Pages.size());
    int target = page < pages - 2 ? page : pages - 2;
    if (target < 0)
        target = 0;
    for (CPlPart& part : Library.Parts) {
        if (!part.Present)
            continue;
        if (part.UserLibID == page) {
            if (remove)
                part.Present = false;
            else
                part.UserLibID = target;
        } else if (part.UserLibID > page) {
            --part.UserLibID;
        }
    }
    if (page < pages)
        Library.Pages.erase(Library.Pages.begin() + page);
    if (Library.Pages.empty())
        Library.Pages.emplace_back(kPlLibraryPageUser);
    FillPageCombo();
    CbUserLibPage->setCurrentIndex(std::min(target, CbUserLibPage->count() - 1));
    FillObjectList();
    SaveLibrary();
}

void TFormProp::BtnPageRenameClick()
{
    const int page = CbUserLibPage->currentIndex();
    if (page < 0 || page >= static_cast<int>(Library.Pages.size()))
        return;
    QString name = CbUserLibPage->currentText();
    if (!AskText(BtnPageRename->toolTip(), name))
        return;
    CbUserLibPage->setItemText(page, name);
    Library.Pages[page].SetName(PlText(name));
    SaveLibrary();
    CbUserLibPage->setCurrentIndex(page);
}

void TFormProp::BtnPageMoveDownClick(bool up)
{
    const int i = CbUserLibPage->currentIndex();
    const int j = up ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= static_cast<int>(Library.Pages.size()))
        return;
    std::swap(Library.Pages[i], Library.Pages[j]);
    for (CPlPart& part : Library.Parts) {
        if (!part.Present)
            continue;
        if (part.UserLibID == i)
            part.UserLibID = j;
        else if (part.UserLibID == j)
            part.UserLibID = i;
    }
    FillPageCombo();
    CbUserLibPage->setCurrentIndex(j);
    FillObjectList();
    SaveLibrary();
}

void TFormProp::BtnLibImportClick()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const QStringList files = chooseImportFiles
        ? chooseImportFiles()
        : QFileDialog::getOpenFileNames(this, QtText(Text(30, u"Import Objects")), QtText(options.LastOpenFolder),
                                        QtText(MessageText(18, u"Mirvale projects"))
                                            + QStringLiteral(" (*.mvo *.kdt)"));
    if (files.isEmpty())
        return;
    const CPlStringW first = PlText(files.front()).BackslashesToSlashes();
    options.LastOpenFolder = first.Left(static_cast<int>(first.rfind(u'/')) + 1);
    for (const QString& file : files)
        Library.ImportObjectFile(PlText(file).BackslashesToSlashes(), CurrentPage());
    FillObjectList();
    SaveLibrary();
}

void TFormProp::BtnLibExportClick()
{
    const QList<QTreeWidgetItem*> selected = CatList->selectedItems();
    if (selected.isEmpty())
        return;
    CPlOptions& options = *CPlOptions::GetInstance();
    std::vector<int> objects;
    for (int row = 0; row < CatList->topLevelItemCount(); ++row) {
        if (CatList->topLevelItem(row)->isSelected())
            objects.push_back(ItemObject(row));
    }
    CPlStringW singleFile;
    if (objects.size() == 1) {
        const QString initial = QtText(options.LastOpenFolder + PlainExportName(Library.Parts[objects[0]].Caption))
            + QStringLiteral(".mvo");
        const QString chosen = chooseExportFile
            ? chooseExportFile(initial)
            : QFileDialog::getSaveFileName(this, QtText(Text(32, u"Export Object")), initial,
                                           QtText(MessageText(18, u"Mirvale projects")) + QStringLiteral(" (*.mvo)"));
        if (chosen.isEmpty())
            return;
        singleFile = PlText(chosen).BackslashesToSlashes();
        options.LastOpenFolder = singleFile.Left(static_cast<int>(singleFile.rfind(u'/')) + 1);
    } else {
        const QString folder = chooseFolder
            ? chooseFolder()
            : QFileDialog::getExistingDirectory(
                this,
                QtText(CPlLocalize::GetInstance()->GetText(CPlLocalize::GetInstance()->ExportHTMLDlgSection, 23,
                                                           u"Output folder:")));
        if (folder.isEmpty())
            return;
        options.LastOpenFolder = PlText(folder).BackslashesToSlashes();
    }
    CPlStringW folder = options.LastOpenFolder;
    if (!folder.IsEmpty() && folder.back() != u'/')
        folder += u'/';
    std::set<CPlStringW> written;
    for (const int index : objects) {
        if (index < 0 || index >= static_cast<int>(Library.Parts.size()))
            continue;
        const CPlPart& object = Library.Parts[index];
        CPlStringW path = singleFile;
        if (path.IsEmpty()) {
            // Objects of the same caption get files of their own.
            const CPlStringW name = PlainExportName(object.Caption);
            path = folder + name + u".mvo";
            for (int n = 2; written.count(path) != 0; ++n)
                path = folder + name + u" (" + CPlStringW().SetDouble(n, -1) + u").mvo";
        }
        written.insert(path);
        CPlProject project;
        project.SetUnitName("cm");
        project.UnitIndex = kPlUnitCm;
        project.SubUnitMoves = true;
        project.Width = kExportRoom;
        project.Height = kExportRoom;
        CPlFloor& floor = *project.GetCurrentFloor();
        floor.FloorAppear.Reset();
        floor.RoomWalls.MakeRectangle(kExportRoom, kExportRoom, floor.WallThickness, floor.WallZHeight);
        floor.Parts.clear();
        floor.Parts.push_back(object);
        CPlPart& copy = floor.Parts.back();
        copy.Layer = 0;
        copy.PosX = (kExportRoom - copy.Width) * 0.5;
        copy.PosY = (kExportRoom - copy.Height) * 0.5;
        if (!project.Save(path, true)) {
            Message(MessageText(90, u"Saving of project failed. Try selecting another file or folder.") + u"\n" + path,
                    MessageText(34, u"Error"), kPlMsgIconError, this);
        }
    }
}

void TFormProp::BtnSaveUserLibClick()
{
    const int files = CPlLocalize::GetInstance()->FindSection("LibraryFilesDlg");
    const QString chosen = chooseLibraryCopy
        ? chooseLibraryCopy()
        : QFileDialog::getSaveFileName(this, BtnSaveUserLib->text(), QString(),
                                       QtText(CPlLocalize::GetInstance()->GetText(files, 4, u"Libraries"))
                                           + QStringLiteral(" (*.mvl)"));
    if (chosen.isEmpty())
        return;
    if (!CurrentAppHelper()->CopyFile(Library.GetUserLibraryPath(), PlText(chosen).BackslashesToSlashes()))
        Message(MessageText(28, u"Cannot open file."), MessageText(34, u"Error"), kPlMsgIconError, this);
}
