// The Print command with its dialog and jobs, Send as E-mail and the Plugins menu.

#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTimer>

#include "app/main_window.h"
#include "drawing/qt_text.h"
#include "core/application_core.h"
#include "core/print_size_calculator.h"
#include "dialogs/print_form.h"
#include "foundation/localize.h"
#include "foundation/options.h"
#include "output/send_mail.h"
#include "platform/key_store.h"

void TForm1::CreatePrintCommands()
{
    QMenu* project = Menu(EPlMenu::Project1);
    QAction* exit = Action(EPlAction::Exit1);
    QAction* print = new QAction(QStringLiteral("&Print..."), project);
    Register(EPlAction::Print1, print);
    connect(print, &QAction::triggered, this, [this] { Print1Click(); });
    project->insertAction(exit, print);
    QAction* mail = new QAction(QStringLiteral("Send as Mail..."), project);
    Register(EPlAction::SendasMail1, mail);
    connect(mail, &QAction::triggered, this, [this] { SendasMail1Click(); });
    project->insertAction(exit, mail);
    project->insertSeparator(exit);

    QMenu* plugins = menuBar()->addMenu(QStringLiteral("Plu&gins"));
    Register(EPlMenu::Plugins1, plugins);
    BuildPluginMenu();
}

TFormPrint* TForm1::PrintForm()
{
    if (m_printForm == nullptr) {
        m_printForm = new TFormPrint(*m_core, this);
        m_printForm->showHelp = [this](int context) { RequestHelp(context); };
        m_printForm->imageZoom = [this] { return GetExportZoom(false); };
        // The desktop's file dialog unless a hook stands in for it.
        m_printForm->chooseLayoutFile = [this](bool save, const CPlStringW& folder, const CPlStringW& name,
                                               const CPlStringW& title) {
            return ChooseFile(save, folder, name, title);
        };
        m_printForm->Localize();
        // Leaving the print-area definition brings the dialog back, with the area when
        // it was accepted.
        printAreaEdited = [this](const CPlDRect* area) {
            if (area != nullptr)
                m_printForm->AcceptPrintArea(*area);
            QTimer::singleShot(0, this, [this] { Print1Click(); });
        };
    }
    return m_printForm;
}

int TForm1::Print1Click()
{
    TFormPrint& form = *PrintForm();
    const int result = form.exec();
    if ((result == kPlPrintResultPrint || result == kPlPrintResultCancel) && form.IsModified()) {
        m_core->m_project.Modified = true;
        UpdateWindowTitle();
    }
    if (result == kPlPrintResultPrint) {
        (void)PrintFromDialog(form);  // both print paths tell the user of a failure
    } else if (result == kPlPrintResultRetry && !form.PrintAreaStartedEditor()) {
        m_core->SetPageLayoutEditorMode(true, false, form.LayoutFile(), form.Calculator().PageMetrics());
    }
    return result;
}

bool TForm1::PrintFromDialog(TFormPrint& form)
{
    if (form.Choices().BitmappedMethod)
        return PrintBitmap(form);
    QPrinter& printer = form.Printer();
    const CPrintSizeCalculator& dialog = form.Calculator();
    CPlPrintSizeCalculator page;
    static_cast<CPlPrintConfig&>(page) = form.Choices();
    page.Portrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
    page.PageLayoutInUse = form.HeaderChecked();
    page.PageWidth = dialog.PageWidth;
    page.PageHeight = dialog.PageHeight;
    page.DpiX = dialog.DpiX;
    page.DpiY = dialog.DpiY;
    page.OffsetX = dialog.OffsetX;
    page.OffsetY = dialog.OffsetY;
    page.UnprintableRight = dialog.UnprintableRight;
    page.UnprintableBottom = dialog.UnprintableBottom;
    page.TitleLineHeight = dialog.TitleLineHeight;
    page.NoteLineHeight = dialog.NoteLineHeight;
    page.PageAreaRect = dialog.PageAreaRect;
    std::copy(std::begin(dialog.LayoutMargins), std::end(dialog.LayoutMargins), page.LayoutMargins);
    page.PrepareDrawing(m_core->m_project);
    page.TitleFont = form.TitleFont();
    page.NoteFont = form.NoteFont();
    page.Calculate(m_core->m_project);
    SetPrintInGrey(!page.PrintInColor);
    const bool printed = PrintVector(printer, page, [&form](int number) { return form.IsPageSelected(number); });
    SetPrintInGrey(false);
    return printed;
}

void TForm1::SendasMail1Click()
{
    (void)SendProjectByMail(m_core->m_project, m_core->m_projectFileName);  // tells the user of a failure
}

void TForm1::BuildPluginMenu()
{
    QMenu* menu = Menu(EPlMenu::Plugins1);
    if (menu == nullptr)
        return;
    menu->clear();
    m_plugins = ReadPlugins(platform::KeyStore::FromEnvironment());
    for (const CPlPlugin& plugin : m_plugins) {
        QAction* item = menu->addAction(QtText(plugin.Caption));
        item->setData(plugin.Id);
        const int id = plugin.Id;
        connect(item, &QAction::triggered, this, [this, id] { PluginMenuClick(id); });
    }
    menu->menuAction()->setVisible(!m_plugins.empty());
}

void TForm1::PluginMenuClick(int id)
{
    RunPluginById(m_plugins, id, m_core->m_project, m_core->m_projectFileName);
}
