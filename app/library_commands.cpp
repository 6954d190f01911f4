// The main window's commands over the object library: the Add Object menu built from the
// core's library, the additional libraries dialog (command 90) and the import of object
// listings.

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <optional>

#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/library_view_rules.h"
#include "app/main_window.h"
#include "app/properties_dialogs.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "drawing/qt_text.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "libraries/import_listing_form.h"
#include "libraries/library_files_form.h"
#include "objects/part_types.h"

namespace {

// A column of the Add Object menu holds this many items.
constexpr int kAddObjectMenuColumn = 38;
// Items of the basic types and items of library objects.
constexpr int kGroupBasicType = 0;
constexpr int kGroupLibraryObject = 1;

}  // namespace

void TForm1::CreateLibraryCommands()
{
    QMenu* objects = Menu(EPlMenu::Objects1);
    objects->addSeparator();
    m_addObjectMenu = objects->addMenu(QStringLiteral("&Add Object"));
    Register(EPlMenu::AddObject1, m_addObjectMenu);
    AddCommand(objects, EPlAction::AdditionalLibraries1, QStringLiteral("Additional Libraries..."), [this] {
        AdditionalLibraries1Click();
    })->setData(kPlCmdAdditionalLibraries);

    QMenu* project = Menu(EPlMenu::Project1);
    QMenu* import = new QMenu(QStringLiteral("Import"), project);
    Register(EPlMenu::Import1, import);
    project->insertMenu(Action(EPlAction::Exit1), import);
    AddCommand(import, EPlAction::ImportObjectListing1, QStringLiteral("Object Listing..."),
               [this] { ImportObjectListing1Click(); });
}

