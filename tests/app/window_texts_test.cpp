// The main window in another language: which blocks of texts a language file replaces
// and what stays.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/align_form.h"
#include "app/library_panel.h"
#include "app/walls_form.h"
#include "app/wall_hole_form.h"
#include "app/wall_properties_form.h"
#include "app/wall_vertex_form.h"
#include "app_test_support.h"
#include "core/application_core.h"
#include "core/command_ids.h"
#include "dialogs/lang_form.h"
#include "foundation/localize.h"

namespace {

// Language files of their own identifiers, added to the catalogue once.
constexpr int kNoMainMenu = 0x1407;
constexpr int kWithMainMenu = 0x1408;
constexpr int kMainMenuWithoutRoomItem = 0x1409;
constexpr int kWallTexts = 0x140A;
constexpr int kEnglish = 0x409;

void WriteLanguage(const std::string& folder, const char* file, int id, const char* sections)
{
    std::ofstream out(folder + "/" + file, std::ios::binary);
    out << "[Main]\r\nEncoding=utf-8\r\nLanguage=Test " << id << "\r\nLanguageID=0x" << std::hex << id << ";de\r\n"
        << sections;
}

void AddTestLanguages()
{
    static bool added = false;
    if (added)
        return;
    added = true;
    const std::string folder = apptest::NewFolder("languages");
    WriteLanguage(folder, "a.lng", kNoMainMenu,
                  "[ObjectPopupMenu]\r\nItem12=Gruppieren\r\n"
                  "[Messages]\r\nItem115=Etage\r\nItem134=Neues Projekt\r\nItem138=Suchen\r\n"
                  "[Toolbar]\r\n"
                  "[RoomPropertiesDlg]\r\nItem4=Bodenfarbe:\r\n");
    WriteLanguage(folder, "b.lng", kWithMainMenu,
                  "[MainMenu]\r\nItem1=&Projekt\r\nItem27=&Raster\r\nItem48=Ausrichten\r\nItem49=Links ausrichten\r\n"
                  "Item50=&Mitte\r\nItem62=&Palette\r\nItem93=Protokoll\r\nItem94=Anlagen\r\n"
                  "[RoomPropertiesDlg]\r\nItem4=Bodenfarbe:\r\n");
    WriteLanguage(folder, "c.lng", kMainMenuWithoutRoomItem, "[MainMenu]\r\nItem3=&Neu\r\n[RoomPropertiesDlg]\r\n");
    WriteLanguage(folder, "d.lng", kWallTexts,
                  "[Messages]\r\nItem1=Gut\r\nItem2=Abbrechen\r\nItem4=Hilfe\r\nItem60=Rechner\r\n"
                  "[WallPropertiesDlg]\r\nItem1=Wandeigenschaften\r\nItem5=Kontrollpunkt\r\n"
                  "[EditWallsDlg]\r\nItem1=Waende\r\nItem3=Von\r\nItem4=Bis\r\nItem6=Dicke:\r\n"
                  "Item8=Gewaehlte Wand\r\nItem13=Hoehe:\r\n"
                  "[ObjectPropertiesDlg]\r\nItem8=Drehung:\r\nItem43=Fuellung:\r\n");
    CPlLocalize::GetInstance()->Init(CPlStringW(QString::fromStdString(folder).toStdU16String()));
}

class WindowTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddTestLanguages();
        // The process-wide core may still be in an editing mode of an earlier test.
        if (CPlAppCore::Instance()->ActiveEditor() != nullptr)
            CPlAppCore::Instance()->LeaveSpecialEditor(true);
        run = apptest::StartWindow(apptest::UsualSettings(), {}, true);
        window = run->window.get();
    }
    void TearDown() override { window->LocalizeApplication(kEnglish, false); }

    QString MenuTitle(const char* name) const { return window->findChild<QMenu*>(QString::fromLatin1(name))->title(); }
    QString Text(EPlAction name) const { return window->Action(name)->text(); }

    std::unique_ptr<apptest::CStartedWindow> run;
    TForm1* window = nullptr;
};

