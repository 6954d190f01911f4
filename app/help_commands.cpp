// Help requests of the whole program (View Help File, F1 and the dialogs' Help buttons)
// open the help page at the anchor of their help context; and the About box.

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QUrl>

#include "app/align_form.h"
#include "app/command_shortcuts.h"
#include "app/explore_3d_setup_form.h"
#include "app/export_html_form.h"
#include "app/help_topics.h"
#include "app/export_transport_form.h"
#include "app/main_window.h"
#include "app/new_project_wizard.h"
#include "app/new_room_form.h"
#include "drawing/qt_text.h"
#include "app/view_3d_form.h"
#include "app/wall_properties_form.h"
#include "app/walls_form.h"
#include "core/application_core.h"
#include "core/editing_modes.h"
#include "dialogs/coord_form.h"
#include "dialogs/lang_form.h"
#include "dialogs/layers_form.h"
#include "dialogs/options_form.h"
#include "dialogs/print_form.h"
#include "dialogs/room_mng_form.h"
#include "dialogs/side_edit_form.h"
#include "dialogs/splash_form.h"
#include "libraries/import_listing_form.h"
#include "libraries/library_files_form.h"
#include "output/parts_list_form.h"
#include "foundation/code_page.h"
#include "foundation/help_contexts.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"

namespace {

// F1 in a window other than the main window asks for the help context of the nearest
// widget that carries one in its "HelpContext" property, else of its window's form; the
// main window's own F1 is its View Help File command. That command's shortcut can take
// the key of a form over the main window before the form sees it, so a form with a topic
// claims F1 when the shortcut is looked for.
class CPlHelpKeyFilter : public QObject {
public:
    explicit CPlHelpKeyFilter(TForm1& window) : QObject(&window), m_window(window) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::ShortcutOverride) || !IsHelpKey(*static_cast<QKeyEvent*>(event)))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr)
            return false;
        // In the main window only a docked form of its own asks for its topic; elsewhere F1
        // is the main window's View Help File.
        const int context = widget->window() == &m_window ? DockedContextOf(*widget) : ContextOf(*widget);
        if (context < 0)
            return false;
        if (press)
            m_window.RequestHelp(context);
        else
            event->accept();
        return true;
    }

private:
    // The key of View Help File in the command table.
    static bool IsHelpKey(const QKeyEvent& key)
    {
        static const QList<QKeySequence> help = CommandMenuShortcuts(kPlCmdViewHelpFile);
        return !help.isEmpty() && QKeySequence(key.keyCombination()) == help.first();
    }

    int DockedContextOf(const QWidget& widget) const
    {
        for (const QWidget* at = &widget; at != nullptr && at != &m_window; at = at->parentWidget()) {
            bool isNumber = false;
            const int context = at->property("HelpContext").toInt(&isNumber);
            if (isNumber)
                return context;
            if (const int form = m_window.HelpContextOf(at); form >= 0)
                return form;
        }
        return -1;
    }

    int ContextOf(const QWidget& widget) const
    {
        for (const QWidget* at = &widget; at != nullptr; at = at->parentWidget()) {
            bool isNumber = false;
            const int context = at->property("HelpContext").toInt(&isNumber);
            if (isNumber)
                return context;
        }
        return m_window.HelpContextOf(widget.window());
    }

    TForm1& m_window;
};

}  // namespace

int TForm1::HelpContextOf(const QWidget* form) const
{
    if (form == nullptr)
        return -1;
    const std::pair<const QWidget*, int> contexts[] = {{m_alignForm, kPlTopicSelections},
                                                       {m_langForm, kPlTopicLocalization},
                                                       {m_3DViewForm, kPlTopicExplore3D},
                                                       {m_3DSetupForm, kPlExplore3DSetupHelpContext},
                                                       {m_layersForm, kPlTopicLayers},
                                                       {m_sideEditForm, kPlSideEditHelpContext},
                                                       {m_wallsForm, kPlTopicEditWalls},
                                                       {m_partsList.get(), kPlTopicPartsList},
                                                       {m_coordForm, kPlTopicLocalCoordinates},
                                                       {m_printForm, kPlTopicPrint},
                                                       {m_optionsForm, kPlTopicOptions},
                                                       {m_roomMngForm, kPlTopicEditRooms},
                                                       {m_exportHtmlForm, kPlTopicExportHTML},
                                                       {m_exportTransportForm, kPlTopicSaving},
                                                       {m_newProjectWizard, kPlTopicNewProject},
                                                       {m_newRoomForm, kPlTopicNewProject},
                                                       {m_wallPropForm, kPlTopicWallProperties},
                                                       {m_libraryFilesForm, kPlTopicAdditionalLibraries},
                                                       {m_importListingForm, kPlTopicImportObjects},
                                                       {m_splashForm, kPlTopicInstallation}};
    for (const auto& [known, context] : contexts) {
        if (known != nullptr && known == form)
            return context;
    }
    return -1;
}

void TForm1::CreateHelpCommands()
{
    QMenu* help = Menu(EPlMenu::Help1);
    QAction* about = Action(EPlAction::HelpAbout1);
    QAction* contents = new QAction(QStringLiteral("View &Help File..."), help);
    Register(EPlAction::ViewHelpFile1, contents);
    connect(contents, &QAction::triggered, this, [this] { ViewHelpFile1Click(); });
    help->insertAction(about, contents);
    help->insertSeparator(about);
    qApp->installEventFilter(new CPlHelpKeyFilter(*this));
}

void TForm1::ViewHelpFile1Click()
{
    bool callHelp = false;
    ApplicationEvents1Help(kPlHelpContents, 0, callHelp);
}

void TForm1::RequestHelp(int context)
{
    bool callHelp = false;
    ApplicationEvents1Help(kPlHelpContext, context, callHelp);
}

bool TForm1::ApplicationEvents1Help(uint16_t command, int data, bool& callHelp)
{
    const CPlStringW page = HelpPagePath(m_core->m_programFolder, CPlLocalize::GetInstance()->GetHelpFile());
    // The platform's own help system is never started.
    callHelp = false;
    if (command == kPlHelpQuit)
        return true;
    CPlStringW anchor;
    if (command == kPlHelpContext || command == kPlHelpContents) {
        const int context = command == kPlHelpContents ? 0 : data;
        if (context == 0) {
            auto active = [](IPlSpecialEditor* mode) { return mode != nullptr && mode->IsActive(); };
            anchor = HelpModeAnchor(active(m_core->m_wallEditor.get()), active(m_core->m_sideEditor.get()),
                                    active(m_core->m_polygonEditor.get()));
        } else {
            anchor = HelpTopicAnchor(context);
        }
    }
    // The page's address keeps its anchor only when the program that opens pages is
    // started with it; the desktop's plain opening of the file loses it.
    QUrl url = QUrl::fromLocalFile(QtText(page));
    if (!anchor.IsEmpty())
        url.setFragment(QtText(anchor.Mid(1)));
    const std::vector<std::string> program =
        AssociatedProgram(page, url.toString(QUrl::FullyEncoded).toStdString(), WideToUtf8(page));
    if (!program.empty() && StartProgram(Utf8Arguments(program)))
        return true;
    ShellOpenTarget(page);
    return true;
}

void TForm1::HelpAbout1Click()
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    unsigned version[4];
    const bool known = GetProgramFileVersion(version);
    const CPlStringW about =
        AboutBoxText(texts.GetMessageText(26, u"version"), known ? version : nullptr, texts.GetCredits());
    TFormSplash& form = SplashForm();
    form.LbAbout->setText(QtText(about));
    RunModal(&form);
}
