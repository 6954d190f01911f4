// Autosave and recovery, and the Help menu's version check command: while the user works, the modified project goes
// every few minutes into this run's autosave file in the local data folder; a file still there at the next start is the
// trace of a crash and is offered back.

#include <QDate>
#include <QMenu>
#include <QMenuBar>

#include "app/app_helper_vcl.h"
#include "app/main_window.h"
#include "core/application_core.h"
#include "foundation/localize.h"
#include "foundation/log_file.h"
#include "foundation/options.h"
#include "foundation/program_folders.h"

namespace {

constexpr int kAutoSaveTickMs = 20000;
constexpr int kMsPerMinute = 60000;

}  // namespace

void TForm1::CreateAutoSaveAndUpdateCommands()
{
    m_autoSaveTimer.setInterval(kAutoSaveTickMs);
    QObject::connect(&m_autoSaveTimer, &QTimer::timeout, this, [this] { AutoSaveTimerTimer(); });
    m_autoSaveTimer.start();
    if (QMenu* help = Menu(EPlMenu::Help1)) {
        AddCommand(help, EPlAction::CheckforNewVersion1, QStringLiteral("Check for New Version"),
                   [this] { CheckforNewVersion1Click(); });
    }
}

uint32_t TForm1::TickCount() const
{
    return m_helper->GetTickCount();
}

int TForm1::DayNumber() const
{
    if (m_hooks.dayNumber)
        return m_hooks.dayNumber();
    return static_cast<int>(QDate::currentDate().toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

void TForm1::AutoSaveTimerTimer()
{
    const uint32_t now = TickCount();
    if (m_core->m_closing || !m_core->m_started || m_core->ActiveEditor() != nullptr)
        return;
    if (!m_core->m_project.IsModified())
        return;
    const int interval = CPlOptions::GetInstance()->AutoSaveInterval;
    if (interval < 0)
        return;
    const int32_t elapsed = static_cast<int32_t>(now - LastFileActionTick);
    if (static_cast<int64_t>(elapsed) < static_cast<int64_t>(interval) * kMsPerMinute)
        return;
    const CPlStringW path = GetAutoSaveFileName();
    if (path.IsEmpty())
        return;
    // The user's own file still lacks the changes: the project stays modified whatever
    // the write did.
    const bool saved = m_core->m_project.Save(path, true);
    m_core->m_project.SetModified(true);
    // A failed write is tried again after the next interval.
    LastFileActionTick = now;
    if (!saved) {
        LogPrintf("AutoSave - writing %s failed\n", m_helper->WideToNarrow(path).c_str());
        return;
    }
    SetStatusText(CPlLocalize::GetInstance()->GetMessageText(107, u"Autosave: The project was saved."));
    // Only until the status bar is next repainted.
    m_statusText.clear();
}

bool TForm1::RecoverAutosave()
{
    const CPlStringW leftover = FindAutoSaveFile();
    if (leftover.IsEmpty())
        return false;
    m_helper->CloseStartupSplash();
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const int answer = m_helper->ShowMessageBox(
        texts.GetMessageText(106, u"Automatically saved project was found. Do you want to load it?"), u"Mirvale",
        kPlMsgIconWarning | kPlMsgYesNo, this);
    // No: the file stays this run's autosave file until it is overwritten or deleted.
    if (answer != kPlMsgResultYes)
        return false;
    // A file that cannot be read stays for a later try, and the usual first file opens.
    if (!OpenProjectFile(leftover, true))
        return false;
    // The recovered project has no file of its own: Save asks for a name.
    m_core->m_projectFileName.clear();
    m_core->m_project.SetModified(true);
    return true;
}