TEST_F(WindowTexts, WithoutAMainMenuSectionTheMenuStaysButTheObjectMenuAndHomeViewChange)
{
    const QString project = MenuTitle("Project1");
    const QString floorColour = Text(EPlAction::FloorColor1);
    window->LocalizeApplication(kNoMainMenu, true);
    EXPECT_EQ(MenuTitle("Project1"), project);
    EXPECT_EQ(Text(EPlAction::FloorColor1), floorColour);
    EXPECT_EQ(Text(EPlAction::Group1), QStringLiteral("Gruppieren"));
    EXPECT_EQ(Text(EPlAction::Group1Popup), QStringLiteral("Gruppieren"));
    CPlLibraryPanel* panel = window->LibraryPanel();
    EXPECT_EQ(panel->LbHomeFloor->text(), QStringLiteral("Etage"));
    EXPECT_EQ(panel->BuildLinks[0]->text(), QStringLiteral("    1. Neues Projekt"));
    // Items the file lacks take their English default.
    EXPECT_EQ(panel->BuildLinks[1]->text(), QStringLiteral("    2. Edit Walls"));
    EXPECT_EQ(panel->EdLibSearch->placeholderText(), QStringLiteral("Suchen"));
}

TEST_F(WindowTexts, AnEmptyToolbarSectionStillGivesEveryButtonItsCommandText)
{
    QToolBar* bar = window->ToolBar(EPlToolBar::ToolBar1);
    ASSERT_NE(bar, nullptr);
    for (QAction* button : bar->actions())
        button->setToolTip(QStringLiteral("stale"));
    window->LocalizeApplication(kNoMainMenu, true);
    for (QAction* button : bar->actions()) {
        bool isCommand = false;
        const int command = button->data().toInt(&isCommand);
        if (!isCommand)
            continue;
        const QString expected = QString::fromStdU16String(window->Core().GetCommandText(command, true));
        EXPECT_FALSE(expected.isEmpty()) << command;
        EXPECT_EQ(button->toolTip(), expected) << command;
    }
    // Undo carries its shortcut.
    EXPECT_TRUE(window->Action(EPlAction::ToolButtonUndo)->toolTip().contains(QStringLiteral("Ctrl")))
        << window->Action(EPlAction::ToolButtonUndo)->toolTip().toStdString();
}

TEST_F(WindowTexts, FloorColourDropsTheColonOrFallsBackToEnglish)
{
    const struct {
        int language;
        const char* text;
    } rows[] = {
        {kWithMainMenu, "Bodenfarbe..."},
        {kMainMenuWithoutRoomItem, "Floor Color..."},
    };
    for (const auto& row : rows) {
        window->LocalizeApplication(row.language, true);
        EXPECT_EQ(Text(EPlAction::FloorColor1), QString::fromLatin1(row.text)) << row.language;
    }
    EXPECT_EQ(MenuTitle("Project1"), QStringLiteral("&Projekt"));
}

// The items the window gained read their texts too: a menu, both items of a shared
// text, the log item, and a text with a default and a suffix.
TEST_F(WindowTexts, TheViewAndObjectsItemsTakeTheirTexts)
{
    window->LocalizeApplication(kWithMainMenu, true);
    EXPECT_EQ(Text(EPlAction::ShowGrid1), QStringLiteral("&Raster"));
    EXPECT_EQ(window->Menu(EPlMenu::Align1)->title(), QStringLiteral("Ausrichten"));
    EXPECT_EQ(Text(EPlAction::ShowAlignment1), QStringLiteral("&Palette"));
    EXPECT_EQ(Text(EPlAction::ShowAlignmentPalette1), QStringLiteral("&Palette"));
    EXPECT_EQ(Text(EPlAction::ViewLogFile1), QStringLiteral("Protokoll"));
    EXPECT_EQ(Text(EPlAction::Attachments1), QStringLiteral("Anlagen..."));
    window->LocalizeApplication(kMainMenuWithoutRoomItem, true);
    EXPECT_EQ(Text(EPlAction::Attachments1), QStringLiteral("Attachments...")) << "the default";
    EXPECT_EQ(Text(EPlAction::ShowGrid1), QStringLiteral("&Raster")) << "a missing item keeps the text";
}

