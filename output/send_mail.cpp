#include "output/send_mail.h"

#include <cstdlib>
#include <unistd.h>

#include "project/project.h"
#include "foundation/app_helper.h"
#include "foundation/code_page.h"
#include "foundation/localize.h"
#include "output/plugin.h"
#include "platform/shell_open.h"

namespace {

std::string FindOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return std::string();
    std::string folders = path;
    std::string::size_type start = 0;
    while (start <= folders.size()) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // Only absolute folders: a relative entry would depend on the working folder.
        if (!folder.empty() && folder[0] == '/') {
            const std::string candidate = folder + "/" + program;
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

}  // namespace

CPlSendMail::CPlSendMail() : m_program(FindOnPath("xdg-email")) { }

CPlSendMail::~CPlSendMail()
{
    Logoff();
}

bool CPlSendMail::Logon()
{
    Logoff();
    m_session = !m_program.empty();
    return m_session;
}

void CPlSendMail::Logoff()
{
    m_session = false;
}

void CPlSendMail::AddAttachment(const CPlStringW& path, const CPlStringW& displayName)
{
    m_attachments.push_back({WideToUtf8(path), WideToUtf8(displayName)});
}

std::vector<std::string> CPlSendMail::CommandLine(const CPlStringW& subject, const CPlStringW& body) const
{
    std::vector<std::string> arguments{m_program, "--utf8", "--subject", WideToUtf8(subject)};
    if (!body.IsEmpty()) {
        arguments.push_back("--body");
        arguments.push_back(WideToUtf8(body));
    }
    for (const tagATTACHMENT& attachment : m_attachments) {
        arguments.push_back("--attach");
        arguments.push_back(attachment.path);
    }
    return arguments;
}

bool CPlSendMail::Send(const CPlStringW& subject, const CPlStringW& body)
{
    if (m_program.empty())
        return false;
    const bool started = platform::SpawnDetached(CommandLine(subject, body)) > 0;
    m_attachments.clear();
    return started;
}

bool SendProjectByMail(CPlProject& project, const CPlStringW& projectFile)
{
    const CPlLocalize& texts = *CPlLocalize::GetInstance();
    const CPlStringW caption = texts.GetText(texts.FindSection("MainMenu"), 65, u"Send as E-mail...");
    IPlAppHelperCallback* helper = CurrentAppHelper();
    CPlSendMail mail;
    if (!mail.Logon()) {
        helper->ShowMessageBox(texts.GetMessageText(82, u"Cannot log on to an email system."), caption,
                               kPlMsgOk | kPlMsgIconError, nullptr);
        return false;
    }
    CPlStringW file = projectFile;
    if (project.IsModified() || projectFile.IsEmpty()) {
        file = SaveProjectCopy(project, "My Mirvale project.mvp", true);
        if (file.IsEmpty()) {
            helper->ShowMessageBox(texts.GetMessageText(81, u"Failed to send the e-mail."), caption,
                                   kPlMsgOk | kPlMsgIconError, nullptr);
            return false;
        }
    }
    // The mail names the project's own file, also when a copy goes; a project never
    // saved gives no name.
    const CPlStringW name = projectFile.ExtractFileName();
    mail.AddAttachment(file, name);
    if (!mail.Send(name, CPlStringW())) {
        helper->ShowMessageBox(texts.GetMessageText(81, u"Failed to send the e-mail."), caption,
                               kPlMsgOk | kPlMsgIconError, nullptr);
        return false;
    }
    return true;
}
