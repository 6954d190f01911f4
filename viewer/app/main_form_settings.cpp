// The main window's settings menu, screenshots, language texts, small windows and its
// side of the messages with the plan editor.
#include "viewer/app/image_file_names.h"
#include "viewer/app/main_form.h"
#include "viewer/app/progress_form.h"
#include "viewer/app/viewer_console.h"
#include "viewer/app/viewer_dialogs.h"
#include "viewer/app/zidari_window.h"
#include "viewer/engine/base/gl/gl_features.h"
#include "viewer/engine/render/opengl_information.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QAction* AddCheckable(QMenu* menu, const char* caption, bool checked)
{
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

}  // namespace

void TMain::CreateSettingsMenu()
{
    PopupSettings = new QMenu(this);
    MenuPauseMovieViewpoints = AddCheckable(PopupSettings, "Pause Movie at Viewpoints", Settings.MoviePauses);
    PopupSettings->addSeparator();
    MenuSoftShadows = AddCheckable(PopupSettings, "Draw Soft Shadows (O)", true);
    MenuAntiAliasing = AddCheckable(PopupSettings, "Anti-Aliasing", true);
    MenuWalkEffect = AddCheckable(PopupSettings, "Walking Effect", Settings.WalkEffect);
    MenuMouseLook = PopupSettings->addAction(QStringLiteral("Game-like navigation (G)"));
    PopupSettings->addSeparator();
    MenuLimitFPS = AddCheckable(PopupSettings, "Save CPU", Settings.LimitFPS);
    MenuShowLog = PopupSettings->addAction(QStringLiteral("Show Log"));
    MenuOpenGLInfo = PopupSettings->addAction(QStringLiteral("OpenGL Information"));

    // The ticks of the two rendering entries show the effective state: clicks decide.
    for (QAction* rendering : {MenuSoftShadows, MenuAntiAliasing})
        rendering->setCheckable(true);
    connect(MenuPauseMovieViewpoints, &QAction::triggered, this,
            [this](bool checked) { Settings.MoviePauses = checked; });
    connect(MenuSoftShadows, &QAction::triggered, this, [this] { MenuSoftShadowsClick(); });
    connect(MenuAntiAliasing, &QAction::triggered, this, [this] { MenuAntiAliasingClick(); });
    connect(MenuWalkEffect, &QAction::triggered, this, [this](bool checked) {
        Settings.WalkEffect = checked;
        ApplyWalkEffect();
    });
    connect(MenuMouseLook, &QAction::triggered, this, [this] { MenuMouseLookClick(); });
    connect(MenuLimitFPS, &QAction::triggered, this, [this](bool checked) {
        Settings.LimitFPS = checked;
        LimitFPS = checked ? 100.0f : 0.0f;
        TZidariWindow::UpdateIdleInterval();
    });
    connect(MenuShowLog, &QAction::triggered, this, [this] { MenuShowLogClick(); });
    connect(MenuOpenGLInfo, &QAction::triggered, this, [this] { ShowOpenGLInformation(); });

    connect(BtnSettings, &QToolButton::clicked, this, [this] { BtnSettingsClick(); });
    for (QToolButton* button : {BtnSettings, BtnHelp}) {
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this] { BtnSettingsClick(); });
    }
    connect(BtnHelp, &QToolButton::clicked, this, [this] { BtnHelpClick(); });
    connect(BtnCapture, &QToolButton::clicked, this, [this] { BtnSaveAsImageClick(); });

    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    AskImageFile = [this](std::string& name, int& filterIndex) {
        const QStringList filters = {QStringLiteral("JPEG (*.jpg)"), QStringLiteral("PNG (*.png)"),
                                     QStringLiteral("BMP (*.bmp)")};
        QFileDialog dialog(this, Q(Captions.SaveImageTitle));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(QStringLiteral("jpg"));
        if (m_imageFileName.empty())
            dialog.setDirectory(FirstSaveFolder());
        else
            dialog.selectFile(Q(m_imageFileName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        name = dialog.selectedFiles().front().toStdString();
        filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return true;
    };
}

// ---------------------------------------------------------------------------
// Language texts

void TMain::OpenLanguageFile()
{
    if (LanguageFile.empty())
        return;
    const std::string path = LanguageFilePath(LanguageFile, DataFolder);
    if (path.empty()) {
        Console->AddLine("The language name \"" + LanguageFile + "\" is not a file name: ignored");
        return;
    }
    if (!Texts.Load(path))
        Console->AddLine("The language file \"" + path + "\" could not be read: the English texts stay");
}

std::string TMain::GetText(std::string_view section, int item, const std::string& def) const
{
    return Texts.GetText(section, item, def);
}

void TMain::LoadLanguage()
{
    const auto hint = [this](QToolButton* button, const char* section, int item, const char* def,
                             const char* suffix = "") { button->setToolTip(Q(GetText(section, item, def) + suffix)); };
    const auto caption = [this](QAction* action, const char* section, int item, const char* def,
                                const char* suffix = "") { action->setText(Q(GetText(section, item, def) + suffix)); };
    hint(BtnViewpointNext, "Messages", 87, "Next >", " (F4)");
    hint(BtnViewpointPrev, "Messages", 88, "< Back", " (F3)");
    hint(BtnViewpointSelect, "Explore3DDlg", 13, "List of Viewpoints");
    hint(BtnViewpointVisitAll, "Explore3DDlg", 20, "Visit All Viewpoints");
    hint(BtnCapture, "MainMenu", 7, "Save As Image...");
    hint(BtnDoMovie, "Explore3DDlg", 21, "Capture Movie from Viewpoints", "...");
    hint(BtnReload, "Messages", 78, "Refresh", " (F5)");
    hint(BtnSettings, "MainMenu", 19, "Configure");
    hint(BtnHelp, "Messages", 4, "Help", " (F1)");
    // Without a language file the hints are the English texts above; the
    // captions and titles keep their design texts.
    if (!Texts.Loaded())
        return;
    caption(MenuViewpointAdd, "Explore3DDlg", 12, "Add Viewpoint", "...");
    caption(MenuShowLog, "MainMenu", 93, "Show Log");
    caption(MenuPauseMovieViewpoints, "Explore3DDlg", 22, "Pause Movie at Viewpoints");
    caption(MenuSoftShadows, "Explore3DDlg", 23, "Draw Soft Shadows", " (O)");
    caption(MenuWalkEffect, "Explore3DDlg", 24, "Walking Effect");
    caption(MenuLimitFPS, "Explore3DDlg", 25, "Save CPU");
    caption(MenuMouseLook, "Explore3DDlg", 26, "Game-like navigation", "  (G)");
    Captions.SaveImageTitle = BtnCapture->toolTip().toStdString();
    Captions.SaveMovieTitle = GetText("Explore3DDlg", 21, "Capture Movie from Viewpoints");
    Captions.HelpCaption = GetText("Messages", 4, "Help");
    Captions.ProgressCancel = GetText("Messages", 2, "Cancel");
    Captions.NameDialogCaption = GetText("Explore3DDlg", 12, "Add Viewpoint");
    Captions.NameLabel = GetText("RoomMngDlg", 4, "Name:");
    Captions.NameOK = GetText("Messages", 1, "OK");
    Captions.NameCancel = GetText("Messages", 2, "Cancel");
    Captions.FrontViewName = GetText("Messages", 50, "Front View");
    SaveMovieDialog->setWindowTitle(Q(Captions.SaveMovieTitle));
    ProgressForm->BtnCancel->setText(Q(Captions.ProgressCancel));
}

// ---------------------------------------------------------------------------
// The plan editor

void TMain::HandleEditorCommand(TViewerCommand command)
{
    switch (command) {
    case vcReload:
    case vcReloadKeepCamera:
        ReloadScene(command == vcReloadKeepCamera);
        raise();
        activateWindow();
        break;
    case vcClose: close(); break;
    default: break;
    }
}

void TMain::BeginLongOperation()
{
    m_longOperation = true;
}

void TMain::EndLongOperation()
{
    m_longOperation = false;
    // From the event loop, once the tour or movie has unwound.
    if (Link->WaitingCommands() > 0)
        QTimer::singleShot(0, this, [this] {
            if (!m_longOperation)
                Link->RunWaitingCommands();
        });
}

// ---------------------------------------------------------------------------
// Settings menu

void TMain::BtnSettingsClick()
{
    PopupSettings->popup(BtnSettings->mapToGlobal(QPoint(0, BtnSettings->height())));
}

void TMain::MenuSoftShadowsClick()
{
    if (!AmbientOcclusionAvailable || !AmbientOcclusionAvailable())
        return;
    Settings.SoftShadows = !Settings.SoftShadows;
    if (SetAmbientOcclusion)
        SetAmbientOcclusion(Settings.SoftShadows);
    Browser->Paint();
    UpdateRenderMenus();
}

void TMain::MenuAntiAliasingClick()
{
    PrepareWaitPicture();
    ImgWaiter->show();
    BrowserWidget->hide();
    repaint();
    Settings.AntiAliasing = !Settings.AntiAliasing;
    Browser->SetMultiSampling(Settings.AntiAliasing ? 4 : 1);
    BrowserWidget->show();
    ImgWaiter->hide();
    BrowserWidget->setFocus();
    Browser->Paint();
    UpdateRenderMenus();
}

void TMain::UpdateRenderMenus()
{
    const bool occlusion = AmbientOcclusionAvailable && AmbientOcclusionAvailable();
    MenuSoftShadows->setEnabled(occlusion);
    MenuSoftShadows->setChecked(Settings.SoftShadows && occlusion);
    const bool unreliableMultiSampling = GLVersion != nullptr && GLVersion->UnreliableMultisampleTextures;
    MenuAntiAliasing->setEnabled(!(MenuSoftShadows->isChecked() && unreliableMultiSampling));
    MenuAntiAliasing->setChecked(Settings.AntiAliasing && MenuAntiAliasing->isEnabled());
}

void TMain::MenuShowLogClick()
{
    Console->show();
}

std::string TMain::OpenGLInformationText()
{
    if (!Browser->GLInitialized() || !Browser->PlatformMakeCurrent())
        return "No OpenGL context";
    try {
        return GLInformationReport();
    } catch (const std::exception& e) {
        return e.what();
    }
}

void TMain::ShowOpenGLInformation()
{
    TOpenGLInformation window;
    window.MemoInfo->setPlainText(Q(OpenGLInformationText()));
    window.CentreOn(*this);
    RunModal(window);
}

void TMain::BtnHelpClick()
{
    TFormHelp help(this, Captions.HelpCaption);
    RunModal(help);
}

// ---------------------------------------------------------------------------
// Screenshots

bool TMain::AskImageFileName(std::string& name)
{
    int filterIndex = 1;
    if (!AskImageFile || !AskImageFile(name, filterIndex))
        return false;
    name = NameWithImageExtension(name, filterIndex);
    m_imageFileName = name;
    return true;
}

void TMain::BtnSaveAsImageClick()
{
    if (!Browser->GLInitialized())
        return;
    // The view as it is at the press, before any dialog covers it.
    const std::unique_ptr<TRGBImage> picture = Browser->SaveScreen();
    std::string name;
    if (!AskImageFileName(name))
        return;
    std::string error;
    if (!SaveImageBeside(*picture, name, error) && ShowError)
        ShowError(error);
}