// The items' own captions stay while the language has no text for them; the zoom items
// name the keys the plan takes (they are no menu shortcuts), Best Fit its command's key.
TEST_F(WindowTexts, CaptionsWithoutATranslationStayTheWindowsOwn)
{
    const struct {
        EPlAction item;
        const char* caption;
    } rows[] = {{EPlAction::ZoomIn1, "Zoom &In (+)"},
                {EPlAction::ZoomOut1, "Zoom &Out (-)"},
                {EPlAction::Zoom1001, "Zoom &100% (/)"},
                {EPlAction::BestFit1, "Best Fit (*)"},
                {EPlAction::SendasMail1, "Send as Mail..."}};
    for (int language : {kEnglish, kWithMainMenu}) {
        window->LocalizeApplication(language, true);
        for (const auto& row : rows)
            EXPECT_EQ(Text(row.item), QString::fromLatin1(row.caption)) << language;
    }
}

TEST_F(WindowTexts, AMainWindowOnlyCallLeavesTheForms)
{
    window->ShowAlignment1Click();
    TFormAlign* form = window->AlignForm();
    ASSERT_NE(form, nullptr);
    QAction* left = form->findChild<QAction*>(QStringLiteral("TBAlignLeft"));
    ASSERT_NE(left, nullptr);
    const QString before = left->toolTip();
    window->LocalizeApplication(kWithMainMenu, true);
    EXPECT_EQ(left->toolTip(), before);
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("TBAlignHCenter"))->toolTip(),
              QStringLiteral("Align Horizontal Center"));
    window->LocalizeApplication(kWithMainMenu, false);
    EXPECT_EQ(left->toolTip(), QStringLiteral("Links ausrichten (Alt+left)"));
}

// The wall dialogs follow a change of language; a language without their sections leaves
// them as they were.
TEST_F(WindowTexts, TheWallDialogsTakeTheirTexts)
{
    QDialog* properties = window->WallPropertiesForm();
    ASSERT_NE(properties, nullptr);
    const auto labels = [](const QWidget* form) {
        QStringList texts;
        for (const QLabel* label : form->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    };
    window->LocalizeApplication(kWithMainMenu, false);
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("Wall Properties"));
    EXPECT_TRUE(labels(properties).contains(QStringLiteral("Thickness:")));
    window->LocalizeApplication(kWallTexts, false);
    EXPECT_EQ(properties->windowTitle(), QStringLiteral("Wandeigenschaften"));
    const QStringList texts = labels(properties);
    for (const char* text : {"Von", "Bis", "Dicke:", "Hoehe (Von):", "Hoehe (Bis):", "Drehung:", "Fuellung:",
                             "Alignment:", "Length:", "Style:"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " in " << texts.join(u'|').toStdString();
    QStringList buttons;
    for (const QPushButton* button : properties->findChildren<QPushButton*>())
        buttons << button->text();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Gut"))) << buttons.join(u'|').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("Abbrechen"))) << buttons.join(u'|').toStdString();
    EXPECT_EQ(window->WallsForm()->windowTitle(), QStringLiteral("Waende"));
}

// Their closing buttons, groups and the calculator's hint as well.
TEST_F(WindowTexts, TheWallDialogsButtonsGroupsAndCalculatorHintTakeTheirTexts)
{
    const struct {
        QDialog* form;
        const char* group;  // null: none
        bool help;
    } rows[] = {{window->WallPropertiesForm(), "Gewaehlte Wand", true},
                {window->WallsForm(), "Gewaehlte Wand", true},
                {window->WallVertexForm(), "Kontrollpunkt", false},
                {window->WallHoleForm(), nullptr, false}};
    const auto calcHint = [](const QDialog* form) {
        const auto* calc = form->findChild<QAbstractButton*>(QStringLiteral("BtnCalc"));
        return calc == nullptr ? QStringLiteral("(no calculator)") : calc->toolTip();
    };
    const auto button = [](const QDialog* form, const char* name) {
        const auto* found = form->findChild<QPushButton*>(QString::fromLatin1(name));
        return found == nullptr ? QStringLiteral("(none)") : found->text();
    };
    for (const auto& row : rows)
        EXPECT_EQ(calcHint(row.form), QStringLiteral("Feet Convertor")) << row.form->objectName().toStdString();
    window->LocalizeApplication(kWallTexts, false);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.form->objectName().toStdString());
        EXPECT_EQ(calcHint(row.form), QStringLiteral("Rechner (C)"));
        EXPECT_EQ(button(row.form, "BtnOK"), QStringLiteral("Gut"));
        EXPECT_EQ(button(row.form, "BtnCancel"), QStringLiteral("Abbrechen"));
        EXPECT_EQ(button(row.form, "BtnHelp"), row.help ? QStringLiteral("Hilfe") : QStringLiteral("(none)"));
        QStringList groups;
        for (const QGroupBox* box : row.form->findChildren<QGroupBox*>())
            groups << box->title();
        if (row.group != nullptr) {
            EXPECT_TRUE(groups.contains(QString::fromLatin1(row.group))) << groups.join(u'|').toStdString();
        }
    }
}