void TForm1::BuildAddObjectMenu()
{
    if (m_addObjectMenu == nullptr)
        return;
    for (QMenu* page : m_addObjectMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        delete page;
    m_addObjectMenu->clear();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    QMenu* basic = m_addObjectMenu->addMenu(QtText(texts.GetText(texts.LibrarySection, 15, u"Basic Objects")));
    for (EPlPartType type : EnumMembers<EPlPartType>()) {
        if (type > EPlPartType::QrCode)
            break;
        const int number = EnumNumber(type);
        QAction* item = basic->addAction(QtText(CPlPart::TypeDisplayName(type, 0)));
        item->setData(QVariantList{kGroupBasicType, number});
        QObject::connect(item, &QAction::triggered, this,
                         [this, number] { OnCreateObjectPopupClick(kGroupBasicType, number); });
    }
    m_addObjectMenu->addSeparator();

    // The user's own pages, then the built-in and named pages past User Library and Basic
    // Objects; a page without a present object is left out.
    auto addPage = [this](const CPlStringW& caption, int type, int userPage) {
        auto page = std::make_unique<QMenu>(QtText(caption), m_addObjectMenu);
        if (FillAddObjectSubmenu(*page, type, userPage))
            m_addObjectMenu->addMenu(page.release());
    };
    const CPlUserLibrary& library = m_core->m_userLibrary;
    for (size_t i = 0; i < library.Pages.size(); ++i)
        addPage(library.Pages[i].GetName(), kPlLibraryPageUser, static_cast<int>(i));
    const QList<QAction*> items = m_addObjectMenu->actions();
    if (items.isEmpty() || !items.back()->isSeparator())
        m_addObjectMenu->addSeparator();
    for (size_t i = 2; i < m_core->m_libraryPages.size(); ++i)
        addPage(m_core->m_libraryPages[i].GetName(), m_core->m_libraryPages[i].Type, 0);
}

bool TForm1::FillAddObjectSubmenu(QMenu& menu, int pageType, int userPage)
{
    const CPlUserLibrary& library = m_core->m_userLibrary;
    const CPlStringW caption(menu.title().toStdU16String());
    const uint32_t bit = 1u << (((pageType % 32) + 32) % 32);
    int count = 0;
    for (int j = 0; j < library.GetPartCount(); ++j) {
        const CPlPart& part = library.Parts[j];
        if (!part.Present || (part.LibraryPageTypes & bit) == 0)
            continue;
        if (pageType == kPlLibraryPageUser && part.UserLibID != userPage)
            continue;
        if (pageType == kPlLibraryPageNamed && !IsOnNamedPage(part, caption))
            continue;
        CPlStringW text = m_core->GetLibraryObjectCaption(part, true, pageType == kPlLibraryPageUser);
        QString itemText = QtText(text);
        if (part.Rotation != 0.0)
            itemText += QStringLiteral("; ") + QString::number(part.Rotation) + QStringLiteral("°");
        QAction* item = menu.addAction(itemText);
        item->setData(QVariantList{kGroupLibraryObject, j});
        // Qt lays out a menu's columns by the screen's height; the property keeps where a
        // column of the menu starts.
        item->setProperty("columnBreak", count > 0 && count % kAddObjectMenuColumn == 0);
        QObject::connect(item, &QAction::triggered, this,
                         [this, j] { OnCreateObjectPopupClick(kGroupLibraryObject, j); });
        ++count;
    }
    return count > 0;
}

void TForm1::OnCreateObjectPopupClick(int group, int tag)
{
    const CPlUserLibrary& library = m_core->m_userLibrary;
    if (group == kGroupLibraryObject) {
        if (tag >= 0 && tag < library.GetPartCount())
            m_core->InsertObject(&library.Parts[tag], library.Parts[tag].Type);
        return;
    }
    if (const std::optional<EPlPartType> type = EnumFromNumber<EPlPartType>(tag))
        m_core->InsertObject(nullptr, *type);
}

TFormLibraryFiles& TForm1::LibraryFilesForm()
{
    if (!m_libraryFilesForm) {
        m_libraryFilesForm = new TFormLibraryFiles(*m_core, this);
        m_libraryFilesForm->showHelp = [this](int context) { RequestHelp(context); };
        m_libraryFilesForm->Localize();
    }
    return *m_libraryFilesForm;
}

TFormImportListing& TForm1::ImportListingForm()
{
    if (!m_importListingForm) {
        m_importListingForm = new TFormImportListing(*m_core, this);
        m_importListingForm->showHelp = [this](int context) { RequestHelp(context); };
        m_importListingForm->Localize();
    }
    return *m_importListingForm;
}

void TForm1::AdditionalLibraries1Click()
{
    // The libraries load again only after OK with a changed list.
    RunLibraryFilesDialog(LibraryFilesForm(), *m_core);
}

void TForm1::ImportObjectListing1Click()
{
    RunListingImportDialog(ImportListingForm(), *m_core);
}

void TForm1::CreateLibraryPanel()
{
    m_libPanel = new CPlLibraryPanel(*this, *m_core);
    m_libPanel->editLibraryObject = [this](int index) { m_helper->PropertiesDialogs().EditLibraryObject(index); };
    m_libPanel->browseUserLibrary = [this] { m_helper->PropertiesDialogs().BrowseUserLibrary(); };
    m_libPanel->askName = [this](QString& name) { return AskName(QString(), name); };
    m_libDock = new QDockWidget(this);
    m_libDock->setObjectName(QStringLiteral("LibDock"));
    m_libDock->setTitleBarWidget(new QWidget(m_libDock));
    m_libDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_libDock->setWidget(m_libPanel);
    addDockWidget(Qt::LeftDockWidgetArea, m_libDock);

    if (QMenu* view = Menu(EPlMenu::View1)) {
        QAction* show = AddCommand(view, EPlAction::ShowLibraryWindow1, QStringLiteral("Show Library Window"),
                                   [this] { ShowLibraryPanel(!CPlOptions::GetInstance()->ShowLibTab); });
        show->setCheckable(true);
        show->setChecked(true);
    }
}

void TForm1::ApplyLibraryPanelWidth()
{
    // The stored width while it is no narrower than the panel allows, else the width of
    // the widest item; the separator beside the dock resizes it from there.
    const int stored = CPlOptions::GetInstance()->LeftDockWidth;
    const int width = stored >= m_libPanel->minimumWidth() ? stored : m_libPanel->WidthForWidestItem();
    resizeDocks({m_libDock}, {width}, Qt::Horizontal);
}

void TForm1::StoreLibraryPanelWidth()
{
    // A hidden panel keeps the width stored before.
    if (m_libDock->isVisible())
        CPlOptions::GetInstance()->LeftDockWidth = m_libDock->width();
}

void TForm1::ShowLibraryPanel(bool show)
{
    CPlOptions& options = *CPlOptions::GetInstance();
    m_libPanel->setEnabled(show);
    m_libDock->setVisible(show);
    if (show != options.ShowLibTab && options.Autosize)
        AutoSizeWindow();
    options.ShowLibTab = show;
    for (EPlAction control : {EPlAction::ShowLibraryWindow1, EPlAction::ToolButtonLib})
        if (QAction* item = Action(control))
            item->setChecked(show);
}

void TForm1::RefreshLibraryMenus(bool captionsOnly)
{
    m_libPanel->RefreshLibraryMenus(captionsOnly);
}

void TForm1::BtnLibHomeClick()
{
    m_libPanel->BtnLibHomeClick();
}
