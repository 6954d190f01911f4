// The main window's settings commands: the options dialog and what its changes mean for
// the open windows, the language dialog (also as the first-start question), and the
// About box.

#include <QLocale>
#include <QMenu>
#include <QMenuBar>

#include "app/app_helper_vcl.h"
#include "app/library_panel.h"
#include "app/main_window.h"
#include "app/plan_view.h"
#include "core/application_core.h"
#include "core/library_defaults.h"
#include "dialogs/lang_form.h"
#include "dialogs/options_form.h"
#include "dialogs/splash_form.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"

namespace {

struct SLocaleId {
    const char* name;
    int id;
};

// The language identifiers of the language files for the user's locale.
constexpr SLocaleId kLocaleIds[] = {
    {"bg_BG", 0x0402}, {"cs_CZ", 0x0405}, {"da_DK", 0x0406}, {"de_DE", 0x0407}, {"el_GR", 0x0408}, {"en_US", 0x0409},
    {"fi_FI", 0x040B}, {"fr_FR", 0x040C}, {"hu_HU", 0x040E}, {"it_IT", 0x0410}, {"ja_JP", 0x0411}, {"nl_NL", 0x0413},
    {"nb_NO", 0x0414}, {"pl_PL", 0x0415}, {"pt_BR", 0x0416}, {"ro_RO", 0x0418}, {"ru_RU", 0x0419}, {"hr_HR", 0x041A},
    {"sk_SK", 0x041B}, {"sv_SE", 0x041D}, {"tr_TR", 0x041F}, {"uk_UA", 0x0422}, {"sl_SI", 0x0424}, {"zh_CN", 0x0804},
    {"en_GB", 0x0809}, {"de_CH", 0x0807}, {"pt_PT", 0x0816}, {"de_AT", 0x0C07}, {"es_ES", 0x0C0A}};

}  // namespace

int UserDefaultLanguageId(const QString& localeName)
{
    const QByteArray name = localeName.left(5).toLatin1();
    for (const SLocaleId& row : kLocaleIds) {
        if (name == row.name)
            return row.id;
    }
    return 0;
}

void TForm1::CreateSettingsCommands()
{
    QMenu* configure = menuBar()->addMenu(QStringLiteral("&Configure"));
    Register(EPlMenu::Configure1, configure);
    AddCommand(configure, EPlAction::Options1, QStringLiteral("&Options..."), [this] { Options1Click(); });
    AddCommand(configure, EPlAction::Language1, QStringLiteral("&Language..."), [this] { Language1Click(); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    Register(EPlMenu::Help1, help);
    AddCommand(help, EPlAction::HelpAbout1, QStringLiteral("&About..."), [this] { HelpAbout1Click(); });
}

TFormOptions& TForm1::OptionsForm()
{
    if (m_optionsForm == nullptr) {
        m_optionsForm = new TFormOptions(*m_core, this);
        m_optionsForm->showHelp = [this](int context) { RequestHelp(context); };
        m_optionsForm->Localize();
    }
    return *m_optionsForm;
}

TFormLang& TForm1::LangForm()
{
    if (m_langForm == nullptr) {
        m_langForm = new TFormLang(this);
        m_langForm->relocalize = [this](int languageId) { LocalizeApplication(languageId, false); };
        m_langForm->Localize();
    }
    return *m_langForm;
}

TFormSplash& TForm1::SplashForm()
{
    if (m_splashForm == nullptr)
        m_splashForm = new TFormSplash(this);
    return *m_splashForm;
}

int TForm1::RunModal(QDialog* dialog)
{
    return runDialog ? runDialog(dialog) : dialog->exec();
}

int TForm1::Options1Click()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    const bool background = options.MainWndBackground;
    const bool antiAliasing = options.AntiAliasing;
    const SPlObjectDefaults defaults = SPlObjectDefaults::FromOptions();
    TFormOptions& form = OptionsForm();
    const int result = RunModal(&form);
    if (result != 1)
        return result;
    if (options.AntiAliasing != antiAliasing)
        m_core->ReloadPartPictures();
    if (options.MainWndBackground != background)
        CreateBackTileBitmap();
    // The plan and the status bar in the new colours, the window fitted when asked.
    UpdatePlanView(false, options.Autosize);
    const SPlObjectDefaults now = SPlObjectDefaults::FromOptions();
    if (!(now == defaults)) {
        ReplaceLibraryDefaults(m_core->m_userLibrary.Parts, defaults, now);
        m_libPanel->RebuildLibraryView();
    }
    m_helper->RefreshPartsList();
    return result;
}

int TForm1::Language1Click()
{
    return RunModal(&LangForm());
}

void TForm1::AskLanguageAtStart()
{
    CPlOptions& options = *CPlOptions::GetInstance();
    CPlLocalize& texts = *CPlLocalize::GetInstance();
    TFormLang& form = LangForm();
    if (options.Language == 1 && texts.CountNamedLanguages() > 0) {
        m_helper->CloseStartupSplash();
        const int own = UserDefaultLanguageId(QLocale::system().name());
        if (own != 0 && texts.FindLanguageById(own) != nullptr) {
            texts.SetLanguageById(own);
            form.Localize();
        }
        RunModal(&form);
        return;
    }
    // Without a countries file there is no country to ask for at every start.
    if (options.Country.IsEmpty() && form.LoadCountries()) {
        m_helper->CloseStartupSplash();
        form.CountryPrompt = true;
        RunModal(&form);
    }
}