// The sections a form may read its texts from: those of the shipped English file and the
// window's well-known ones.
std::set<std::string> LanguageSections()
{
    std::set<std::string> sections;
#define MIRVALE_TEST_SECTION_NAME(name) sections.insert(#name);
    MIRVALE_KNOWN_LANGUAGE_SECTIONS(MIRVALE_TEST_SECTION_NAME)
#undef MIRVALE_TEST_SECTION_NAME
    std::ifstream english(std::string(MIRVALE_TEST_DATA_DIR) + "/../../data/Language/mva_en.lng");
    for (std::string line; std::getline(english, line);) {
        const std::string::size_type open = line.find('['), close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open + 1)
            sections.insert(line.substr(open + 1, close - open - 1));
    }
    sections.erase("Main");
    return sections;
}

// A language whose every item of every section reads the mark and the item's number, so
// that a text still without the mark was not taken from the language.
void WriteMarkedLanguage(const std::string& folder, const char* file, int id, const std::string& mark)
{
    std::ostringstream sections;
    for (const std::string& section : LanguageSections()) {
        sections << "[" << section << "]\r\n";
        for (int item = 1; item <= 400; ++item)
            sections << "Item" << item << "=" << mark << item << "\r\n";
    }
    WriteLanguage(folder, file, id, sections.str().c_str());
}

// Configure > Language...: the language of that name chosen in the list, then OK.
void ChooseLanguage(TForm1& window, int languageId)
{
    window.runDialog = [languageId](QDialog* dialog) {
        auto* form = dynamic_cast<TFormLang*>(dialog);
        EXPECT_NE(form, nullptr);
        if (form == nullptr)
            return 0;
        form->show();
        QApplication::processEvents();
        for (int row = 0; row < form->LsLang->count(); ++row) {
            QListWidgetItem* item = form->LsLang->item(row);
            if (item->data(Qt::UserRole).toInt() != languageId)
                continue;
            form->LsLang->scrollToItem(item);
            QTest::mouseClick(form->LsLang->viewport(), Qt::LeftButton, {},
                              form->LsLang->visualItemRect(item).center());
        }
        QTest::mouseClick(form->BtnOK, Qt::LeftButton);
        form->hide();
        return form->result();
    };
    window.Action(EPlAction::Language1)->trigger();
    window.runDialog = nullptr;
    EXPECT_EQ(CPlLocalize::GetInstance()->GetLanguageId(), languageId);
}

// The caption and the buttons of the form as it shows now that are not the language's.
QStringList TextsNotTaken(QWidget& form, const QString& mark)
{
    QStringList faults;
    if (form.isWindow() && !form.windowTitle().isEmpty() && !form.windowTitle().contains(mark))
        faults << QStringLiteral("caption \"%1\"").arg(form.windowTitle());
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2}"));
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        if (button->window() != form.window() || !button->isVisibleTo(&form))
            continue;
        if (button->text().contains(word) && !button->text().contains(mark))
            faults << QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->text());
    }
    return faults;
}

// Every form of the window's list follows a change of language made in the language
// dialog: those made after the change and those shown before it.
TEST_F(WindowTexts, EveryFormFollowsTheLanguageChosenInTheDialog)
{
    constexpr int kMarkedA = 0x140B, kMarkedB = 0x140C;
    const std::string folder = apptest::NewFolder("marked languages");
    WriteMarkedLanguage(folder, "marked_a.lng", kMarkedA, "~A");
    WriteMarkedLanguage(folder, "marked_b.lng", kMarkedB, "~B");
    CPlLocalize::GetInstance()->Init(CPlStringW(QString::fromStdString(folder).toStdU16String()));
    // A message or dialog that showing a form opens is closed again, so that the test goes on.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(200);
    const auto checkEveryForm = [&](const QString& mark) {
        for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
            QWidget* form = entry.make(*window);
            ASSERT_NE(form, nullptr) << entry.name;
            const apptest::CShownForm shown(*form);
            const QStringList faults = TextsNotTaken(*form, mark);
            EXPECT_TRUE(faults.isEmpty()) << entry.name << ": " << faults.join(QStringLiteral(", ")).toStdString();
        }
    };
    ChooseLanguage(*window, kMarkedA);
    checkEveryForm(QStringLiteral("~A"));
    ChooseLanguage(*window, kMarkedB);
    checkEveryForm(QStringLiteral("~B"));

    // The attachments' file dialog takes its title from the Add button's hint.
    window->Core().ExecuteCommand(kPlCmdAttachments);
    QString title;
    window->chooseAttachmentFiles = [&title](const QString& shown, const QString&) {
        title = shown;
        return QStringList();
    };
    window->Action(EPlAction::ToolButtonAttachAdd)->trigger();
    EXPECT_TRUE(title.contains(QStringLiteral("~B"))) << title.toStdString();
    window->chooseAttachmentFiles = nullptr;
    window->Core().LeaveSpecialEditor(true);
}

// A text shown, with its control, which a change of language may have replaced by another
// at the same address (the library's page list is made again).
struct SShownText {
    QPointer<QObject> control;
    QString text;
};
using SShownTexts = std::map<std::pair<const QObject*, int>, SShownText>;

// What a user reads in the window and in every form of its list, shown as the window
// shows them: each text by the control and property that shows it.
SShownTexts ShownTexts(TForm1& window)
{
    SShownTexts texts;
    const auto note = [&texts](const QObject* control, int property, const QString& text) {
        texts[{control, property}] = {const_cast<QObject*>(control), text};
    };
    // The library's menus are filled again from the library on a change of language.
    const QMenu* library = window.Menu(EPlMenu::AddObject1);
    for (EPlMenu menu : AllMenus()) {
        const QMenu* shown = window.Menu(menu);
        note(shown, 0, shown->title());
        if (shown == library || library->isAncestorOf(shown))
            continue;
        for (const QAction* item : shown->actions())
            note(item, 0, item->text());
    }
    for (const TForm1::SPlWindowForm& entry : TForm1::Forms()) {
        QWidget* form = entry.make(window);
        const apptest::CShownForm shown(*form);
        if (form->isWindow())
            note(form, 0, form->windowTitle());
        for (const QWidget* child : form->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(child))
                note(child, 0, label->text());
            else if (const auto* button = qobject_cast<const QAbstractButton*>(child))
                note(child, 0, button->text());
            else if (const auto* group = qobject_cast<const QGroupBox*>(child))
                note(child, 0, group->title());
            if (!child->toolTip().isEmpty())
                note(child, 1, child->toolTip());
        }
    }
    return texts;
}

// The shipped English file says what the program says without one: each text it carries
// for a control of the window or of a form is that control's own text.
TEST(EnglishFile, EveryShippedTextIsTheControlsOwnText)
{
    // Every section there, without items: each text takes the code's own.
    constexpr int kBlank = 0x140D;
    std::string sections;
    for (const std::string& section : LanguageSections())
        sections += "[" + section + "]\r\n";
    const std::string folder = apptest::NewFolder("blank language");
    WriteLanguage(folder, "blank.lng", kBlank, sections.c_str());
    CPlLocalize::GetInstance()->Init(CPlStringW(QString::fromStdString(folder).toStdU16String()));
    CPlOptions settings = apptest::UsualSettings();
    settings.Language = kBlank;
    auto run = apptest::StartWindow(settings, {}, true);
    TForm1& window = *run->window;
    ASSERT_EQ(CPlLocalize::GetInstance()->GetLanguageId(), kBlank);
    const auto own = ShownTexts(window);
    ChooseLanguage(window, kEnglish);
    const auto english = ShownTexts(window);
    // One item serves controls whose own texts differ, and only one of them can match: a
    // control by its name or by its own text, in its form.
    const std::set<std::string> shared = {
        "FloorColor1",  // the room dialog's "Floor color:" label
        "EditWalls1",
        "EditWalls2",  // the room dialog's "Edit walls..." button
        "SaveAsImage1",  // the dialogs' "Save as Image..."
        "FormCalc/BtnFeetConvert",  // the feet convertor's caption, without the button's blank
        "FormListExport/Column Headings",  // the import listing's "Column headings"
        "Form3DView/Capture",  // the main menu's Save As Image
        "FormTextureLibrary/Check for updates",  // the update dialog's "Check for Updates"
        "Texture - Check for Updates",  // the update dialog's caption, by the library's button
    };
    for (const auto& [control, shown] : english) {
        const auto before = own.find(control);
        if (before == own.end() || before->second.control.isNull())
            continue;
        const QWidget* form =
            control.first->isWidgetType() ? static_cast<const QWidget*>(control.first)->window() : nullptr;
        const QString label = control.first->objectName().isEmpty() ? before->second.text : control.first->objectName();
        const std::string name =
            (form != nullptr && form != &window && form != control.first ? form->objectName() + QLatin1Char('/')
                                                                         : QString())
                .toStdString()
            + label.toStdString();
        if (shared.count(name))
            continue;
        EXPECT_EQ(shown.text.toStdString(), before->second.text.toStdString()) << name;
    }
}

TEST_F(WindowTexts, AnUnknownLanguageChangesNothing)
{
    window->LocalizeApplication(kWithMainMenu, true);
    window->LocalizeApplication(0x7777, false);
    EXPECT_EQ(CPlLocalize::GetInstance()->GetLanguageId(), kWithMainMenu);
    EXPECT_EQ(MenuTitle("Project1"), QStringLiteral("&Projekt"));
}

// Before any language file speaks, each menu item and menu shows its own caption, which a
// language file without the item leaves in place (the keys in the zoom captions are the
// plan's own).
TEST(WindowCaptions, EveryMainMenuItemStartsWithItsOwnCaption)
{
    auto run = apptest::StartWindow(apptest::UsualSettings(), {}, false);
    TForm1& window = *run->window;
    using A = EPlAction;
    const struct {
        SPlControlRef control;
        const char* caption;
    } rows[] = {
        {A::ProjectProperties1, "Project P&roperties..."},
        {A::ProjectProperties2, "Project Properties..."},
        {A::ProjectNew1, "&New..."},
        {A::ProjectOpen1, "&Open..."},
        {A::ProjectSave1, "&Save"},
        {A::ProjectSaveAs1, "Save &As..."},
        {A::SaveAsImage1, "Save As &Image..."},
        {A::Exit1, "E&xit"},
        {EPlMenu::Objects1, "&Objects"},
        {EPlMenu::AddObject1, "&Add Object"},
        {A::RemoveAllObjects1, "&Remove All Objects"},
        {A::ObjectListing1, "&Listing..."},
        {A::BrowseUserLibrary1, "Browse &User Library..."},
        {A::BrowseUserLibrary2, "Browse User Library..."},
        {A::Zoom1001, "Zoom &100% (/)"},
        {A::ZoomIn1, "Zoom &In (+)"},
        {A::ZoomOut1, "Zoom &Out (-)"},
        {EPlMenu::Help1, "&Help"},
        {A::HelpAbout1, "&About..."},
        {EPlMenu::Configure1, "&Configure"},
        {A::Language1, "&Language..."},
        {A::ViewHelpFile1, "View &Help File..."},
        {EPlMenu::Export1, "&Export"},
        {A::CopytoClipboard1, "Copy to &Clipboard"},
        {EPlMenu::View1, "&View"},
        {A::ShowGrid1, "Show &Grid"},
        {A::ShowCollisions1, "Show &Collisions"},
        {A::ShowCaptions1, "Show Ca&ptions"},
        // It opens the listing's export dialog first.
        {A::CopyObjectListingtoClipboard1, "Copy &Object Listing to Clipboard..."},
        {A::Print1, "&Print..."},
        {A::BestFit1, "Best &Fit (*)"},
        {A::Undo1, "&Undo"},
        {A::AddLabel1, "Add La&bel..."},
        {A::Options1, "&Options..."},
        {A::ExploreIn3DDirect, "Explore in 3D"},
        {A::Redo1, "&Redo"},
        {A::LocalCoordinates1, "&Local Coordinates..."},
        {A::LayersWindow1, "Show Layers &Window"},
        {A::VisitWebSite1, "Visit &Web Site"},
        {A::Whatsnew1, "What's new"},
        {EPlMenu::Edit1, "&Edit"},
        {A::Cut1, "Cu&t"},
        {A::Copy1, "&Copy"},
        {A::Paste1, "&Paste"},
        {A::SelectAll1, "&Select All"},
        {A::Deselect1, "&Deselect"},
        {EPlMenu::Align1, "Ali&gn or Distribute"},
        {A::AlignLeft1, "Align &Left"},
        {A::AlignHorzCenters1, "Align &Horizontal Centers"},
        {A::AlignRight1, "Align &Right"},
        {A::AlignTop1, "Align &Top"},
        {A::AlignVertCenters1, "Align &Vertical Centers"},
        {A::AlignBottom1, "Align &Bottom"},
        {A::SpaceEquallyHoriz1, "Distribute H&orizontally"},
        {A::SpaceEquallyVert1, "Distribute V&ertically"},
        {A::AlignRespecttoRoom1, "&With Respect to Room"},
        {A::MergeRooms1, "&Merge Projects..."},
        {A::Transformations1, "&Transformations..."},
        {A::NewWindow1, "New &Window"},
        {A::ShowAlignment1, "Show &Alignment Palette"},
        {A::ShowAlignmentPalette1, "Show &Alignment Palette"},
        {A::ShowObjectListing1, "Show Object Listing"},
        {A::ShowGridLabels1, "Show Grid La&bels"},
        {A::SendasMail1, "Send as Mail..."},
        {A::MoveCaptionstoNewLayer1, "&Move Labels to New Layer"},
        {A::HTMLPagewith3D1, "Web Page with 3D..."},
        {A::AddDimensionLine1, "Add &Dimension Line..."},
        {A::DimensionAllWalls1, "Dimension All Walls"},
        {A::RemoveAllLabels1, "Remove All Labels"},
        {A::RemoveAllDimensionLines1, "Remove All Dimension Lines"},
        {A::ShowLibraryWindow1, "Show Library Window"},
        {A::EditSelectionfromSide1, "Edit Selection from Side..."},
        {A::LibSortbyName1, "Sort by Name"},
        {A::LibSortbyType1, "Sort by Type"},
        {A::LibSortbyID1, "Sort by ID"},
        {A::AdditionalLibraries1, "Additional Libraries..."},
        {A::AddLine1, "Add Line..."},
        {A::SnapHorizontally1, "Snap Horizontally"},
        {A::SnapVertically1, "Snap Vertically"},
        {A::CheckforNewVersion1, "Check for New Version"},
        {EPlMenu::Floor1, "&Floor"},
        {A::AddNewFloor1, "Add New Floor"},
        {A::AddNewFloor2, "Add New Floor"},
        {A::RemoveFloor1, "Remove Floor..."},
        {A::GoUpOneFloor1, "Go Up One Floor"},
        {A::GoDownOneFloor1, "Go Down One Floor"},
        {A::SwapwithHigherFloor1, "Swap with Higher Floor"},
        {A::SwapwithLowerFloor1, "Swap with Lower Floor"},
        {EPlMenu::Import1, "Import"},
        {A::BkgScanShow1, "Show"},
        {A::ViewLogFile1, "Show Log"},
        {A::DrawFloorTextures1, "Draw Floor Textures"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(window.Controls().Get(row.control)->text(), QString::fromUtf8(row.caption))
            << ControlName(row.control);
}

}  // namespace
